// Window classes whose procedure hands every message to the C++ object that
// made the window, so that each kind of window is a class with one message
// handler and no static state.
#pragma once

#include <windows.h>

namespace zelvato::win32 {

// An object that handles the messages of the windows it creates. It passes
// itself (as a WindowHandler*) as CreateWindowExW's last argument.
class WindowHandler {
public:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) = 0;

protected:
    ~WindowHandler() = default;
};

struct WindowClass {
    const wchar_t* name = nullptr;
    UINT style = 0;
    HICON icon = nullptr;
    HBRUSH background = nullptr;
};

// Registers the class with the arrow cursor and a procedure that routes every
// message from WM_NCCREATE to WM_NCDESTROY to the window's handler; a window
// made without one gets the default handling. Returns false when the class
// cannot be registered.
bool RegisterWindowClass(HINSTANCE instance, const WindowClass& window_class);

// The creation parameter that makes `handler` handle a new window.
inline LPVOID HandledBy(WindowHandler* handler) { return handler; }

}  // namespace zelvato::win32
