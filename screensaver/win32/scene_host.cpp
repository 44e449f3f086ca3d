#include "screensaver/win32/scene_host.h"

#include <windowsx.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "hosts/win32/app_window.h"
#include "hosts/win32/dib_presenter.h"
#include "hosts/win32/gdi_fonts.h"
#include "hosts/win32/run_services.h"
#include "hosts/win32/screen_info.h"
#include "hosts/win32/startup_error.h"
#include "hosts/win32/wide_text.h"
#include "hosts/win32/window_class.h"
#include "screensaver/input_watch.h"
#include "screensaver/scene_run.h"
#include "toolkit/compositor.h"
#include "toolkit/paths.h"
#include "toolkit/std_file_reader.h"

namespace zelvato::win32 {

namespace {

constexpr wchar_t kSceneClass[] = L"TElevatorScrForm";
constexpr wchar_t kBlankClass[] = L"ZelvatoBlankMonitor";
constexpr UINT_PTR kTimerId = 1;

class SceneHost final : public WindowHandler {
public:
    SceneHost(HINSTANCE instance, HWND application);
    ~SceneHost();
    int Run();

private:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    void CreateWindows(const PrimaryScreen& screen);
    void OnTimer();
    void Present();
    void ArmTimer();
    void Terminate();
    // A point of any of the program's windows in the scene form's client
    // coordinates (the blank monitors lie outside the form).
    POINT ToForm(HWND window, LPARAM lparam) const;

    HINSTANCE instance_;
    HWND application_;
    MonotonicClock clock_;
    GdiFonts fonts_;
    Compositor compositor_;
    DibPresenter presenter_;
    StdFileReader files_;
    MessageBoxReporter reporter_;
    HWND window_ = nullptr;
    std::vector<HWND> blanks_;
    std::unique_ptr<Win32Desktop> desktop_;
    std::unique_ptr<SceneRun> run_;
    std::unique_ptr<SceneInputWatch> watch_;
    bool in_event_ = false;
    bool ending_ = false;
};

SceneHost::SceneHost(HINSTANCE instance, HWND application) : instance_(instance), application_(application) {
    // The form covers the primary monitor, so its window is made to that size
    // before the form itself.
    const PrimaryScreen screen = QueryPrimaryScreen();
    CreateWindows(screen);
    desktop_ = std::make_unique<Win32Desktop>(application_, window_);
    // The data folder lies beside the program.
    run_ = std::make_unique<SceneRun>(HostServices{fonts_, files_, reporter_, *desktop_},
                                      Screen{screen.width, screen.height, screen.pixels_per_inch},
                                      DataFolderIn(DataDirFromProgramPath(ProgramPath())));
    watch_ = std::make_unique<SceneInputWatch>(run_->Form(), *desktop_, [this] { Terminate(); });
    reporter_.SetOwner(window_);
}

SceneHost::~SceneHost() {
    for (HWND blank : blanks_) DestroyWindow(blank);
    if (window_ != nullptr) DestroyWindow(window_);
}

void SceneHost::CreateWindows(const PrimaryScreen& screen) {
    const HICON icon = LoadIconW(instance_, MAKEINTRESOURCEW(1));
    RegisterWindowClass(instance_, {.name = kSceneClass, .icon = icon});
    RegisterWindowClass(instance_,
                        {.name = kBlankClass, .icon = icon, .background = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))});

    // Topmost, as a screen saver must be: nothing the desktop shows may come
    // in front of it. Owned by the application window, so no taskbar button.
    const DWORD style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    window_ = CreateWindowExW(WS_EX_TOPMOST, kSceneClass, L"ElevatorScrForm", style, 0, 0, screen.width,
                              screen.height, application_, nullptr, instance_, HandledBy(this));
    if (window_ == nullptr) throw SystemError(GetLastError());
    for (const RECT& r : OtherMonitors()) {
        HWND blank = CreateWindowExW(WS_EX_TOPMOST, kBlankClass, L"", style, r.left, r.top, r.right - r.left,
                                     r.bottom - r.top, application_, nullptr, instance_, HandledBy(this));
        if (blank != nullptr) blanks_.push_back(blank);
    }
}

int SceneHost::Run() {
    // The scheduler's time 0 is the start of the show: Timer1, started by
    // FormShow, counts its 3000 ms from there, and the elevator timer, enabled
    // since the form was made, ticks for the first time 100 ms later.
    clock_.Restart();
    // FormShow runs before the window is visible; what it reports is shown
    // once the scene is on screen.
    run_->Show(ClockSeed());
    const std::vector<Rect> first = compositor_.Compose(run_->Form());
    presenter_.Update(compositor_.Frame(), first);
    for (HWND blank : blanks_) ShowWindow(blank, SW_SHOWNA);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    SetFocus(window_);
    UpdateWindow(window_);
    ArmTimer();
    reporter_.ShowPending();
    if (ending_) return 0;
    return RunMessageLoop();
}

void SceneHost::OnTimer() {
    // Timer events reach the form one at a time: no handler pumps messages,
    // and this guard keeps it so should one ever do.
    if (in_event_ || ending_) return;
    in_event_ = true;
    run_->RunDue(clock_.Now());
    in_event_ = false;
    Present();
    ArmTimer();
    reporter_.ShowPending();
}

void SceneHost::Present() {
    if (ending_) return;
    const std::vector<Rect> changed = compositor_.Compose(run_->Form());
    presenter_.Present(window_, compositor_.Frame(), changed);
}

void SceneHost::ArmTimer() {
    if (ending_) return;
    const auto next = run_->NextDue();
    if (!next) {
        KillTimer(window_, kTimerId);
        return;
    }
    const Millis delay = std::clamp<Millis>(*next - clock_.Now(), 1, 0x7FFFFFFF);
    SetTimer(window_, kTimerId, static_cast<UINT>(delay), nullptr);
}

void SceneHost::Terminate() {
    if (!ending_) KillTimer(window_, kTimerId);
    ending_ = true;
    reporter_.Stop();
    PostQuitMessage(0);
}

POINT SceneHost::ToForm(HWND window, LPARAM lparam) const {
    POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    if (window != window_) MapWindowPoints(window, window_, &p, 1);
    return p;
}

LRESULT SceneHost::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Messages sent while the windows are being made find no watch yet.
    if (!watch_) return DefWindowProcW(window, message, wparam, lparam);
    const bool scene = window == window_;
    switch (message) {
        case WM_TIMER:
            if (wparam == kTimerId) OnTimer();
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            if (scene) presenter_.Paint(dc, ps.rcPaint);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            if (scene) return 1;
            break;
        // Every key, system keys (Alt, F10) included, ends the run.
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (!ending_) watch_->FormKeyDown();
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
            if (!ending_) {
                // Another monitor is all backdrop.
                const POINT p = ToForm(window, lparam);
                if (scene) {
                    watch_->MouseDown(p.x, p.y);
                } else {
                    watch_->ImgHaikeiMouseDown();
                }
            }
            return message == WM_XBUTTONDOWN ? TRUE : 0;
        case WM_MOUSEMOVE:
            if (!ending_) {
                const POINT p = ToForm(window, lparam);
                if (scene) {
                    watch_->MouseMove(p.x, p.y);
                } else {
                    watch_->ImgHaikeiMouseMove(p.x, p.y);
                }
            }
            return 0;
        case WM_SYSCOMMAND:
            // Answered so that the system starts no screen saver over this one.
            if (watch_->WMSysCommand(static_cast<std::uint32_t>(wparam))) return 1;
            break;
        case WM_CLOSE:
            watch_->Close();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int RunFullScreen(HINSTANCE instance, HWND application) {
    SceneHost host(instance, application);
    return host.Run();
}

}  // namespace zelvato::win32
