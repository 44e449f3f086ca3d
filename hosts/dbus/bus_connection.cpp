#include "hosts/dbus/bus_connection.h"

#include <cstring>
#include <memory>
#include <string>

namespace zelvato::dbus {

ConnectionAttempt<BusConnection> BusConnection::Open(Bus which) {
    sd_bus* bus = nullptr;
    const int r = which == Bus::kSession ? sd_bus_open_user(&bus) : sd_bus_open_system(&bus);
    const char* name = which == Bus::kSession ? "session" : "system";
    if (r < 0) {
        return ConnectionAttempt<BusConnection>::Failed(std::string("no ") + name + " bus (" + std::strerror(-r) + ")");
    }
    sd_bus_set_method_call_timeout(bus, kCallTimeoutMicros);
    return {std::unique_ptr<BusConnection>(new BusConnection(bus)), {}};
}

// What is queued to send is sent before the connection closes.
BusConnection::~BusConnection() { sd_bus_flush_close_unref(bus_); }

int BusConnection::Fd() const {
    const int fd = sd_bus_get_fd(bus_);
    return fd < 0 ? -1 : fd;
}

short BusConnection::Events() const {
    const int events = sd_bus_get_events(bus_);
    return events < 0 ? 0 : static_cast<short>(events);
}

std::optional<std::int64_t> BusConnection::Deadline() const {
    std::uint64_t micros = 0;
    if (sd_bus_get_timeout(bus_, &micros) < 0 || micros == UINT64_MAX) return std::nullopt;
    // Rounded up, so that the loop never wakes just before the deadline and
    // polls again for nothing.
    return static_cast<std::int64_t>((micros + 999) / 1000);
}

void BusConnection::Process() {
    // Each call handles one message at the most; 0 means nothing is left, a
    // negative result a connection that has gone.
    while (sd_bus_process(bus_, nullptr) > 0) {
    }
}

}  // namespace zelvato::dbus
