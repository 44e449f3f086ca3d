// Until the D-Bus side is in: no IdleMonitor, nothing keeps a scene away.
#include "screensaver/linux/idle/bus_idle.h"

namespace zelvato::program {

namespace {
class NoGiveWay final : public GiveWay {
public:
    std::optional<std::string> KeepsSceneAway() override { return std::nullopt; }
};
}  // namespace

std::unique_ptr<IdleSource> OpenMutterIdle(long long, std::string& why_not) {
    why_not = "no D-Bus support yet";
    return nullptr;
}

std::unique_ptr<GiveWay> OpenBusGiveWay(const std::function<void(const std::string&)>&) {
    return std::make_unique<NoGiveWay>();
}

}  // namespace zelvato::program
