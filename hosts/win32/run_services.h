// The services the scene form gets from the Windows host while it runs: error
// boxes, the desktop around the full-screen window, and the clock.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "toolkit/host.h"
#include "toolkit/scheduler.h"

namespace zelvato::win32 {

// Reports errors raised in the scene's handlers in a message box with the
// error icon, captioned with the application title. The box is not shown from
// inside the handler: a modal box runs a message loop of its own, which would
// deliver the next timer event while the failed one is still on the stack.
// Reports wait until the handler has returned and are shown one at a time;
// while a box is up the timers go on (the car keeps moving) and new reports
// queue behind it.
class MessageBoxReporter final : public ErrorReporter {
public:
    // While a box is up, every message the box's own loop takes from the
    // queue is first offered here; a true answer drops it. Input meant for
    // the box still counts for a screen saver, which must end on a key or a
    // touch of the mouse, box or no box.
    using BoxInput = std::function<bool(const MSG&)>;

    // The box shows the product's text alone, as the product defines it.
    void ReportError(const Failure& failure) override;

    void SetBoxInput(BoxInput input) { box_input_ = std::move(input); }
    // Once the run is ending, waiting reports are dropped, none is shown, and
    // a box that is up is closed.
    void Stop();
    // Shows the waiting reports, oldest first. Does nothing when called from
    // inside a box's own message loop; the outer call shows what queued.
    void ShowPending();

private:
    static LRESULT CALLBACK BoxMessageHook(int code, WPARAM wparam, LPARAM lparam);

    BoxInput box_input_;
    std::deque<std::wstring> pending_;
    bool showing_ = false;
    bool stopped_ = false;
};

// The desktop around the full-screen scene.
class Win32Desktop final : public DesktopShell {
public:
    // application: the program's own top-level window (it carries the title
    // and would carry the taskbar button); scene: the scene's window.
    Win32Desktop(HWND application, HWND scene) : application_(application), scene_(scene) {}
    void HideTaskbarWindow() override;
    void ShowCursor(bool show) override;
    void InputMethodOff() override;

private:
    HWND application_;
    HWND scene_;
};

// Milliseconds since the clock was made or restarted, for the timer scheduler.
class MonotonicClock {
public:
    MonotonicClock();
    void Restart();
    Millis Now() const;

private:
    LARGE_INTEGER frequency_{};
    LARGE_INTEGER start_{};
};

// A seed for the random generator, taken from the clock as the scene is shown.
std::uint32_t ClockSeed();

}  // namespace zelvato::win32
