#include "hosts/win32/run_services.h"

#include <imm.h>

#include <algorithm>

#include "hosts/win32/wide_text.h"

namespace zelvato::win32 {

void MessageBoxReporter::ReportError(const std::string& message) {
    if (stopped_) return;
    std::wstring text = Widen(message) + L".";
    // A failure that already waits for its box is not queued twice: with the
    // data folder gone every arrival fails the same few ways, and the user
    // should not face an ever longer line of identical boxes.
    if (std::find(pending_.begin(), pending_.end(), text) != pending_.end()) return;
    pending_.push_back(std::move(text));
}

void MessageBoxReporter::ShowPending() {
    if (showing_) return;
    showing_ = true;
    while (!pending_.empty() && !stopped_) {
        const std::wstring text = std::move(pending_.front());
        pending_.pop_front();
        MessageBoxW(owner_, text.c_str(), L"Zelvato", MB_OK | MB_ICONERROR);
    }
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
