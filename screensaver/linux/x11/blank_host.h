// What a window shows when its visual has no red, green and blue pixels to
// draw with (a depth-8 PseudoColor screen): black, and no scene. The run
// goes on until it is ended as any other, since a display mode that ends at
// once is started again by XScreenSaver many times a second.
#pragma once

#include "screensaver/linux/x11/view_host.h"

namespace zelvato::x11 {

class BlankHost final : public ViewHost {
public:
    explicit BlankHost(const Surface& surface) : surface_(surface) {
        Repaint(Rect{0, 0, surface.width, surface.height});
    }

    std::optional<std::int64_t> NextDeadline() const override { return std::nullopt; }
    void Update(std::int64_t, PresentGate& gate) override {
        for (const Rect& r : gate.ToPresent({}, Rect{0, 0, surface_.width, surface_.height})) Repaint(r);
    }
    void Repaint(const Rect& area) override {
        Display* display = surface_.display;
        const GC gc = XCreateGC(display, surface_.window, 0, nullptr);
        XSetForeground(display, gc, BlackPixel(display, DefaultScreen(display)));
        XFillRectangle(display, surface_.window, gc, surface_.left + area.left, surface_.top + area.top,
                       static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
        XFreeGC(display, gc);
    }

private:
    Surface surface_;
};

}  // namespace zelvato::x11
