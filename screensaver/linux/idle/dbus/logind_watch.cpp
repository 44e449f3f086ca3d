#include "screensaver/linux/idle/dbus/logind_watch.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "screensaver/linux/idle/dbus/logind_session.h"

namespace zelvato::program {
namespace {

// "idle" as one of the colon-separated words ("handle-lid-switch:idle").
bool BlocksIdle(std::string_view blocked) {
    while (!blocked.empty()) {
        const std::size_t colon = blocked.find(':');
        if (blocked.substr(0, colon) == "idle") return true;
        if (colon == std::string_view::npos) break;
        blocked.remove_prefix(colon + 1);
    }
    return false;
}

}  // namespace

std::unique_ptr<LogindWatch> LogindWatch::Open(ToldOnce& told, std::function<void()> lock_or_sleep) {
    auto bus = dbus::BusConnection::Open(dbus::Bus::kSystem);
    if (!bus) {
        told.Tell("system bus", bus.failure + ": logind's inhibitors, locks and sleep are not heeded");
        return nullptr;
    }
    std::unique_ptr<LogindWatch> watch(new LogindWatch(std::move(bus.connection), told, std::move(lock_or_sleep)));
    // The first read tells whether logind is there at all.
    if (!watch->ReadBlockInhibited() || !watch->WatchSleep()) return nullptr;
    if (auto session = FindLogindSession(watch->bus_->Get())) {
        watch->WatchSession(*session);
    } else {
        told.Tell("logind session", "logind knows no session of this program: its lock is not heeded");
    }
    return watch;
}

std::optional<std::string> LogindWatch::KeepsSceneAway() {
    if (sleeping_) return "the machine is going to sleep";
    if (locked_) return "the session is locked";
    const std::optional<std::string> blocked = ReadBlockInhibited();
    if (blocked && BlocksIdle(*blocked)) return "an application asks the desktop not to idle (logind)";
    return std::nullopt;
}

std::optional<std::string> LogindWatch::ReadBlockInhibited() {
    dbus::Error error;
    char* blocked = nullptr;
    const int r = sd_bus_get_property_string(bus_->Get(), kLogindService, kLogindPath, kLogindManager, "BlockInhibited",
                                             error.Get(), &blocked);
    if (r < 0) {
        told_.Tell("logind",
                   (dbus::ServiceIsMissing(error) ? "logind is not on the system bus (" : "logind does not answer (") +
                       error.Line(r) + "): its inhibitors, locks and sleep are not heeded");
        return std::nullopt;
    }
    std::string value(blocked);
    std::free(blocked);
    return value;
}

bool LogindWatch::WatchSleep() {
    sd_bus_slot* slot = nullptr;
    const int r = sd_bus_match_signal(bus_->Get(), &slot, kLogindService, kLogindPath, kLogindManager,
                                      "PrepareForSleep", &LogindWatch::OnPrepareForSleep, this);
    sleep_match_.reset(slot);
    if (r < 0) told_.Tell("logind", "cannot listen to logind (" + dbus::Error().Line(r) + "): sleep is not heeded");
    return r >= 0;
}

void LogindWatch::WatchSession(const std::string& path) {
    sd_bus* bus = bus_->Get();
    const char* p = path.c_str();
    sd_bus_slot* slot = nullptr;
    int r = sd_bus_match_signal(bus, &slot, kLogindService, p, kLogindSession, "Lock", &LogindWatch::OnLock, this);
    lock_match_.reset(slot);
    if (r >= 0) {
        r = sd_bus_match_signal(bus, &slot, kLogindService, p, kLogindSession, "Unlock", &LogindWatch::OnUnlock, this);
        unlock_match_.reset(slot);
    }
    if (r >= 0) {
        r = sd_bus_match_signal(bus, &slot, kLogindService, p, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                                &LogindWatch::OnSessionChanged, this);
        changed_match_.reset(slot);
    }
    if (r < 0) {
        told_.Tell("logind session", "cannot listen to logind (" + dbus::Error().Line(r) + "): the lock is not heeded");
        return;
    }
    // A session locked before the watcher started stays locked.
    int locked = 0;
    dbus::Error error;
    if (sd_bus_get_property_trivial(bus, kLogindService, p, kLogindSession, "LockedHint", error.Get(), 'b', &locked) >=
        0) {
        locked_ = locked != 0;
    }
}

void LogindWatch::SetLocked(bool locked) {
    const bool newly = locked && !locked_;
    locked_ = locked;
    if (newly && lock_or_sleep_) lock_or_sleep_();
}

int LogindWatch::OnPrepareForSleep(sd_bus_message* message, void* self, sd_bus_error*) {
    auto* watch = static_cast<LogindWatch*>(self);
    int sleeping = 0;
    if (sd_bus_message_read(message, "b", &sleeping) < 0) return 0;
    watch->sleeping_ = sleeping != 0;
    if (watch->sleeping_ && watch->lock_or_sleep_) watch->lock_or_sleep_();
    return 0;
}

// Lock asks the session's lockers to lock now, whatever the hint says yet:
// a scene that shows ends, even if one Lock follows another.
int LogindWatch::OnLock(sd_bus_message*, void* self, sd_bus_error*) {
    auto* watch = static_cast<LogindWatch*>(self);
    watch->locked_ = true;
    if (watch->lock_or_sleep_) watch->lock_or_sleep_();
    return 0;
}

int LogindWatch::OnUnlock(sd_bus_message*, void* self, sd_bus_error*) {
    static_cast<LogindWatch*>(self)->locked_ = false;
    return 0;
}

int LogindWatch::OnSessionChanged(sd_bus_message* message, void* self, sd_bus_error*) {
    auto* watch = static_cast<LogindWatch*>(self);
    const char* interface = nullptr;
    if (sd_bus_message_read(message, "s", &interface) < 0 || std::strcmp(interface, kLogindSession) != 0) return 0;
    if (sd_bus_message_enter_container(message, 'a', "{sv}") < 0) return 0;
    while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
        const char* name = nullptr;
        if (sd_bus_message_read(message, "s", &name) < 0) return 0;
        int locked = 0;
        if (std::strcmp(name, "LockedHint") == 0) {
            if (sd_bus_message_read(message, "v", "b", &locked) < 0) return 0;
            watch->SetLocked(locked != 0);
        } else if (sd_bus_message_skip(message, "v") < 0) {
            return 0;
        }
        if (sd_bus_message_exit_container(message) < 0) return 0;
    }
    return 0;
}

}  // namespace zelvato::program
