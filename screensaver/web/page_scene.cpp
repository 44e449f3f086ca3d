#include "screensaver/web/page_scene.h"

#include <emscripten.h>
#include <cstdio>
#include <algorithm>
#include <vector>

namespace zelvato::web {

namespace {

// The most pixels one turn of the page redraws: about a million keep a turn
// well under the 50 ms a browser calls a long task, even at 3840 x 2160,
// where a new photograph is eight million pixels resampled; it is then drawn
// in bands over a few turns (a few frames) instead of one frozen frame.
constexpr std::size_t kRedrawPixelsPerTurn = std::size_t{1} << 20;

}  // namespace

PageScene::PageScene(int width, int height, const SceneSetup& setup)
    : clock_(setup.clock), view_(MakeView(PixelView{}, width, height, setup, {}, false)), canvas_(width, height) {
    view_->LimitRedraw(kRedrawPixelsPerTurn);
}

void PageScene::WatchInput() {
    if (watched_ || ended_) return;
    watched_ = true;
    view_->WatchInput([this] { ended_ = true; });
}

std::optional<std::int64_t> PageScene::Update() {
    if (ended_) return std::nullopt;
    const double t0 = emscripten_get_now();
    const std::vector<Rect> changed = view_->Update(clock_.NowMillis());
    const double t1 = emscripten_get_now();
    canvas_.Present(view_->Pixels(), changed);
    const double t2 = emscripten_get_now();
    if (t2 - t0 > 15) {
        long px = 0;
        for (const Rect& r : changed) px += long(r.width) * r.height;
        std::printf("PROFILE at %.0f update %.1f present %.1f rects %zu px %ld\n", t0, t1 - t0, t2 - t1, changed.size(), px);
    }
    if (ended_) return std::nullopt;
    const auto next = view_->NextDeadline();
    if (!next) return std::nullopt;
    return std::max<std::int64_t>(0, *next - clock_.NowMillis());
}

}  // namespace zelvato::web
