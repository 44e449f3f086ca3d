#include "screensaver/linux/x11/presented_view.h"

namespace zelvato::x11 {

PresentedView::PresentedView(const Surface& surface, const SceneSetup& setup, std::function<void()> end_on_input,
                             bool show_frame_rate)
    : presenter_(surface.display, surface.window, surface.visual, surface.depth, surface.width, surface.height,
                 surface.allow_shared_memory, surface.left, surface.top),
      // The frame is held once: in the image the server reads (or, on a
      // visual whose pixels are converted, in the presenter's frame).
      view_(MakeView(presenter_.Pixels(), surface.width, surface.height, setup, std::move(end_on_input),
                              show_frame_rate)) {}

void PresentedView::Update(std::int64_t now, PresentGate& gate) {
    presenter_.Present(gate.ToPresent(view_->Update(now), Rect{0, 0, presenter_.Width(), presenter_.Height()}));
}

}  // namespace zelvato::x11
