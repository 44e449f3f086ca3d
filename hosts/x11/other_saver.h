// Whether a screen saver runs on the display already: XScreenSaver (which
// marks a window of its, a child of the root window, with
// _SCREENSAVER_VERSION, as xscreensaver-command finds it) or a client
// registered through the MIT-SCREEN-SAVER extension (_MIT_SCREEN_SAVER_ID on
// the root window).
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>

namespace zelvato::x11 {

// The screen saver's name, for the line that says so; nothing when none runs.
std::optional<std::string> RunningScreenSaver(Display* display);

}  // namespace zelvato::x11
