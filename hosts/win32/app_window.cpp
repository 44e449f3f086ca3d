#include "hosts/win32/app_window.h"

#include "hosts/win32/window_class.h"

namespace zelvato::win32 {

namespace {
constexpr wchar_t kClassName[] = L"TApplication";
}

ApplicationWindow::ApplicationWindow(HINSTANCE instance) {
    // Made without a handler: every message gets the default handling.
    RegisterWindowClass(instance, {.name = kClassName, .icon = LoadIconW(instance, MAKEINTRESOURCEW(1))});
    window_ = CreateWindowExW(0, kClassName, L"Zelvato",
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                              nullptr, nullptr, instance, nullptr);
}

ApplicationWindow::~ApplicationWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
}

int RunMessageLoop() {
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace zelvato::win32
