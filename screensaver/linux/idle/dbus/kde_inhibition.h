// The screen-saver inhibitors of KDE, on the session bus: applications ask
// org.freedesktop.ScreenSaver not to idle, and KWin's own idle does not heed
// them; PowerDevil's policy agent holds them as its ChangeScreenSettings
// policy, which it answers for when asked.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "hosts/dbus/bus_connection.h"
#include "screensaver/linux/idle/dbus/told_once.h"

namespace zelvato::program {

class KdeInhibition {
public:
    // Null when there is no session bus (told through `told`, which outlives
    // this).
    static std::unique_ptr<KdeInhibition> Open(ToldOnce& told);

    // Asked each time: PowerDevil may start after the watcher, and a
    // desktop without it answers at once that no one owns its name.
    std::optional<std::string> KeepsSceneAway();
    // Polled so that what the bus sends (its own signals) does not pile up.
    posix::Pollable* Pollable() { return bus_.get(); }

private:
    KdeInhibition(std::unique_ptr<dbus::BusConnection> bus, ToldOnce& told) : bus_(std::move(bus)), told_(told) {}

    std::unique_ptr<dbus::BusConnection> bus_;
    ToldOnce& told_;
};

}  // namespace zelvato::program
