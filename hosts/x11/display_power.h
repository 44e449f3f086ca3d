// Whether the monitor shows anything: through the DPMS extension, which the
// server uses to put monitors to sleep. A server without it (Xvfb, a remote
// one) always counts as on.
#pragma once

#include <X11/Xlib.h>

namespace zelvato::x11 {

class DisplayPower {
public:
    explicit DisplayPower(Display* display);
    // Whether polling can ever tell anything.
    bool Available() const { return available_; }
    // False while DPMS is enabled and the monitor is in standby, suspend or
    // off.
    bool MonitorOn() const;

private:
    Display* display_;
    bool available_ = false;
};

}  // namespace zelvato::x11
