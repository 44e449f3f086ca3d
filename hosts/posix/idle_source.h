// What tells `zelvato --idle` that the user has left the machine and come
// back: the compositor's idle protocol, GNOME's IdleMonitor over D-Bus or
// the X server's idle time. Each is armed with the delay once and then
// reports edges: idle after the delay with no input, active at the next
// input (wherever it went: another seat, a remote desktop, the scene).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hosts/posix/pollable.h"

namespace zelvato::posix {

class IdleSource {
public:
    virtual ~IdleSource() = default;
    // Its name, for the one line --verbose tells ("ext-idle-notify-v1").
    virtual std::string Name() const = 0;
    // Called by the source from its Process() at each edge: true when the
    // user has been idle for the delay, false at the first input after that.
    std::function<void(bool idle)> on_change;
    // What the loop polls for the source to hear its events: its own
    // connection to the compositor, the X server or the bus, kept while the
    // scenes come and go.
    virtual std::vector<Pollable*> Pollables() = 0;
};

}  // namespace zelvato::posix
