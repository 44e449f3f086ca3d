// The program's run on X11: XScreenSaver's window or the root window, a
// window someone else made, a window of its own, or a full-screen window
// with a scene per monitor.
#pragma once

#include "screensaver/linux/program_setup.h"

namespace zelvato::x11 {

// Runs until the end; returns the exit code. Throws XFailure (no display,
// a window that does not exist) with the line to tell.
int RunX11(const program::ProgramSetup& setup);

}  // namespace zelvato::x11
