#include "hosts/win32/screen_info.h"

#include "hosts/win32/wide_text.h"

namespace zelvato::win32 {

namespace {

// shcore's GetDpiForMonitor exists from Windows 8.1 on; looked up at run time
// so the program still starts where it is missing.
int MonitorDpi(HMONITOR monitor) {
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    HMODULE shcore = LoadLibraryW(L"shcore.dll");
    int dpi = 0;
    if (shcore != nullptr) {
        auto fn = reinterpret_cast<GetDpiForMonitorFn>(
            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
        UINT x = 0, y = 0;
        if (fn != nullptr && SUCCEEDED(fn(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y))) dpi = static_cast<int>(y);
        FreeLibrary(shcore);
    }
    if (dpi <= 0) {
        HDC screen = GetDC(nullptr);
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : 96;
}

BOOL CALLBACK CollectOther(HMONITOR monitor, HDC, LPRECT, LPARAM out) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info) && (info.dwFlags & MONITORINFOF_PRIMARY) == 0) {
        reinterpret_cast<std::vector<RECT>*>(out)->push_back(info.rcMonitor);
    }
    return TRUE;
}

}  // namespace

PrimaryScreen QueryPrimaryScreen() {
    PrimaryScreen screen;
    screen.width = GetSystemMetrics(SM_CXSCREEN);
    screen.height = GetSystemMetrics(SM_CYSCREEN);
    screen.pixels_per_inch = MonitorDpi(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
    return screen;
}

std::vector<RECT> OtherMonitors() {
    std::vector<RECT> rects;
    EnumDisplayMonitors(nullptr, nullptr, CollectOther, reinterpret_cast<LPARAM>(&rects));
    return rects;
}

}  // namespace zelvato::win32
