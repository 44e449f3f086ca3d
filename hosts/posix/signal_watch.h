// The signals that end a run politely (SIGTERM, as XScreenSaver ends its
// hacks; SIGINT; SIGHUP), turned into a descriptor the event loop polls
// beside the display connection, so the loop ends by itself and cleans up.
#pragma once

#include <initializer_list>

namespace zelvato::posix {

class SignalWatch {
public:
    // Blocks the signals for the process and opens a descriptor that becomes
    // readable when one is pending. Throws std::runtime_error when it cannot.
    explicit SignalWatch(std::initializer_list<int> signals);
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    int Fd() const { return fd_; }
    // The number of a pending signal, taken; 0 when none is.
    int Take();

private:
    int fd_;
};

}  // namespace zelvato::posix
