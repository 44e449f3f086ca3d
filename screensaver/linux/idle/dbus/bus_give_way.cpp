// What makes the scene give way, from both buses: logind's (system) first,
// since a lock or sleep outweighs an inhibitor, then KDE's (session).
#include <memory>

#include "screensaver/linux/idle/bus_idle.h"
#include "screensaver/linux/idle/dbus/kde_inhibition.h"
#include "screensaver/linux/idle/dbus/logind_watch.h"
#include "screensaver/linux/idle/dbus/told_once.h"

namespace zelvato::program {
namespace {

class BusGiveWay final : public GiveWay {
public:
    explicit BusGiveWay(const std::function<void(const std::string&)>& tell)
        : told_(tell),
          logind_(LogindWatch::Open(told_,
                                    [this] {
                                        if (on_lock_or_sleep) on_lock_or_sleep();
                                    })),
          kde_(KdeInhibition::Open(told_)) {}

    std::optional<std::string> KeepsSceneAway() override {
        if (logind_) {
            if (auto reason = logind_->KeepsSceneAway()) return reason;
        }
        if (kde_) return kde_->KeepsSceneAway();
        return std::nullopt;
    }

    std::vector<posix::Pollable*> Pollables() override {
        std::vector<posix::Pollable*> pollables;
        if (logind_) pollables.push_back(logind_->Pollable());
        if (kde_) pollables.push_back(kde_->Pollable());
        return pollables;
    }

private:
    ToldOnce told_;  // before the watches, which hold it
    std::unique_ptr<LogindWatch> logind_;
    std::unique_ptr<KdeInhibition> kde_;
};

}  // namespace

std::unique_ptr<GiveWay> OpenBusGiveWay(const std::function<void(const std::string&)>& tell) {
    return std::make_unique<BusGiveWay>(tell);
}

}  // namespace zelvato::program
