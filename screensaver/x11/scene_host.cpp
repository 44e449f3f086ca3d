#include "screensaver/x11/scene_host.h"

#include <vector>

#include "hosts/x11/monotonic_clock.h"

namespace zelvato::x11 {

SceneHost::SceneHost(const Surface& surface, const SceneSetup& setup, std::function<void()> terminate,
                     bool show_frame_rate)
    : shown_at_(0),
      presenter_(surface.display, surface.window, surface.visual, surface.depth, surface.width, surface.height,
                 surface.allow_shared_memory, surface.left, surface.top),
      run_(setup.services, Screen{surface.width, surface.height, setup.pixels_per_inch}, setup.data_folder,
           setup.told) {
    // The frame is held once: in the image the server reads (or, on a visual
    // whose pixels are converted, in the presenter's frame).
    compositor_.SetTarget(presenter_.Pixels());
    if (show_frame_rate) {
        frame_rate_.emplace(setup.services.fonts, FrameRateMeter::Text(999.9, 999.9));
        frame_rate_->SetText(FrameRateMeter::FirstText());
    }
    if (terminate) {
        watch_ = std::make_unique<SceneInputWatch>(run_.Form(), setup.services.desktop, [this, end = std::move(terminate)] {
            closed_ = true;
            end();
        });
    }
    // Time 0 of the run is the end of the show, as on every host: Timer1
    // counts its 3000 ms from there, the elevator tick comes 100 ms later.
    run_.Show(setup.seed.value_or(ClockSeed()));
    shown_at_ = MonotonicMillis();
}

std::optional<std::int64_t> SceneHost::NextDeadline() const {
    const auto next = run_.NextDue();
    if (!next) return std::nullopt;
    return shown_at_ + *next;
}

void SceneHost::Update(std::int64_t now, PresentGate& gate) {
    if (closed_) return;
    // A late loop (a machine waking from sleep) gets each late timer once;
    // the scheduler does not replay what was missed.
    run_.RunDue(now - shown_at_);
    if (closed_) return;
    // Composed even while nothing is shown, so the image is current when
    // the gate opens again with the whole frame.
    std::vector<Rect> changed = compositor_.Compose(run_.Form());
    if (frame_rate_) {
        if (const auto text = meter_.Turn(now, ProcessCpuMicros(), !changed.empty())) frame_rate_->SetText(*text);
        changed = frame_rate_->PaintOver(presenter_.Pixels(), std::move(changed));
    }
    presenter_.Present(gate.ToPresent(std::move(changed), Rect{0, 0, presenter_.Width(), presenter_.Height()}));
}

void SceneHost::Repaint(const Rect& area) { presenter_.Present({area}); }

void SceneHost::KeyDown() {
    if (watch_ && !closed_) watch_->FormKeyDown();
}

void SceneHost::ButtonDown(int x, int y) {
    if (watch_ && !closed_) watch_->MouseDown(x, y);
}

void SceneHost::PointerAt(int x, int y) {
    if (watch_ && !closed_) watch_->MouseMove(x, y);
}

}  // namespace zelvato::x11
