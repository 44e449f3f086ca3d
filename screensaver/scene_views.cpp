#include "screensaver/scene_views.h"

namespace zelvato {

SceneView::SceneView(PixelView target, int width, int height, const SceneSetup& setup, bool show_frame_rate)
    : clock_(setup.clock),
      desktop_(setup.services.desktop),
      run_(setup.services, Screen{width, height, setup.pixels_per_inch}, setup.data_folder, setup.told) {
    // The frame is held once: in the pixels the host presents from, when it
    // has them.
    if (!target.Empty()) compositor_.SetTarget(target);
    if (show_frame_rate) {
        frame_rate_.emplace(setup.services.fonts, FrameRateMeter::Text(999.9, 999.9));
        frame_rate_->SetText(FrameRateMeter::FirstText());
    }
    // Time 0 of the run is the end of the show, as on every host: Timer1
    // counts its 3000 ms from there, the elevator tick comes 100 ms later.
    run_.Show(setup.seed.value_or(clock_.Seed()));
    shown_at_ = clock_.NowMillis();
}

void SceneView::WatchInput(std::function<void()> end) {
    if (watch_ || closed_) return;
    watch_ = std::make_unique<SceneInputWatch>(run_.Form(), desktop_, [this, end = std::move(end)] {
        closed_ = true;
        end();
    });
}

void SceneView::LimitRedraw(std::size_t pixels) {
    redraw_budget_ = pixels;
    run_.Form().PrepareAhead(true);
}

std::optional<std::int64_t> SceneView::NextDeadline() const {
    // Rows of a change still to draw, a photograph still to load: due now.
    if ((compositor_.Pending() || run_.Form().Preparing()) && !closed_) return clock_.NowMillis();
    const auto next = run_.NextDue();
    if (!next) return std::nullopt;
    return shown_at_ + *next;
}

std::vector<Rect> SceneView::Update(std::int64_t now) {
    if (closed_) return {};
    // A late loop (a machine waking from sleep) gets each late timer once;
    // the scheduler does not replay what was missed.
    run_.RunDue(now - shown_at_);
    if (closed_) return {};
    std::vector<Rect> changed = compositor_.Compose(run_.Form(), redraw_budget_);
    if (run_.Form().Preparing()) {
        // What the turn's drawing left of its bound goes to the next
        // photograph; a turn that drew its whole bound loads nothing.
        std::size_t drawn = 0;
        for (const Rect& r : changed) drawn += static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
        if (drawn < redraw_budget_) run_.Form().PrepareStep(redraw_budget_ - drawn);
    }
    if (frame_rate_) {
        if (const auto text = meter_.Turn(now, clock_.CpuMicros(), !changed.empty())) frame_rate_->SetText(*text);
        changed = frame_rate_->PaintOver(compositor_.Target(), std::move(changed));
    }
    return changed;
}

void SceneView::KeyDown() {
    if (watch_ && !closed_) watch_->FormKeyDown();
}

void SceneView::ButtonDown(int x, int y) {
    if (watch_ && !closed_) watch_->MouseDown(x, y);
}

void SceneView::PointerAt(int x, int y) {
    if (watch_ && !closed_) watch_->MouseMove(x, y);
}

PreviewView::PreviewView(PixelView target, int width, int height, const FontEngine& fonts) : form_(fonts) {
    // The form fills the surface from its origin, and its picture the form.
    form_.SetBounds(0, 0, width, height);
    form_.FormResize();
    if (!target.Empty()) compositor_.SetTarget(target);
}

std::vector<Rect> PreviewView::Update(std::int64_t) { return compositor_.Compose(form_); }

void PreviewView::KeyDown() {
    if (end_on_input_) end_on_input_();
}

void PreviewView::ButtonDown(int, int) {
    if (end_on_input_) end_on_input_();
}

std::unique_ptr<View> MakeView(PixelView target, int width, int height, const SceneSetup& setup,
                               std::function<void()> end_on_input, bool show_frame_rate) {
    std::unique_ptr<View> view;
    if (ViewFor(height) == ViewKind::Preview) {
        view = std::make_unique<PreviewView>(target, width, height, setup.services.fonts);
    } else {
        view = std::make_unique<SceneView>(target, width, height, setup, show_frame_rate);
    }
    if (end_on_input) view->WatchInput(std::move(end_on_input));
    return view;
}

}  // namespace zelvato
