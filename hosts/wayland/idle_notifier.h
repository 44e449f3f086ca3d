// The compositor's word on the user's idleness: ext-idle-notify-v1 (KWin,
// sway 1.8 and later, Hyprland, niri, COSMIC), else KDE's older idle
// protocol (sway 1.7, older KWin). Either gives way by itself to the Wayland
// idle inhibitors of the compositor's clients (a full-screen video).
//
// It keeps a connection of its own to the compositor for its whole life, so
// the scenes that come and go, each on a connection of theirs, never take
// the idle timer with them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/posix/idle_source.h"
#include "hosts/wayland/wayland_display.h"

struct ext_idle_notification_v1;
struct org_kde_kwin_idle_timeout;
struct wl_seat;

namespace zelvato::wayland {

class IdleNotifier final : public posix::IdleSource, public posix::Pollable {
public:
    // Null, with why in `why_not`, when the compositor offers neither
    // protocol or no seat (whose input it would be).
    static std::unique_ptr<IdleNotifier> Open(std::unique_ptr<WaylandDisplay> display, std::uint32_t delay_ms,
                                              std::string& why_not);
    ~IdleNotifier() override;
    IdleNotifier(const IdleNotifier&) = delete;
    IdleNotifier& operator=(const IdleNotifier&) = delete;

    std::string Name() const override;
    std::vector<posix::Pollable*> Pollables() override { return {this}; }

    int Fd() const override { return display_->Fd(); }
    short Events() const override;
    std::optional<std::int64_t> Deadline() const override { return std::nullopt; }
    // Reads and handles what the compositor sent, without waiting. Throws
    // WaylandFailure when the connection failed.
    void Process() override;

    // The listeners' way in.
    void Changed(bool idle);

private:
    explicit IdleNotifier(std::unique_ptr<WaylandDisplay> display);

    std::unique_ptr<WaylandDisplay> display_;
    wl_seat* seat_ = nullptr;
    ext_idle_notification_v1* notification_ = nullptr;
    org_kde_kwin_idle_timeout* kde_timeout_ = nullptr;
    bool unsent_ = false;  // a full socket holds requests back
};

}  // namespace zelvato::wayland
