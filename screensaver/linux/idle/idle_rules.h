// When `zelvato --idle` shows a scene and when it ends one: free of any
// display or bus, so that every sequence of what the idle source, the
// scene and the desktop say is tested as a table.
//
// A scene starts once per stretch of idleness: when the source says the
// user has been idle for the delay. If something keeps it away then (a
// video asks the desktop not to idle, the session is locked), it is asked
// again a delay later, for as long as the user stays idle. A scene ends on
// its own input rules, or when the source says the user is back (input the
// scene never saw), or when the session locks or the machine sleeps; the
// next scene waits for the next stretch of idleness.
#pragma once

#include <cstdint>
#include <optional>

namespace zelvato::program {

class IdleRules {
public:
    explicit IdleRules(std::int64_t delay_ms) : delay_ms_(delay_ms) {}

    // The idle source's edges, at `now` (milliseconds of a monotonic clock).
    void Idle(bool idle, std::int64_t now);
    // The session locked or the machine is going to sleep.
    void LockOrSleep();

    // Whether to ask now what may keep a scene away, and then show one.
    bool Due(std::int64_t now) const { return ask_at_ && now >= *ask_at_ && !showing_; }
    // When Due will next be true without anything else happening.
    std::optional<std::int64_t> Deadline() const { return showing_ ? std::nullopt : ask_at_; }
    // What was asked kept the scene away: ask again a delay later.
    void KeptAway(std::int64_t now) { ask_at_ = now + delay_ms_; }

    void SceneStarted();
    // Whether a scene that shows must end for the source or the desktop.
    bool SceneMustEnd() const { return showing_ && must_end_; }
    void SceneEnded();
    bool Showing() const { return showing_; }

private:
    std::int64_t delay_ms_;
    std::optional<std::int64_t> ask_at_;  // idle, and no scene yet in this stretch
    bool showing_ = false;
    bool must_end_ = false;
};

}  // namespace zelvato::program
