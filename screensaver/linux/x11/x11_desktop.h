// The desktop around the full-screen scene on X: the cursor is hidden over
// the scene's window while it runs. The window is override-redirect, so it
// has no taskbar entry to hide, and keys are read as plain key presses
// without an input method, so there is none to switch off.
#pragma once

#include "hosts/x11/x_window.h"
#include "toolkit/host.h"

namespace zelvato::x11 {

class X11Desktop final : public DesktopShell {
public:
    X11Desktop(Display* display, Window window) : display_(display), window_(window) {}
    void HideTaskbarWindow() override {}
    void ShowCursor(bool show) override { HideCursor(display_, window_, !show); }
    void InputMethodOff() override {}

private:
    Display* display_;
    Window window_;
};

}  // namespace zelvato::x11
