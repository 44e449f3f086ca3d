// The program's one loop: it waits with poll() on the X connection and the
// signal descriptor until a view's next timer, an event or a signal,
// delivers due timers, composes and presents the changed rectangles; it
// follows the window's size (new views for a new size), its visibility and
// the monitor's power state, and ends on the window manager's close, the
// quit keys, a scene's watch, the window's destruction or a signal. The
// window is one view, or one per part (a full-screen window's monitors).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "hosts/x11/display_power.h"
#include "hosts/posix/signal_watch.h"
#include "screensaver/linux/input_rules.h"
#include "screensaver/linux/loop_rules.h"
#include "screensaver/linux/x11/view_host.h"
#include "toolkit/present_gate.h"

namespace zelvato::x11 {

struct LoopSetup {
    Display* display = nullptr;
    Window window = 0;
    bool own_window = false;       // made by this program, mapped by it
    bool follows_root = false;     // a full-screen window kept the root's size
    program::InputRule input = program::InputRule::Nothing;
    // Makes the view for a part of the window; end() ends the run.
    std::function<std::unique_ptr<ViewHost>(const Surface&, std::function<void()> end)> make_view;
    // The parts of a window of a size that each get a view; unset: the
    // whole window is one.
    std::function<std::vector<Rect>(int width, int height)> parts;
    Surface surface;  // the window as it is at the start
    program::RunWatch* watch = nullptr;  // what else ends the run (--idle)
};

class EventLoop {
public:
    explicit EventLoop(LoopSetup setup);
    // Runs until the end; returns the exit code (0, or 1 after an X error
    // that is not the window's disappearance). Prints the reason of a
    // failure on stderr.
    int Run();

private:
    // A view and the part of the window it shows.
    struct Part {
        Rect area;
        std::unique_ptr<ViewHost> view;
        PresentGate gate;
    };

    std::optional<int> Wait();
    void Handle(XEvent& event);
    void Pointer(int x, int y, bool press);
    void Resized(int width, int height);
    void MonitorsChanged();
    void Rebuild();
    void UpdateGate();
    std::optional<int> CheckErrors();

    LoopSetup setup_;
    posix::SignalWatch signals_;
    DisplayPower power_;
    std::vector<Part> parts_;
    Surface current_;
    std::optional<Surface> pending_;  // a new size waiting for its view
    bool parts_stale_ = false;        // the monitors changed under the views
    program::Settle settle_;          // a new size or new monitors, until they settle
    std::int64_t next_power_poll_ = 0;
    bool mapped_;
    bool unobscured_ = true;
    bool monitor_on_ = true;
    bool ended_ = false;
    unsigned long delete_window_;
    unsigned long flushed_before_ = 0;  // the request number at the last flush
    bool readable_ = true;  // the connection may have brought something
};

}  // namespace zelvato::x11
