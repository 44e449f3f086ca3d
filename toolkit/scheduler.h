// Window-style timers on one scheduler. Time is a number of milliseconds the
// host passes in; the scheduler decides which timers are due and in what order.
//
// Rules: at equal due times the timer enabled first fires first. A timer that
// is late fires once, and its next due time counts from the moment it fired,
// as a window timer does, so a host that wakes from sleep never replays
// minutes of missed ticks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zelvato {

using Millis = std::int64_t;

class TimerScheduler;

class TTimer {
public:
    TTimer(TimerScheduler& scheduler, int interval_ms, bool enabled);
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    int Interval() const { return interval_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    void SetInterval(int interval_ms);

    std::function<void()> OnTimer;

private:
    friend class TimerScheduler;
    TimerScheduler& scheduler_;
    int interval_;
    bool enabled_ = false;
    Millis due_ = 0;
    std::uint64_t sequence_ = 0;  // when it was enabled, to order equal due times
};

class TimerScheduler {
public:
    Millis Now() const { return now_; }

    // Advances the clock to `now` (never backwards) and fires, one at a time,
    // every timer due by then. Returns the number of events delivered.
    int RunDue(Millis now);

    // The earliest due time of an enabled timer, if any.
    std::optional<Millis> NextDue() const;

    // Called after every timer event, with the timer that fired: where a host
    // redraws and a trace records.
    std::function<void(const TTimer&)> AfterEvent;

private:
    friend class TTimer;
    void Arm(TTimer& timer);
    void Remove(TTimer& timer);

    Millis now_ = 0;
    std::uint64_t next_sequence_ = 0;
    std::vector<TTimer*> timers_;
};

}  // namespace zelvato
