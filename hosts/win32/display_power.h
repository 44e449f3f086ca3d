// Whether the display is on, as power management switches it: a window is
// told of every change of the console display state, so a host can stop
// presenting while nobody can see the screen.
#pragma once

#include <windows.h>

#include <optional>

namespace zelvato::win32 {

class DisplayPowerWatch {
public:
    // Asks the system to send `window` WM_POWERBROADCAST when the display
    // goes off, dims or comes back on. Where the system has no such
    // notification, the window is simply never told.
    explicit DisplayPowerWatch(HWND window);
    ~DisplayPowerWatch();
    DisplayPowerWatch(const DisplayPowerWatch&) = delete;
    DisplayPowerWatch& operator=(const DisplayPowerWatch&) = delete;

    // For a WM_POWERBROADCAST about the display: whether it is on now (a
    // dimmed display still shows). Nothing for any other broadcast.
    static std::optional<bool> DisplayOn(WPARAM wparam, LPARAM lparam);

private:
    HPOWERNOTIFY registration_ = nullptr;
};

}  // namespace zelvato::win32
