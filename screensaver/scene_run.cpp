#include "screensaver/scene_run.h"

namespace zelvato {

SceneRun::SceneRun(const HostServices& host, const Screen& screen, std::string data_folder, ToldFailures* told)
    : services_{host.files, host.errors, host.desktop, random_, told ? *told : own_told_, std::move(data_folder)},
      form_(LoadSceneForm(host.fonts, timers_, screen)) {}

void SceneRun::Show(std::uint32_t clock_seed) { form_->FormShow(services_, clock_seed); }

int SceneRun::RunDue(Millis now) { return timers_.RunDue(now); }

void SceneRun::RunUntil(Millis until, const std::function<void(Millis, char)>& after_event) {
    timers_.AfterEvent = [&](const TTimer& timer) {
        if (after_event) after_event(timers_.Now(), &timer == form_->ElvTimer.get() ? 'E' : 'S');
    };
    while (const auto next = timers_.NextDue()) {
        if (*next > until) break;
        timers_.RunDue(*next);
    }
    timers_.AfterEvent = nullptr;
}

}  // namespace zelvato
