// The rules every display backend's loop follows, written once: how it
// waits (the connection, the signals that end a run, the next deadline),
// what a key does by the run's input rule, and when a surface that changes
// size gets its new scene.
#pragma once

#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "hosts/posix/pollable.h"
#include "hosts/posix/signal_watch.h"
#include "screensaver/linux/input_rules.h"

namespace zelvato::program {

// The earliest of the deadlines a loop has (milliseconds of the monotonic
// clock), and how long poll() may then sleep.
class Wake {
public:
    void At(std::optional<std::int64_t> deadline) {
        if (deadline) at_ = at_ ? std::min(*at_, *deadline) : *deadline;
    }
    std::optional<std::int64_t> Earliest() const { return at_; }
    // -1 (no deadline: sleep until something comes), else 0..60 s: a clock
    // that jumps cannot put the loop to sleep for longer than a minute.
    int TimeoutFrom(std::int64_t now) const {
        if (!at_) return -1;
        return static_cast<int>(std::clamp<std::int64_t>(*at_ - now, 0, 60'000));
    }

private:
    std::optional<std::int64_t> at_;
};

// What woke a wait: the connection (its poll events), a signal that ends
// the run, or neither (the deadline, or another signal interrupting it).
// error: the errno of a failed wait, which would come back at once on every
// turn, so the run ends rather than spinning.
struct Woken {
    short connection = 0;
    bool end_signal = false;
    int error = 0;
};

// What else a run listens to while its scenes show: `zelvato --idle`'s idle
// source and buses, which can end a scene that input did not (the user back
// on another seat, the session locked). Their descriptors are polled beside
// the display's; the run ends, cleanly, once ended() is true. A run that
// ends on a signal sets `signalled`, so the idle loop around it ends too.
struct RunWatch {
    // The idle source's connection and the two buses, with room to spare.
    static constexpr std::size_t kMostPollables = 6;
    std::vector<posix::Pollable*> pollables;
    std::function<bool()> ended;
    bool signalled = false;

    bool Ended() const { return ended && ended(); }
};

// Waits until the connection has one of `events`, a watched signal comes
// (taken), or `timeout_ms` passes; with a watch, also until one of its
// descriptors is ready or its deadline comes, and then lets each of those
// process what came (a signal taken is noted in the watch).
Woken WaitFor(int connection_fd, short events, posix::SignalWatch& signals, int timeout_ms,
              RunWatch* watch = nullptr);

// What a key does in a run.
enum class KeyAction {
    Ignore,    // the run reads no keys
    End,       // a quit key of a window of its own
    ToScenes,  // the screen saver: a key is no place, every scene's watch hears it
};

constexpr KeyAction KeyActionFor(InputRule rule, std::uint32_t keysym) {
    switch (rule) {
        case InputRule::QuitKeys:
            return IsQuitKey(keysym) ? KeyAction::End : KeyAction::Ignore;
        case InputRule::ScreenSaver:
            return KeyAction::ToScenes;
        default:
            return KeyAction::Ignore;
    }
}

// A surface dragged to a new size gets a stream of sizes; its scene is made
// again once, when no new size has come for a short while, not at each one
// on the way. The old scene shows until then.
class Settle {
public:
    static constexpr std::int64_t kQuietMs = 150;

    // Something changed at `now`: settles kQuietMs later.
    void Changed(std::int64_t now) { at_ = now + kQuietMs; }
    void Cancel() { at_.reset(); }
    std::optional<std::int64_t> Deadline() const { return at_; }
    // True once, when the change has settled by `now`.
    bool Due(std::int64_t now) {
        if (!at_ || now < *at_) return false;
        at_.reset();
        return true;
    }

private:
    std::optional<std::int64_t> at_;
};

}  // namespace zelvato::program
