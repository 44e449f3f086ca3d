#include "screensaver/linux/loop_rules.h"

#include <cerrno>

#include "hosts/posix/monotonic_clock.h"

namespace zelvato::program {

Woken WaitFor(int connection_fd, short events, posix::SignalWatch& signals, int timeout_ms, RunWatch* watch) {
    std::vector<pollfd> fds = {{connection_fd, events, 0}, {signals.Fd(), POLLIN, 0}};
    if (watch != nullptr) {
        Wake wake;
        for (posix::Pollable* p : watch->pollables) {
            fds.push_back({p->Fd(), p->Events(), 0});
            wake.At(p->Deadline());
        }
        const int until_watch = wake.TimeoutFrom(posix::MonotonicMillis());
        if (until_watch >= 0 && (timeout_ms < 0 || until_watch < timeout_ms)) timeout_ms = until_watch;
    }
    Woken woken;
    if (poll(fds.data(), fds.size(), timeout_ms) < 0) {
        // A signal that is not one of the watched ones (SIGCHLD, a debugger's
        // SIGCONT) interrupts the wait and is no failure: the loop waits again.
        if (errno != EINTR) woken.error = errno;
        return woken;
    }
    woken.connection = fds[0].revents;
    woken.end_signal = (fds[1].revents & POLLIN) != 0 && signals.Take() != 0;
    if (watch != nullptr) {
        watch->signalled = watch->signalled || woken.end_signal;
        // Each processes whatever woke the wait, itself or not: cheap, and
        // nothing it holds queued is left for a wait that would not see it.
        for (posix::Pollable* p : watch->pollables) p->Process();
    }
    return woken;
}

}  // namespace zelvato::program
