// The preview still in a window too low for the live scene: the preview
// form (TPrvForm) made the window's size, its one picture stretched over it,
// composed once and repainted from the image on every expose. No timer, no
// data file. The Linux counterpart of screensaver/win32/preview_host.cpp.
#pragma once

#include <functional>

#include "hosts/x11/image_presenter.h"
#include "screensaver/preview_form.h"
#include "screensaver/x11/view_host.h"
#include "toolkit/compositor.h"

namespace zelvato::x11 {

class PreviewHost final : public ViewHost {
public:
    // end_on_input: for a full-screen run on a screen too low for the scene,
    // where a key or a press must still end it; empty where input is not
    // watched (a preview watches none).
    PreviewHost(const Surface& surface, const FontEngine& fonts, std::function<void()> end_on_input = {});

    std::optional<std::int64_t> NextDeadline() const override { return std::nullopt; }
    void Update(std::int64_t now, PresentGate& gate) override;
    void Repaint(const Rect& area) override;
    void KeyDown() override;
    void ButtonDown(int x, int y) override;

private:
    std::function<void()> end_on_input_;
    ImagePresenter presenter_;
    TPrvForm form_;
    Compositor compositor_;
};

}  // namespace zelvato::x11
