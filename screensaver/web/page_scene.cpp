#include "screensaver/web/page_scene.h"

#include <algorithm>
#include <vector>

#include "hosts/web/page_clock.h"

namespace zelvato::web {

PageScene::PageScene(const HostServices& services, const Screen& screen, const std::string& data_folder,
                     ToldFailures& told, std::uint32_t seed)
    : run_(services, screen, data_folder, &told), canvas_(screen.width, screen.height), desktop_(services.desktop) {
    // Time 0 of the run is the end of the show, as on every host.
    run_.Show(seed);
    shown_at_ = PageMillis();
}

void PageScene::WatchInput() {
    if (watch_ || ended_) return;
    watch_ = std::make_unique<SceneInputWatch>(run_.Form(), desktop_, [this] { ended_ = true; });
}

std::optional<std::int64_t> PageScene::Update() {
    if (ended_) return std::nullopt;
    // A page hidden for a while gets each late timer once; the scheduler
    // does not replay what was missed.
    const std::int64_t now = PageMillis() - shown_at_;
    run_.RunDue(now);
    const std::vector<Rect> changed = compositor_.Compose(run_.Form());
    canvas_.Present(compositor_.Target(), changed);
    const auto next = run_.NextDue();
    if (!next) return std::nullopt;
    return std::max<std::int64_t>(0, *next - (PageMillis() - shown_at_));
}

void PageScene::KeyDown() {
    if (watch_ && !ended_) watch_->FormKeyDown();
}

void PageScene::ButtonDown(int x, int y) {
    if (watch_ && !ended_) watch_->MouseDown(x, y);
}

void PageScene::PointerAt(int x, int y) {
    if (watch_ && !ended_) watch_->MouseMove(x, y);
}

}  // namespace zelvato::web
