#include "screensaver/web/page_scene.h"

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
    const std::vector<Rect> changed = view_->Update(clock_.NowMillis());
    canvas_.Present(view_->Pixels(), changed);
    if (ended_) return std::nullopt;
    const auto next = view_->NextDeadline();
    if (!next) return std::nullopt;
    return std::max<std::int64_t>(0, *next - clock_.NowMillis());
}

}  // namespace zelvato::web
