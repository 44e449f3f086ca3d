#include "installer/win32/installer_window.h"

#include "hosts/win32/gothic_faces.h"
#include "hosts/win32/wide_text.h"

namespace zelvato::installer {

using win32::Narrow;
using win32::Widen;

namespace {

constexpr wchar_t kStaticClass[] = L"STATIC";
constexpr wchar_t kButtonClass[] = L"BUTTON";
// Control IDs stay clear of IDOK and IDCANCEL, which dialog navigation sends
// for Enter and Escape: neither button is the default or the cancel button.
constexpr int kFirstControlId = 101;

COLORREF ToColorRef(Pixel p) { return RGB(RedOf(p), GreenOf(p), BlueOf(p)); }

std::wstring InstalledFace(const std::wstring& designed) {
    HDC screen = GetDC(nullptr);
    std::wstring face = designed;
    if (!win32::FaceInstalled(screen, designed)) {
        for (const wchar_t* candidate : win32::ProportionalGothicFaces()) {
            if (win32::FaceInstalled(screen, candidate)) {
                face = candidate;
                break;
            }
        }
    }
    ReleaseDC(nullptr, screen);
    return face;
}

HFONT MakeFont(const TFont& font) {
    return CreateFontW(font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       static_cast<BYTE>(font.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, InstalledFace(Widen(font.name)).c_str());
}

constexpr DWORD kFrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFrameExStyle = WS_EX_WINDOWEDGE;

}  // namespace

InstallerWindow::InstallerWindow(HINSTANCE instance, FormDesign design)
    : instance_(instance), design_(std::move(design)) {}

InstallerWindow::~InstallerWindow() {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    for (Child& c : children_) {
        if (c.font != nullptr) DeleteObject(c.font);
    }
    if (background_ != nullptr) DeleteObject(background_);
}

bool InstallerWindow::Create() {
    background_ = CreateSolidBrush(ToColorRef(design_.color));
    const std::wstring class_name = Widen(design_.class_name);
    if (!win32::RegisterWindowClass(instance_, {.name = class_name.c_str(),
                                                .icon = LoadIconW(instance_, L"MAINICON"),
                                                .background = background_})) {
        return false;
    }

    RECT frame{0, 0, design_.client_width, design_.client_height};
    AdjustWindowRectEx(&frame, kFrameStyle, FALSE, kFrameExStyle);
    hwnd_ = CreateWindowExW(kFrameExStyle, class_name.c_str(), Widen(design_.caption).c_str(), kFrameStyle,
                            CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                            nullptr, nullptr, instance_, win32::HandledBy(this));
    if (hwnd_ == nullptr) return false;

    // Creation order is the tab order: the label takes no focus, then the
    // buttons in the order the design numbers them.
    children_.reserve(design_.controls.size());
    int id = kFirstControlId;
    for (const ControlDesign& d : design_.controls) {
        Child c;
        c.design = &d;
        c.id = id++;
        c.font = MakeFont(d.font);
        const bool button = d.kind == InstallerControlKind::PushButton;
        const DWORD style = WS_CHILD | WS_VISIBLE |
                            (button ? (BS_OWNERDRAW | WS_TABSTOP) : (SS_LEFTNOWORDWRAP));
        c.hwnd = CreateWindowExW(0, button ? kButtonClass : kStaticClass, Widen(d.caption).c_str(), style,
                                 d.left, d.top, d.width, d.height, hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance_, nullptr);
        if (c.hwnd == nullptr) return false;
        SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(c.font), FALSE);
        children_.push_back(std::move(c));
    }
    return true;
}

void InstallerWindow::OnClick(std::string_view control, std::function<void()> handler) {
    if (Child* c = FindChild(control)) c->on_click = std::move(handler);
}

void InstallerWindow::Show(int show_command) {
    RECT r;
    GetWindowRect(hwnd_, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd_, show_command);
    UpdateWindow(hwnd_);
    for (Child& c : children_) {
        if (c.design->tab_order == 0) {
            SetFocus(c.hwnd);
            break;
        }
    }
}

bool InstallerWindow::TranslateNavigation(MSG& msg) {
    return hwnd_ != nullptr && IsDialogMessageW(hwnd_, &msg) != 0;
}

void InstallerWindow::SetControlCaption(std::string_view control, const std::string& caption) {
    Child* c = FindChild(control);
    if (c == nullptr) return;
    SetWindowTextW(c->hwnd, Widen(caption).c_str());
    if (c->design->kind == InstallerControlKind::Label) FitLabelToText(*c);
}

void InstallerWindow::Close() {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

LRESULT InstallerWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) hwnd_ = hwnd;
    if (message == WM_NCDESTROY) {
        hwnd_ = nullptr;
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    return Dispatch(message, wparam, lparam);
}

LRESULT InstallerWindow::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wparam);
        if (id == IDOK) {
            // Enter with a button focused presses that button, as it does in
            // a dialog; with nothing focused there is no default to press.
            if (Child* focused = FindChild(GetFocus())) {
                if (focused->design->kind == InstallerControlKind::PushButton) Click(*focused);
            }
            return 0;
        }
        if (HIWORD(wparam) == BN_CLICKED) {
            if (Child* c = FindChild(id)) Click(*c);
        }
        return 0;
    }
    case WM_CTLCOLORSTATIC: {
        Child* c = FindChild(reinterpret_cast<HWND>(lparam));
        if (c == nullptr) break;
        auto dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, ToColorRef(c->design->font.color));
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(background_);
    }
    case WM_DRAWITEM:
        DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
        return TRUE;
    case WM_ACTIVATE:
        // Keyboard focus returns to the control that had it.
        if (LOWORD(wparam) == WA_INACTIVE) {
            last_focus_ = GetFocus();
        } else if (last_focus_ != nullptr && IsChild(hwnd_, last_focus_)) {
            SetFocus(last_focus_);
            return 0;
        }
        break;
    case WM_DESTROY:
        // The main window: closing it ends the program.
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wparam, lparam);
}

InstallerWindow::Child* InstallerWindow::FindChild(std::string_view name) {
    for (Child& c : children_) {
        if (c.design->name == name) return &c;
    }
    return nullptr;
}

InstallerWindow::Child* InstallerWindow::FindChild(int id) {
    for (Child& c : children_) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

InstallerWindow::Child* InstallerWindow::FindChild(HWND hwnd) {
    for (Child& c : children_) {
        if (c.hwnd == hwnd) return &c;
    }
    return nullptr;
}

void InstallerWindow::FitLabelToText(Child& label) {
    const int length = GetWindowTextLengthW(label.hwnd);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(label.hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    HDC dc = GetDC(label.hwnd);
    HGDIOBJ old = SelectObject(dc, label.font);
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), length, &r, DT_CALCRECT | DT_EXPANDTABS | DT_LEFT);
    SelectObject(dc, old);
    ReleaseDC(label.hwnd, dc);
    SetWindowPos(label.hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void InstallerWindow::DrawButton(const DRAWITEMSTRUCT& item) {
    Child* c = FindChild(item.hwndItem);
    if (c == nullptr) return;
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    const bool pushed = (item.itemState & ODS_SELECTED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    // A focused button wears the dark outline that tells the user Enter will
    // press it.
    if (focused) {
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&r, -1, -1);
    }
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));

    const int length = GetWindowTextLengthW(item.hwndItem);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(item.hwndItem, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    RECT text_rect = r;
    if (pushed) OffsetRect(&text_rect, 1, 1);
    HGDIOBJ old = SelectObject(dc, c->font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, (item.itemState & ODS_DISABLED) != 0 ? GetSysColor(COLOR_GRAYTEXT)
                                                          : ToColorRef(c->design->font.color));
    DrawTextW(dc, text.c_str(), length, &text_rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    if (focused) {
        RECT focus = r;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
}

void InstallerWindow::Click(Child& child) {
    // The handler may close the window; copy it so it outlives the child.
    if (std::function<void()> handler = child.on_click) handler();
}

}  // namespace zelvato::installer
