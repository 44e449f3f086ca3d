#include "toolkit/scheduler.h"

#include <algorithm>

namespace zelvato {

TTimer::TTimer(TimerScheduler& scheduler, int interval_ms, bool enabled)
    : scheduler_(scheduler), interval_(interval_ms) {
    SetEnabled(enabled);
}

TTimer::~TTimer() { scheduler_.Remove(*this); }

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled_) {
        scheduler_.Arm(*this);
    } else {
        scheduler_.Remove(*this);
    }
}

void TTimer::SetInterval(int interval_ms) {
    if (interval_ms == interval_) return;
    interval_ = interval_ms;
    if (enabled_) {
        // Like a window timer, a new interval restarts the count.
        scheduler_.Remove(*this);
        scheduler_.Arm(*this);
    }
}

void TimerScheduler::Arm(TTimer& timer) {
    if (timer.interval_ <= 0) return;  // a timer without an interval never fires
    timer.due_ = now_ + timer.interval_;
    timer.sequence_ = next_sequence_++;
    timers_.push_back(&timer);
}

void TimerScheduler::Remove(TTimer& timer) { std::erase(timers_, &timer); }

int TimerScheduler::RunDue(Millis now) {
    now_ = std::max(now_, now);
    // Each timer fires at most once per call: a late one is not replayed.
    std::vector<TTimer*> fired;
    int events = 0;
    while (true) {
        TTimer* timer = nullptr;
        for (TTimer* t : timers_) {
            if (t->due_ > now_ || std::find(fired.begin(), fired.end(), t) != fired.end()) continue;
            if (timer == nullptr || t->due_ < timer->due_ ||
                (t->due_ == timer->due_ && t->sequence_ < timer->sequence_)) {
                timer = t;
            }
        }
        if (timer == nullptr) break;
        fired.push_back(timer);
        timer->due_ = now_ + timer->interval_;
        ++events;
        if (timer->OnTimer) timer->OnTimer();
        if (AfterEvent) AfterEvent(*timer);
    }
    return events;
}

std::optional<Millis> TimerScheduler::NextDue() const {
    std::optional<Millis> next;
    for (const TTimer* t : timers_) {
        if (!next || t->due_ < *next) next = t->due_;
    }
    return next;
}

}  // namespace zelvato
