#include "screensaver/win32/preview_host.h"

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/win32/dib_presenter.h"
#include "hosts/win32/gdi_fonts.h"
#include "hosts/win32/startup_error.h"
#include "hosts/win32/window_class.h"
#include "screensaver/command_line.h"
#include "screensaver/preview_form.h"
#include "toolkit/compositor.h"

namespace zelvato::win32 {

namespace {

constexpr wchar_t kPreviewClass[] = L"TPrvForm";
constexpr DWORD kParentWatchMs = 500;

// The inherited form style of a borderless form (popup, clipping siblings and
// children) turned into a child: popup bit cleared, child bit set, not yet
// visible.
constexpr DWORD kPreviewStyle = ((WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN) & 0x7FFFFFFFu) | WS_CHILD;
static_assert(kPreviewStyle == 0x46000000u);

class PreviewHost final : public WindowHandler {
public:
    explicit PreviewHost(HINSTANCE instance) : instance_(instance), form_(fonts_) {}
    ~PreviewHost() {
        if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
    }

    void Create(HWND parent);
    void Place(const RECT& parent_rect);
    int Run();

private:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    HINSTANCE instance_;
    GdiFonts fonts_;
    TPrvForm form_;
    Compositor compositor_;
    DibPresenter presenter_;
    HWND window_ = nullptr;
    HWND parent_ = nullptr;
};

void PreviewHost::Create(HWND parent) {
    // A form made a child of no window has nothing to be shown in.
    if (parent == nullptr) throw NoParentWindow(form_.Caption());
    // The arrow cursor: the preview leaves the cursor alone.
    RegisterWindowClass(instance_, {.name = kPreviewClass, .style = CS_DBLCLKS});
    const std::wstring caption(L"PrvForm");
    // First at the stored position and size; Place moves it.
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kPreviewClass, caption.c_str(), kPreviewStyle, form_.Left(),
                              form_.Top(), form_.Width(), form_.Height(), parent, nullptr, instance_, HandledBy(this));
    if (window_ == nullptr) throw SystemError(GetLastError());
    parent_ = parent;
}

void PreviewHost::Place(const RECT& parent_rect) {
    // The parent's outer size, at the origin of its client area.
    SetWindowPos(window_, nullptr, 0, 0, parent_rect.right - parent_rect.left, parent_rect.bottom - parent_rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

int PreviewHost::Run() {
    // Shown without taking the activation from the window it is shown in.
    ShowWindow(window_, SW_SHOWNA);
    // A host that destroys its window takes this child with it, and the run
    // ends on WM_DESTROY. A host whose process dies without doing so has its
    // windows, this child among them, cleaned up without a word to this thread
    // (so it is under Wine), and the program would linger unseen. So the loop
    // also looks, twice a second, whether both windows still exist; a window
    // timer would not do, as it dies with the window.
    MSG msg;
    while (true) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (!IsWindow(parent_) || !IsWindow(window_)) return 0;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kParentWatchMs, QS_ALLINPUT);
    }
}

LRESULT PreviewHost::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_SIZE: {
            // Borderless: the window's size is its client size.
            form_.SetBounds(form_.Left(), form_.Top(), LOWORD(lparam), HIWORD(lparam));
            form_.FormResize();
            compositor_.SetTarget(presenter_.Resize(form_.Width(), form_.Height()));
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        }
        case WM_PAINT: {
            presenter_.FinishBlits();
            compositor_.Compose(form_);
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            presenter_.Paint(dc, ps.rcPaint);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_DESTROY:
            // The window that showed the preview is gone, and this child with
            // it: nothing is left to draw, so the program ends.
            window_ = nullptr;
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int RunPreview(HINSTANCE instance, HWND application, std::string_view handle_text) {
    ShowWindow(application, SW_HIDE);
    const std::optional<std::int32_t> handle = StrToInt(handle_text);
    if (!handle) throw NotAnInteger(std::string(handle_text));
    // Window handles are 32-bit values, widened with their sign.
    HWND parent = reinterpret_cast<HWND>(static_cast<std::intptr_t>(*handle));
    // Both fail quietly for a handle that names no window; the creation of
    // the child then reports it.
    ShowWindow(parent, SW_SHOW);
    RECT parent_rect{};
    GetWindowRect(parent, &parent_rect);
    PreviewHost host(instance);
    host.Create(parent);
    host.Place(parent_rect);
    return host.Run();
}

}  // namespace zelvato::win32
