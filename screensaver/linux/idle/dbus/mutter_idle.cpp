#include "screensaver/linux/idle/dbus/mutter_idle.h"

#include "screensaver/linux/idle/bus_idle.h"

namespace zelvato::program {
namespace {

constexpr const char* kService = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";

}  // namespace

std::unique_ptr<MutterIdle> MutterIdle::Open(std::unique_ptr<dbus::BusConnection> bus, long long delay_ms,
                                             std::string& why_not) {
    std::unique_ptr<MutterIdle> source(new MutterIdle(std::move(bus)));
    sd_bus* b = source->bus_->Get();
    {
        // Asked first so that a desktop without IdleMonitor (or one that
        // hangs) is told in one line before anything is armed.
        dbus::Error error;
        sd_bus_message* reply = nullptr;
        const int r = sd_bus_call_method(b, kService, kPath, kInterface, "GetIdletime", error.Get(), &reply, "");
        dbus::Message owned(reply);
        if (r < 0) {
            why_not = "GNOME's IdleMonitor does not answer on the session bus (" + error.Line(r) + ")";
            return nullptr;
        }
    }
    // Matched before the watch exists: a user idle for longer than the delay
    // already sees it fire at once.
    sd_bus_slot* slot = nullptr;
    int r = sd_bus_match_signal(b, &slot, kService, kPath, kInterface, "WatchFired", &MutterIdle::OnWatchFired,
                                source.get());
    source->fired_.reset(slot);
    if (r < 0) {
        why_not = std::string("cannot listen to GNOME's IdleMonitor (") + dbus::Error().Line(r) + ")";
        return nullptr;
    }
    dbus::Error error;
    sd_bus_message* reply = nullptr;
    r = sd_bus_call_method(b, kService, kPath, kInterface, "AddIdleWatch", error.Get(), &reply, "t",
                           static_cast<std::uint64_t>(delay_ms));
    dbus::Message owned(reply);
    if (r < 0 || sd_bus_message_read(reply, "u", &source->idle_watch_) < 0) {
        why_not = "GNOME's IdleMonitor refuses an idle watch (" + error.Line(r) + ")";
        return nullptr;
    }
    return source;
}

int MutterIdle::OnWatchFired(sd_bus_message* message, void* self, sd_bus_error*) {
    auto* source = static_cast<MutterIdle*>(self);
    std::uint32_t watch = 0;
    if (sd_bus_message_read(message, "u", &watch) < 0 || watch == 0) return 0;
    if (watch == source->idle_watch_ && !source->idle_) {
        source->BecomeIdle();
    } else if (watch == source->active_watch_) {
        source->active_watch_ = 0;
        source->idle_ = false;
        if (source->on_change) source->on_change(false);
    }
    return 0;
}

void MutterIdle::BecomeIdle() {
    idle_ = true;
    // Asked without waiting: this runs inside the connection's dispatch,
    // and the answer comes long before any input could fire the watch.
    sd_bus_slot* slot = nullptr;
    const int r = sd_bus_call_method_async(bus_->Get(), &slot, kService, kPath, kInterface, "AddUserActiveWatch",
                                           &MutterIdle::OnActiveWatchAdded, this, "");
    adding_active_.reset(slot);
    if (on_change) on_change(true);
    if (r < 0) OnActiveWatchAdded(nullptr, this, nullptr);
}

int MutterIdle::OnActiveWatchAdded(sd_bus_message* reply, void* self, sd_bus_error*) {
    auto* source = static_cast<MutterIdle*>(self);
    if (reply != nullptr && !sd_bus_message_is_method_error(reply, nullptr) &&
        sd_bus_message_read(reply, "u", &source->active_watch_) >= 0) {
        return 0;
    }
    // Without the watch nothing would ever say the user is back: say it now,
    // so that the next idle period is heard again.
    source->idle_ = false;
    if (source->on_change) source->on_change(false);
    return 0;
}

std::unique_ptr<posix::IdleSource> OpenMutterIdle(long long delay_ms, std::string& why_not) {
    auto bus = dbus::BusConnection::Open(dbus::Bus::kSession);
    if (!bus) {
        why_not = "GNOME's IdleMonitor: " + bus.failure;
        return nullptr;
    }
    return MutterIdle::Open(std::move(bus.connection), delay_ms, why_not);
}

}  // namespace zelvato::program
