// The preview still in a window too low for the live scene: the preview
// form (TPrvForm) made the window's size, its one picture stretched over it,
// composed once and repainted from the image on every expose. No timer, no
// data file, no input. The Linux counterpart of
// screensaver/win32/preview_host.cpp.
#pragma once

#include "hosts/x11/image_presenter.h"
#include "screensaver/preview_form.h"
#include "screensaver/x11/view_host.h"
#include "toolkit/compositor.h"

namespace zelvato::x11 {

class PreviewHost final : public ViewHost {
public:
    PreviewHost(const Surface& surface, const FontEngine& fonts);

    std::optional<std::int64_t> NextDeadline() const override { return std::nullopt; }
    void Update(std::int64_t now, PresentGate& gate) override;
    void Repaint(const Rect& area) override;

private:
    ImagePresenter presenter_;
    TPrvForm form_;
    Compositor compositor_;
};

}  // namespace zelvato::x11
