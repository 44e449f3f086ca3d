#include "hosts/headless/headless_scene.h"

namespace zelvato {

namespace {

// A program file inside the data folder's parent, so that the scene derives
// exactly that folder as its DataDir.
std::string ProgramPathIn(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir + "/zelvato";
}

}  // namespace

HeadlessScene::HeadlessScene(const FontEngine& fonts, const Screen& screen, std::uint32_t seed,
                             const std::string& data_dir, std::function<void(const std::string&)> error_sink)
    : errors_(std::move(error_sink)) {
    form_ = LoadSceneForm(fonts, timers_, screen);
    services_ = std::make_unique<SceneServices>(SceneServices{
        files_, errors_, desktop_, random_, ProgramPathIn(data_dir), '/', [seed] { return seed; }});
    form_->FormShow(*services_);
}

void HeadlessScene::RunUntil(Millis until_ms, const std::function<void(Millis, char)>& after_event) {
    timers_.AfterEvent = [&](const TTimer& timer) {
        if (after_event) after_event(timers_.Now(), &timer == form_->ElvTimer.get() ? 'E' : 'S');
    };
    while (true) {
        const auto next = timers_.NextDue();
        if (!next || *next > until_ms) break;
        timers_.RunDue(*next);
    }
    timers_.AfterEvent = nullptr;
}

}  // namespace zelvato
