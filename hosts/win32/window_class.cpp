#include "hosts/win32/window_class.h"

namespace zelvato::win32 {

namespace {

LRESULT CALLBACK RoutingProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* handler = reinterpret_cast<WindowHandler*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (handler == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    // The window's last message: the handler may be gone once it returns.
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return handler->HandleMessage(window, message, wparam, lparam);
}

}  // namespace

bool RegisterWindowClass(HINSTANCE instance, const WindowClass& window_class) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = window_class.style;
    wc.lpfnWndProc = RoutingProc;
    wc.hInstance = instance;
    wc.hIcon = window_class.icon;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hbrBackground = window_class.background;
    wc.lpszClassName = window_class.name;
    return RegisterClassExW(&wc) != 0;
}

}  // namespace zelvato::win32
