// The window a run draws on, chosen by the mode: the root window or
// XScreenSaver's (XSCREENSAVER_WINDOW), the root window for the background, a window named by its id, a
// top-level window of its own, or one over the whole screen.
#pragma once

#include <X11/Xlib.h>

#include "hosts/x11/x_window.h"
#include "screensaver/linux/options.h"

namespace zelvato::x11 {

struct TargetWindow {
    WindowInfo info;
    bool own = false;  // made (and mapped) by this program
};

// Finds or makes the window and selects the events the run reads from it.
// xscreensaver_window: the value of XSCREENSAVER_WINDOW, or null. Throws
// XFailure naming a window that does not exist.
TargetWindow OpenTargetWindow(Display* display, const program::Options& options, const char* xscreensaver_window);

}  // namespace zelvato::x11
