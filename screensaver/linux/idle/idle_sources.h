// Which idle source `zelvato --idle` listens to, chosen at run time: in a
// Wayland session the compositor's idle protocol, else GNOME's IdleMonitor;
// on X11 GNOME's IdleMonitor when it answers, else the X server's idle
// time, and never beside a screen saver that runs there already.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/posix/idle_source.h"
#include "screensaver/linux/options.h"

namespace zelvato::program {

struct ChosenSource {
    std::unique_ptr<posix::IdleSource> source;
    // Without a source: the one line that says what is missing (or who
    // serves the display already).
    std::string failure;
};

ChosenSource OpenIdleSource(const Options& options, std::uint32_t delay_ms, bool wayland_session);

}  // namespace zelvato::program
