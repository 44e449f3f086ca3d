// The program's run on X11: XScreenSaver's window or the root window, a
// window someone else made, a window of its own, or a full-screen window
// with a scene per monitor.
#pragma once

#include "hosts/x11/x_connection.h"
#include "screensaver/linux/program_setup.h"

namespace zelvato::x11 {

// Runs on `connection` until the end; returns the exit code. Throws
// XFailure (a window that does not exist) with the line to tell.
int RunX11(const XConnection& connection, const program::ProgramSetup& setup);

}  // namespace zelvato::x11
