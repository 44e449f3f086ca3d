// The program's run on a Wayland compositor: the screen saver over every
// output (wlr-layer-shell's overlay, or full-screen windows where the
// compositor has no layer shell), the live wallpaper under every window
// (layer shell's background), or a window of its own (xdg-shell).
#pragma once

#include "hosts/wayland/wayland_display.h"
#include "screensaver/linux/program_setup.h"

namespace zelvato::wayland {

// Runs until the end; returns the exit code. Throws WaylandFailure (a
// protocol error, the compositor gone) with the line to tell.
int RunWayland(WaylandDisplay& display, const program::ProgramSetup& setup);

}  // namespace zelvato::wayland
