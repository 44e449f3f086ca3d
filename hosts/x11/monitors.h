// The monitors of an X screen as RandR lists them, for a full-screen run
// that gives each its own scene, as XScreenSaver gives each its own display
// mode.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "toolkit/geometry.h"

namespace zelvato::x11 {

// The monitors' areas on the default screen, clipped to width x height at
// its origin, each once (mirrored monitors show one area); the whole area
// when RandR is missing or lists no monitor there.
std::vector<Rect> MonitorAreas(Display* display, int width, int height);

// Asks the server for RandR's notices of monitors, outputs and CRTCs that
// change (a monitor moved, switched on or off) on the root window.
void WatchMonitors(Display* display);
// Whether an event is one of those notices; it is passed on to Xlib's own
// idea of the screen as RandR requires.
bool IsMonitorChange(Display* display, XEvent& event);

}  // namespace zelvato::x11
