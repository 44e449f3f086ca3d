// The program's own top-level window: it carries the application title
// "Zelvato" and would carry the taskbar button; it owns the scene's windows
// and is never shown, so the screen saver has no taskbar presence.
#pragma once

#include <windows.h>

namespace zelvato::win32 {

class ApplicationWindow {
public:
    explicit ApplicationWindow(HINSTANCE instance);
    ~ApplicationWindow();
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;

    HWND Handle() const { return window_; }

private:
    HWND window_ = nullptr;
};

// Runs the thread's message loop until WM_QUIT; returns its exit code.
int RunMessageLoop();

}  // namespace zelvato::win32
