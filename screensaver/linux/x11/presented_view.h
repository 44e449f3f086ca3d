// A view (the live scene or the preview still) on an X window: the view
// composes straight into the presenter's image, and only the rectangles it
// changed are sent, as far as the gate lets them.
#pragma once

#include <functional>
#include <memory>

#include "hosts/x11/image_presenter.h"
#include "screensaver/scene_views.h"
#include "screensaver/linux/x11/view_host.h"

namespace zelvato::x11 {

class PresentedView final : public ViewHost {
public:
    // The view for the surface's size (MakeView), drawing into the
    // presenter's image.
    PresentedView(const Surface& surface, const SceneSetup& setup, std::function<void()> end_on_input,
                  bool show_frame_rate);

    std::optional<std::int64_t> NextDeadline() const override { return view_->NextDeadline(); }
    void Update(std::int64_t now, PresentGate& gate) override;
    void Repaint(const Rect& area) override { presenter_.Present({area}); }
    void KeyDown() override { view_->KeyDown(); }
    void ButtonDown(int x, int y) override { view_->ButtonDown(x, y); }
    void PointerAt(int x, int y) override { view_->PointerAt(x, y); }

private:
    ImagePresenter presenter_;
    std::unique_ptr<View> view_;
};

}  // namespace zelvato::x11
