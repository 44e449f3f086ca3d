#include "hosts/win32/run_services.h"

#include <imm.h>

#include <cwchar>

#include "hosts/win32/wide_text.h"

namespace zelvato::win32 {

namespace {

// A hook procedure gets no context of its own; this is the reporter whose
// box is up on this thread, if any.
thread_local MessageBoxReporter* t_box_shown_by = nullptr;

constexpr wchar_t kDialogClass[] = L"#32770";

BOOL CALLBACK CloseDialog(HWND window, LPARAM) {
    wchar_t name[16] = {};
    if (GetClassNameW(window, name, 16) > 0 && std::wcscmp(name, kDialogClass) == 0) PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace

void MessageBoxReporter::ReportError(const Failure& failure) {
    if (stopped_) return;
    pending_.push_back(Widen(failure.text) + L".");
}

void MessageBoxReporter::Stop() {
    stopped_ = true;
    pending_.clear();
    // The box's loop would end on the quit message too; closing it says so
    // to every implementation of the dialog manager.
    if (showing_) EnumThreadWindows(GetCurrentThreadId(), CloseDialog, 0);
}

LRESULT CALLBACK MessageBoxReporter::BoxMessageHook(int code, WPARAM wparam, LPARAM lparam) {
    MessageBoxReporter* reporter = t_box_shown_by;
    if (code == HC_ACTION && wparam == PM_REMOVE && reporter != nullptr && reporter->box_input_) {
        auto* msg = reinterpret_cast<MSG*>(lparam);
        if (reporter->box_input_(*msg)) msg->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

void MessageBoxReporter::ShowPending() {
    if (showing_) return;
    showing_ = true;
    MessageBoxReporter* const outer = t_box_shown_by;
    t_box_shown_by = this;
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, BoxMessageHook, nullptr, GetCurrentThreadId());
    while (!pending_.empty() && !stopped_) {
        const std::wstring text = std::move(pending_.front());
        pending_.pop_front();
        // Owned by no window: an owner would be disabled while the box is up
        // and take no input, and a screen saver must keep seeing the mouse.
        // Topmost, so that it shows above the topmost scene.
        MessageBoxW(nullptr, text.c_str(), L"Zelvato", MB_OK | MB_ICONERROR | MB_TOPMOST);
    }
    if (hook != nullptr) UnhookWindowsHookEx(hook);
    t_box_shown_by = outer;
    showing_ = false;
}

void Win32Desktop::HideTaskbarWindow() { ::ShowWindow(application_, SW_HIDE); }

void Win32Desktop::ShowCursor(bool show) { ::ShowCursor(show ? TRUE : FALSE); }

void Win32Desktop::InputMethodOff() {
    // Without an input context the window gets plain key-down events, never a
    // composition window, whenever it has the focus.
    ImmAssociateContext(scene_, nullptr);
}

MonotonicClock::MonotonicClock() {
    QueryPerformanceFrequency(&frequency_);
    Restart();
}

void MonotonicClock::Restart() { QueryPerformanceCounter(&start_); }

Millis MonotonicClock::Now() const {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<Millis>((now.QuadPart - start_.QuadPart) * 1000 / frequency_.QuadPart);
}

std::uint32_t ClockSeed() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return static_cast<std::uint32_t>(counter.QuadPart) ^ static_cast<std::uint32_t>(GetTickCount64());
}

}  // namespace zelvato::win32
