#include "screensaver/linux/loop_rules.h"

#include <array>
#include <cerrno>
#include <stdexcept>

#include "hosts/posix/monotonic_clock.h"

namespace zelvato::program {

Woken WaitFor(int connection_fd, short events, posix::SignalWatch& signals, int timeout_ms, RunWatch* watch) {
    // A wait comes every tick: its descriptors live on the stack.
    std::array<pollfd, 2 + RunWatch::kMostPollables> fds{};
    fds[0] = {connection_fd, events, 0};
    fds[1] = {signals.Fd(), POLLIN, 0};
    const std::size_t watched = watch != nullptr ? watch->pollables.size() : 0;
    if (watched > RunWatch::kMostPollables) throw std::logic_error("a run watches more than it can poll");
    if (watch != nullptr) {
        Wake wake;
        for (std::size_t i = 0; i < watched; ++i) {
            const posix::Pollable* p = watch->pollables[i];
            fds[2 + i] = {p->Fd(), p->Events(), 0};
            wake.At(p->Deadline());
        }
        const int until_watch = wake.TimeoutFrom(posix::MonotonicMillis());
        if (until_watch >= 0 && (timeout_ms < 0 || until_watch < timeout_ms)) timeout_ms = until_watch;
    }
    Woken woken;
    if (poll(fds.data(), 2 + watched, timeout_ms) < 0) {
        // A signal that is not one of the watched ones (SIGCHLD, a debugger's
        // SIGCONT) interrupts the wait and is no failure: the loop waits again.
        if (errno != EINTR) woken.error = errno;
        return woken;
    }
    woken.connection = fds[0].revents;
    woken.end_signal = (fds[1].revents & POLLIN) != 0 && signals.Take() != 0;
    if (watch != nullptr) {
        watch->signalled = watch->signalled || woken.end_signal;
        // Only those whose descriptor woke or whose deadline came: a scene's
        // ticks wake the wait far more often than a bus or an idle source
        // has anything to say.
        const std::int64_t now = posix::MonotonicMillis();
        for (std::size_t i = 0; i < watched; ++i) {
            posix::Pollable* p = watch->pollables[i];
            const std::optional<std::int64_t> due = p->Deadline();
            if (fds[2 + i].revents != 0 || (due && *due <= now)) p->Process();
        }
    }
    return woken;
}

}  // namespace zelvato::program
