// The pixel density a layout is made for. X servers report a physical
// screen size, but it is often made up (many servers report 96 whatever the
// monitor, and one screen may span monitors of different densities); the
// desktop's own setting, the Xft.dpi resource that desktops write for their
// text scaling, is what the user chose, so that is read, and 96 without it.
#pragma once

#include <X11/Xlib.h>

#include <string_view>

namespace zelvato::x11 {

inline constexpr int kDefaultDpi = 96;

// The Xft.dpi value of a resource database's text (the RESOURCE_MANAGER
// property as XResourceManagerString returns it), rounded; kDefaultDpi when
// it is missing or not a plausible density (48 to 480).
int DpiFromResources(std::string_view resources);

// The density for layouts on this display.
int ScreenDpi(Display* display);

}  // namespace zelvato::x11
