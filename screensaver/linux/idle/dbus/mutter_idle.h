// GNOME's IdleMonitor as the idle watcher's source: one idle watch for the
// delay, kept for the whole run, and a user-active watch, which fires once,
// added each time the user has become idle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/dbus/bus_connection.h"
#include "hosts/dbus/bus_handles.h"
#include "hosts/posix/idle_source.h"

namespace zelvato::program {

class MutterIdle final : public posix::IdleSource {
public:
    // Null, with the reason in `why_not`, when IdleMonitor does not answer on
    // `bus` or refuses the watch.
    static std::unique_ptr<MutterIdle> Open(std::unique_ptr<dbus::BusConnection> bus, long long delay_ms,
                                            std::string& why_not);

    std::string Name() const override { return "org.gnome.Mutter.IdleMonitor"; }
    std::vector<posix::Pollable*> Pollables() override { return {bus_.get()}; }

private:
    explicit MutterIdle(std::unique_ptr<dbus::BusConnection> bus) : bus_(std::move(bus)) {}

    static int OnWatchFired(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnActiveWatchAdded(sd_bus_message* reply, void* self, sd_bus_error* error);
    void BecomeIdle();

    // Its watches belong to this connection: IdleMonitor sends WatchFired to
    // it alone and drops them when it closes.
    std::unique_ptr<dbus::BusConnection> bus_;
    dbus::Slot fired_;
    dbus::Slot adding_active_;
    std::uint32_t idle_watch_ = 0;
    std::uint32_t active_watch_ = 0;
    bool idle_ = false;
};

}  // namespace zelvato::program
