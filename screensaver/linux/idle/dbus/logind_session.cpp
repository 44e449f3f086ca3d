#include "screensaver/linux/idle/dbus/logind_session.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "hosts/dbus/bus_handles.h"

namespace zelvato::program {
namespace {

std::optional<std::string> ReadPath(sd_bus_message* reply) {
    const char* path = nullptr;
    if (sd_bus_message_read(reply, "o", &path) < 0 || path == nullptr) return std::nullopt;
    return std::string(path);
}

std::optional<std::string> SessionOfPid(sd_bus* bus) {
    dbus::Error error;
    sd_bus_message* reply = nullptr;
    const int r = sd_bus_call_method(bus, kLogindService, kLogindPath, kLogindManager, "GetSessionByPID", error.Get(),
                                     &reply, "u", static_cast<std::uint32_t>(getpid()));
    dbus::Message owned(reply);
    return r < 0 ? std::nullopt : ReadPath(reply);
}

std::optional<std::string> SessionOfId(sd_bus* bus, const char* id) {
    if (id == nullptr || *id == '\0') return std::nullopt;
    dbus::Error error;
    sd_bus_message* reply = nullptr;
    const int r = sd_bus_call_method(bus, kLogindService, kLogindPath, kLogindManager, "GetSession", error.Get(),
                                     &reply, "s", id);
    dbus::Message owned(reply);
    return r < 0 ? std::nullopt : ReadPath(reply);
}

std::optional<std::string> SessionLogindPicks(sd_bus* bus) {
    dbus::Error error;
    char* id = nullptr;
    const int r = sd_bus_get_property_string(bus, kLogindService, "/org/freedesktop/login1/session/auto",
                                             kLogindSession, "Id", error.Get(), &id);
    if (r < 0) return std::nullopt;
    std::optional<std::string> path = SessionOfId(bus, id);
    std::free(id);
    return path;
}

}  // namespace

std::optional<std::string> FindLogindSession(sd_bus* system_bus) {
    if (auto path = SessionOfPid(system_bus)) return path;
    if (auto path = SessionOfId(system_bus, std::getenv("XDG_SESSION_ID"))) return path;
    return SessionLogindPicks(system_bus);
}

}  // namespace zelvato::program
