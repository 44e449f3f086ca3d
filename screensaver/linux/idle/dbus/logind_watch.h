// What logind says about giving way, on the system bus: an inhibitor of
// idleness (systemd-inhibit --what=idle), this session's lock and the
// machine's sleep.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hosts/dbus/bus_connection.h"
#include "hosts/dbus/bus_handles.h"
#include "screensaver/linux/idle/dbus/told_once.h"

namespace zelvato::program {

class LogindWatch {
public:
    // Null when there is no system bus or no logind on it (told through
    // `told`, which outlives the watch). `lock_or_sleep` is called from
    // Process() when the session locks or the machine is about to sleep.
    static std::unique_ptr<LogindWatch> Open(ToldOnce& told, std::function<void()> lock_or_sleep);

    // Sleep and the lock come from signals kept up to date by Process();
    // BlockInhibited is read now, as logind announces no change of it.
    std::optional<std::string> KeepsSceneAway();
    posix::Pollable* Pollable() { return bus_.get(); }

private:
    LogindWatch(std::unique_ptr<dbus::BusConnection> bus, ToldOnce& told, std::function<void()> lock_or_sleep)
        : bus_(std::move(bus)), told_(told), lock_or_sleep_(std::move(lock_or_sleep)) {}

    // The colon-separated list of what logind's inhibitors block now; nothing
    // when logind did not answer (told).
    std::optional<std::string> ReadBlockInhibited();
    bool WatchSleep();
    void WatchSession(const std::string& path);
    void SetLocked(bool locked);

    static int OnPrepareForSleep(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnLock(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnUnlock(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnSessionChanged(sd_bus_message* message, void* self, sd_bus_error* error);

    std::unique_ptr<dbus::BusConnection> bus_;
    ToldOnce& told_;
    std::function<void()> lock_or_sleep_;
    dbus::Slot sleep_match_;
    dbus::Slot lock_match_;
    dbus::Slot unlock_match_;
    dbus::Slot changed_match_;
    bool sleeping_ = false;
    bool locked_ = false;
};

}  // namespace zelvato::program
