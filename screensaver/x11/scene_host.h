// The live scene in the run's window: one SceneRun laid out for the window's
// size, its timers on CLOCK_MONOTONIC from the show, its changed rectangles
// composed straight into the presenter's image and sent, and, in the
// full-screen run, the user's input handed to the scene's watch. The Linux
// counterpart of screensaver/win32/scene_host.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "hosts/x11/image_presenter.h"
#include "screensaver/input_watch.h"
#include "screensaver/scene_run.h"
#include "screensaver/x11/view_host.h"
#include "toolkit/compositor.h"
#include "toolkit/corner_text.h"
#include "toolkit/frame_rate_meter.h"

namespace zelvato::x11 {

class SceneHost final : public ViewHost {
public:
    // Lays the scene out for the surface and shows it (time 0 is now).
    // terminate: what ends the run when the scene's watch closes it; empty
    // when no input is watched (a window of its own, XScreenSaver's window).
    // show_frame_rate: the frame rate and load in the lower left corner.
    SceneHost(const Surface& surface, const SceneSetup& setup, std::function<void()> terminate,
              bool show_frame_rate = false);

    std::optional<std::int64_t> NextDeadline() const override;
    void Update(std::int64_t now, PresentGate& gate) override;
    void Repaint(const Rect& area) override;
    void KeyDown() override;
    void ButtonDown(int x, int y) override;
    void PointerAt(int x, int y) override;

    SceneRun& Run() { return run_; }

private:
    std::int64_t shown_at_;
    ImagePresenter presenter_;
    Compositor compositor_;
    SceneRun run_;
    std::unique_ptr<SceneInputWatch> watch_;
    std::optional<CornerText> frame_rate_;
    FrameRateMeter meter_;
    bool closed_ = false;
};

}  // namespace zelvato::x11
