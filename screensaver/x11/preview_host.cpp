#include "screensaver/x11/preview_host.h"

#include <vector>

namespace zelvato::x11 {

PreviewHost::PreviewHost(const Surface& surface, const FontEngine& fonts, std::function<void()> end_on_input)
    : end_on_input_(std::move(end_on_input)),
      presenter_(surface.display, surface.window, surface.visual, surface.depth, surface.width, surface.height,
                 surface.allow_shared_memory, surface.left, surface.top),
      form_(fonts) {
    // The form fills the window from its origin, and its picture the form.
    form_.SetBounds(0, 0, surface.width, surface.height);
    form_.FormResize();
    compositor_.SetTarget(presenter_.Pixels());
}

void PreviewHost::Update(std::int64_t, PresentGate& gate) {
    std::vector<Rect> changed = compositor_.Compose(form_);
    presenter_.Present(gate.ToPresent(std::move(changed), Rect{0, 0, presenter_.Width(), presenter_.Height()}));
}

void PreviewHost::Repaint(const Rect& area) { presenter_.Present({area}); }

void PreviewHost::KeyDown() {
    if (end_on_input_) end_on_input_();
}

void PreviewHost::ButtonDown(int, int) {
    if (end_on_input_) end_on_input_();
}

}  // namespace zelvato::x11
