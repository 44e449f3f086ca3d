#include "screensaver/win32/scene_host.h"

#include <windowsx.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "hosts/win32/app_window.h"
#include "hosts/win32/dib_presenter.h"
#include "hosts/win32/display_power.h"
#include "hosts/win32/gdi_fonts.h"
#include "hosts/win32/run_services.h"
#include "hosts/win32/screen_info.h"
#include "hosts/win32/startup_error.h"
#include "hosts/win32/wide_text.h"
#include "hosts/win32/window_class.h"
#include "screensaver/data_set.h"
#include "screensaver/input_watch.h"
#include "screensaver/scene_run.h"
#include "toolkit/compositor.h"
#include "toolkit/paths.h"
#include "toolkit/present_gate.h"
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
    // The user's input, points in the form's client coordinates: outside the
    // form lies another monitor, which is all backdrop.
    bool OnForm(POINT p) const;
    void Key();
    void Press(POINT p);
    void Move(POINT p);
    // What the user does to an error box counts as done to the scene.
    bool InputWhileBoxShown(const MSG& msg);
    bool IsOwnWindow(HWND window) const;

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
    PresentGate gate_;
    std::unique_ptr<DisplayPowerWatch> display_power_;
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
    reporter_.SetBoxInput([this](const MSG& msg) { return InputWhileBoxShown(msg); });
    // The form is drawn straight into the section the window is painted from.
    compositor_.SetTarget(presenter_.Resize(screen.width, screen.height));
    display_power_ = std::make_unique<DisplayPowerWatch>(window_);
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
    compositor_.Compose(run_->Form());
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
    // The frame is kept current while the display is off, so that it can be
    // shown whole the moment the display comes back.
    presenter_.FinishBlits();
    std::vector<Rect> changed = compositor_.Compose(run_->Form());
    const TElevatorScrForm& form = run_->Form();
    presenter_.Present(window_, gate_.ToPresent(std::move(changed), Rect{0, 0, form.Width(), form.Height()}));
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

void SceneHost::Key() {
    if (!ending_) watch_->FormKeyDown();
}

bool SceneHost::OnForm(POINT p) const {
    const TElevatorScrForm& form = run_->Form();
    return p.x >= 0 && p.y >= 0 && p.x < form.Width() && p.y < form.Height();
}

void SceneHost::Press(POINT p) {
    if (ending_) return;
    if (OnForm(p)) return watch_->MouseDown(p.x, p.y);
    watch_->ImgHaikeiMouseDown();
}

void SceneHost::Move(POINT p) {
    if (ending_) return;
    if (OnForm(p)) return watch_->MouseMove(p.x, p.y);
    watch_->ImgHaikeiMouseMove(p.x, p.y);
}

bool SceneHost::IsOwnWindow(HWND window) const {
    return window == window_ || std::find(blanks_.begin(), blanks_.end(), window) != blanks_.end();
}

bool SceneHost::InputWhileBoxShown(const MSG& msg) {
    // The scene's own windows get theirs through their procedure, as ever.
    if (IsOwnWindow(msg.hwnd)) return false;
    POINT p = msg.pt;
    ScreenToClient(window_, &p);
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            Key();
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
        case WM_NCXBUTTONDOWN:
            Press(p);
            break;
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            Move(p);
            break;
        default:
            return false;
    }
    // What ended the run goes no further; anything else still works the box.
    return ending_;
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
            Key();
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
            Press(ToForm(window, lparam));
            return message == WM_XBUTTONDOWN ? TRUE : 0;
        case WM_MOUSEMOVE:
            Move(ToForm(window, lparam));
            return 0;
        case WM_POWERBROADCAST:
            if (const auto on = DisplayPowerWatch::DisplayOn(wparam, lparam)) {
                gate_.SetVisible(*on);
                if (*on) Present();
            }
            return TRUE;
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
