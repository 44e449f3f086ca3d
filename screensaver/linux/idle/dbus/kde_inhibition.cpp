#include "screensaver/linux/idle/dbus/kde_inhibition.h"

#include <cstdint>

#include "hosts/dbus/bus_handles.h"

namespace zelvato::program {
namespace {

constexpr const char* kPolicyAgent = "org.kde.Solid.PowerManagement.PolicyAgent";
constexpr const char* kPolicyAgentPath = "/org/kde/Solid/PowerManagement/PolicyAgent";
// PowerDevil's policy that screen-saver inhibitors add.
constexpr std::uint32_t kChangeScreenSettings = 4;

}  // namespace

std::unique_ptr<KdeInhibition> KdeInhibition::Open(ToldOnce& told) {
    auto bus = dbus::BusConnection::Open(dbus::Bus::kSession);
    if (!bus) {
        told.Tell("session bus", bus.failure + ": KDE's screen-saver inhibitors are not heeded");
        return nullptr;
    }
    std::unique_ptr<KdeInhibition> inhibition(new KdeInhibition(std::move(bus.connection), told));
    // Asked once now, so that a missing agent is told when the watcher
    // starts rather than at the first idle period.
    inhibition->KeepsSceneAway();
    return inhibition;
}

std::optional<std::string> KdeInhibition::KeepsSceneAway() {
    dbus::Error error;
    sd_bus_message* reply = nullptr;
    const int r = sd_bus_call_method(bus_->Get(), kPolicyAgent, kPolicyAgentPath, kPolicyAgent, "HasInhibition",
                                     error.Get(), &reply, "u", kChangeScreenSettings);
    dbus::Message owned(reply);
    int inhibited = 0;
    if (r < 0 || sd_bus_message_read(reply, "b", &inhibited) < 0) {
        // Outside KDE there is no PolicyAgent, which is no news worth a
        // line at every start; one that is there and does not answer is.
        if (!dbus::ServiceIsMissing(error)) {
            told_.Tell("KDE", "KDE's PolicyAgent does not answer (" + error.Line(r) +
                                  "): its screen-saver inhibitors are not heeded");
        }
        return std::nullopt;
    }
    if (inhibited != 0) return "an application asks the desktop not to idle (KDE)";
    return std::nullopt;
}

}  // namespace zelvato::program
