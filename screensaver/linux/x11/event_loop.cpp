#include "screensaver/linux/x11/event_loop.h"

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "hosts/x11/monitors.h"
#include "hosts/posix/monotonic_clock.h"
#include "hosts/x11/x_errors.h"
#include "hosts/x11/x_window.h"

namespace zelvato::x11 {

using posix::MonotonicMillis;
using program::InputRule;

namespace {

// How often the monitor's power state is asked for: the server sends no
// event when it changes.
constexpr std::int64_t kPowerPollMs = 1000;

}  // namespace

EventLoop::EventLoop(LoopSetup setup)
    : setup_(std::move(setup)),
      signals_({SIGTERM, SIGINT, SIGHUP}),
      power_(setup_.display),
      current_(setup_.surface),
      // Someone else's window is shown already; our own shows once mapped.
      mapped_(!setup_.own_window),
      delete_window_(DeleteWindowAtom(setup_.display)) {}

int EventLoop::Run() {
    Display* display = setup_.display;
    UpdateGate();
    Rebuild();
    while (true) {
        // Reading the connection when poll said nothing came would cost a
        // system call a tick for nothing.
        while (!ended_ && (readable_ ? XPending(display) : XQLength(display)) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            Handle(event);
        }
        readable_ = false;
        if (const auto failed = CheckErrors()) return *failed;
        if (ended_ || (setup_.watch != nullptr && setup_.watch->Ended())) return 0;
        const std::int64_t now = MonotonicMillis();
        if (settle_.Due(now)) Rebuild();
        if (power_.Available() && now >= next_power_poll_) {
            monitor_on_ = power_.MonitorOn();
            next_power_poll_ = now + kPowerPollMs;
            UpdateGate();
        }
        for (Part& part : parts_) {
            if (!ended_) part.view->Update(now, part.gate);
        }
        if (ended_) continue;
        // Round trips (the monitor's power state, a new view) may have
        // queued events already; poll would not see those on the socket.
        if (XQLength(display) > 0) continue;
        // Xlib's flush also tries to read the connection, so a tick that
        // asked nothing of the server (the car standing) skips it.
        if (NextRequest(display) != flushed_before_) {
            XFlush(display);
            flushed_before_ = NextRequest(display);
        }
        if (const auto end = Wait()) return *end;
    }
}

std::optional<int> EventLoop::Wait() {
    program::Wake wake;
    for (const Part& part : parts_) wake.At(part.view->NextDeadline());
    wake.At(settle_.Deadline());
    if (power_.Available()) wake.At(next_power_poll_);
    const program::Woken woken =
        program::WaitFor(ConnectionNumber(setup_.display), POLLIN, signals_, wake.TimeoutFrom(MonotonicMillis()),
                         setup_.watch);
    if (woken.error != 0) {
        std::fprintf(stderr, "zelvato: waiting for the X server failed: %s\n", std::strerror(woken.error));
        return 1;
    }
    readable_ = (woken.connection & (POLLIN | POLLHUP | POLLERR)) != 0;
    // Ended from outside (XScreenSaver sends SIGTERM): a clean end.
    if (woken.end_signal) return 0;
    return std::nullopt;
}

void EventLoop::Pointer(int x, int y, bool press) {
    // The part under the pointer takes it, in its own coordinates; a point
    // between monitors of different sizes belongs to none and goes to the
    // first, where it lies outside the scene as the rules expect.
    Part* target = &parts_.front();
    for (Part& part : parts_) {
        if (part.area.Contains(x, y)) target = &part;
    }
    const int local_x = x - target->area.left;
    const int local_y = y - target->area.top;
    if (press) {
        target->view->ButtonDown(local_x, local_y);
    } else {
        target->view->PointerAt(local_x, local_y);
    }
}

void EventLoop::Handle(XEvent& event) {
    const Window window = setup_.window;
    switch (event.type) {
        case Expose:
            if (event.xexpose.window == window) {
                const Rect exposed{event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height};
                for (Part& part : parts_) {
                    const Rect r = Intersect(exposed, part.area);
                    if (!r.Empty()) {
                        part.view->Repaint(Rect{r.left - part.area.left, r.top - part.area.top, r.width, r.height});
                    }
                }
            }
            break;
        case ConfigureNotify:
            if (event.xconfigure.window == window) {
                Resized(event.xconfigure.width, event.xconfigure.height);
            } else if (setup_.follows_root && event.xconfigure.window == DefaultRootWindow(setup_.display)) {
                // The screen changed size (a monitor added or removed): the
                // full-screen window follows, and its own notice rebuilds.
                XMoveResizeWindow(setup_.display, window, 0, 0, static_cast<unsigned>(event.xconfigure.width),
                                  static_cast<unsigned>(event.xconfigure.height));
            }
            break;
        case VisibilityNotify:
            if (event.xvisibility.window == window) {
                unobscured_ = event.xvisibility.state != VisibilityFullyObscured;
                UpdateGate();
            }
            break;
        case MapNotify:
        case UnmapNotify:
            if (event.xany.window == window) {
                mapped_ = event.type == MapNotify;
                UpdateGate();
            }
            break;
        case DestroyNotify:
            // The window someone gave us is gone, and with it the run.
            if (event.xdestroywindow.window == window) ended_ = true;
            break;
        case ClientMessage:
            if (setup_.input == InputRule::QuitKeys && event.xclient.format == 32 &&
                static_cast<unsigned long>(event.xclient.data.l[0]) == delete_window_) {
                ended_ = true;
            }
            break;
        case KeyPress: {
            XKeyEvent key = event.xkey;
            const KeySym sym = XLookupKeysym(&key, 0);
            switch (program::KeyActionFor(setup_.input, static_cast<std::uint32_t>(sym))) {
                case program::KeyAction::End:
                    ended_ = true;
                    break;
                case program::KeyAction::ToScenes:
                    for (Part& part : parts_) {
                        if (!ended_) part.view->KeyDown();
                    }
                    break;
                case program::KeyAction::Ignore:
                    break;
            }
            break;
        }
        case ButtonPress:
            // Buttons 4 to 7 are the wheel: turning it is no press.
            if (setup_.input == InputRule::ScreenSaver && (event.xbutton.button < 4 || event.xbutton.button > 7)) {
                Pointer(event.xbutton.x, event.xbutton.y, true);
            }
            break;
        case MotionNotify:
            if (setup_.input == InputRule::ScreenSaver) Pointer(event.xmotion.x, event.xmotion.y, false);
            break;
        case EnterNotify:
            // Where the pointer stands as the window appears under it: the
            // first position, as Windows reports it with a movement.
            if (setup_.input == InputRule::ScreenSaver && event.xcrossing.window == window) {
                Pointer(event.xcrossing.x, event.xcrossing.y, false);
            }
            break;
        default:
            // The monitors changed (one moved, or was switched on or off,
            // without the screen's size changing): new parts, new views.
            if (setup_.parts && IsMonitorChange(setup_.display, event)) MonitorsChanged();
            break;
    }
}

void EventLoop::MonitorsChanged() {
    std::vector<Rect> shown;
    for (const Part& part : parts_) shown.push_back(part.area);
    if (setup_.parts(current_.width, current_.height) == shown) return;
    // Notices come in bursts (a CRTC, an output, the screen): the views are
    // made again once they settle, as for a new size.
    parts_stale_ = true;
    settle_.Changed(MonotonicMillis());
}

void EventLoop::Resized(int width, int height) {
    if (width == current_.width && height == current_.height) {
        pending_.reset();  // back to the size the view has
        if (!parts_stale_) settle_.Cancel();
        return;
    }
    if (pending_ && width == pending_->width && height == pending_->height) return;
    pending_ = current_;
    pending_->width = width;
    pending_->height = height;
    settle_.Changed(MonotonicMillis());
}

void EventLoop::Rebuild() {
    if (pending_) {
        current_ = *pending_;
        pending_.reset();
    }
    parts_stale_ = false;
    // The old views give their images back first: two full-size images of a
    // large screen need not exist at once.
    parts_.clear();
    // Where no monitor shows a part any more, the old scene must not stay
    // (the full-screen window's background is black).
    if (setup_.parts && setup_.own_window) XClearWindow(setup_.display, setup_.window);
    const std::vector<Rect> areas = setup_.parts ? setup_.parts(current_.width, current_.height)
                                                 : std::vector<Rect>{Rect{0, 0, current_.width, current_.height}};
    for (const Rect& area : areas) {
        Surface surface = current_;
        surface.left = area.left;
        surface.top = area.top;
        surface.width = area.width;
        surface.height = area.height;
        Part part{area, setup_.make_view(surface, [this] { ended_ = true; }), PresentGate()};
        parts_.push_back(std::move(part));
    }
    UpdateGate();
}

void EventLoop::UpdateGate() {
    for (Part& part : parts_) part.gate.SetVisible(mapped_ && unobscured_ && monitor_on_);
}

std::optional<int> EventLoop::CheckErrors() {
    while (const auto error = TakeXError()) {
        // The window was destroyed under us (an embedder closed, XScreenSaver
        // took its window away) before its DestroyNotify arrived: the run is
        // over, and that is no failure.
        const bool window_gone = error->resource == setup_.window &&
                                 (error->code == BadWindow || error->code == BadDrawable);
        if (window_gone) return 0;
        std::fprintf(stderr, "zelvato: X error: %s (request %d, resource 0x%lx)\n", error->text.c_str(),
                     error->request, error->resource);
        return 1;
    }
    return std::nullopt;
}

}  // namespace zelvato::x11
