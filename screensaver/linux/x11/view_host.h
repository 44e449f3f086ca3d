// What the run's window shows at one size: the live scene (scene_host.h) or
// the preview still (preview_host.h). The event loop (event_loop.h) owns one
// at a time and makes a new one when the window's size changes.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>

#include "toolkit/geometry.h"
#include "toolkit/present_gate.h"

namespace zelvato::x11 {

// The window a view draws on, and the part of it the view is laid out for:
// the whole window, or one monitor's part of a full-screen window.
struct Surface {
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    int width = 0;
    int height = 0;
    bool allow_shared_memory = true;
    int left = 0;  // where the part begins in the window
    int top = 0;
};

class ViewHost {
public:
    virtual ~ViewHost() = default;

    // When the view next needs the loop (milliseconds of CLOCK_MONOTONIC),
    // or nothing while it waits for events alone.
    virtual std::optional<std::int64_t> NextDeadline() const = 0;
    // Delivers what is due by `now`, composes what changed and presents it
    // as far as the gate lets it.
    virtual void Update(std::int64_t now, PresentGate& gate) = 0;
    // Repaints part of the window from the composed frame, composing nothing.
    virtual void Repaint(const Rect& area) = 0;

    // Input in the view's coordinates, for the full-screen run's watch.
    virtual void KeyDown() {}
    virtual void ButtonDown(int /*x*/, int /*y*/) {}
    virtual void PointerAt(int /*x*/, int /*y*/) {}
};

}  // namespace zelvato::x11
