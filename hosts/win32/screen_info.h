// What the host asks the system about the desktop.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace zelvato::win32 {

struct PrimaryScreen {
    int width = 0;
    int height = 0;
    int pixels_per_inch = 96;
};

// The primary monitor's size in pixels and its pixel density (the program is
// per-monitor DPI aware, so these are real pixels).
PrimaryScreen QueryPrimaryScreen();

// The rectangles of every monitor but the primary one, in desktop coordinates.
std::vector<RECT> OtherMonitors();

}  // namespace zelvato::win32
