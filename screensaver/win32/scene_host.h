// The full-screen run: the scene form on a borderless window over the primary
// monitor, black windows over every other monitor, the form's timers driven by
// one window timer, its changed rectangles presented from a DIB section, and
// the user's input handed to the scene's watch.
#pragma once

#include <windows.h>

namespace zelvato::win32 {

// Runs the scene until it is closed; returns the exit code. Throws
// StartupError when the windows cannot be made.
int RunFullScreen(HINSTANCE instance, HWND application);

}  // namespace zelvato::win32
