#include "screensaver/linux/loop_rules.h"

#include <cerrno>

namespace zelvato::program {

Woken WaitFor(int connection_fd, short events, posix::SignalWatch& signals, int timeout_ms) {
    pollfd fds[2] = {{connection_fd, events, 0}, {signals.Fd(), POLLIN, 0}};
    Woken woken;
    if (poll(fds, 2, timeout_ms) < 0) {
        // A signal that is not one of the watched ones (SIGCHLD, a debugger's
        // SIGCONT) interrupts the wait and is no failure: the loop waits again.
        if (errno != EINTR) woken.error = errno;
        return woken;
    }
    woken.connection = fds[0].revents;
    woken.end_signal = (fds[1].revents & POLLIN) != 0 && signals.Take() != 0;
    return woken;
}

}  // namespace zelvato::program
