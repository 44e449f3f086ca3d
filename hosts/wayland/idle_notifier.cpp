#include "hosts/wayland/idle_notifier.h"

#include <poll.h>
#include <wayland-client.h>

#include "hosts/wayland/protocols/ext-idle-notify-client.h"
#include "hosts/wayland/protocols/kde-idle-client.h"
#include "hosts/wayland/release.h"

namespace zelvato::wayland {

namespace {

IdleNotifier* Of(void* data) { return static_cast<IdleNotifier*>(data); }

const ext_idle_notification_v1_listener kNotificationListener = {
    .idled = [](void* data, ext_idle_notification_v1*) { Of(data)->Changed(true); },
    .resumed = [](void* data, ext_idle_notification_v1*) { Of(data)->Changed(false); },
};

const org_kde_kwin_idle_timeout_listener kKdeTimeoutListener = {
    .idle = [](void* data, org_kde_kwin_idle_timeout*) { Of(data)->Changed(true); },
    .resumed = [](void* data, org_kde_kwin_idle_timeout*) { Of(data)->Changed(false); },
};

}  // namespace

IdleNotifier::IdleNotifier(std::unique_ptr<WaylandDisplay> display) : display_(std::move(display)) {}

std::unique_ptr<IdleNotifier> IdleNotifier::Open(std::unique_ptr<WaylandDisplay> display, std::uint32_t delay_ms,
                                                 std::string& why_not) {
    if (display->IdleNotifier() == nullptr && display->KdeIdle() == nullptr) {
        why_not = "the Wayland compositor offers no idle protocol (ext-idle-notify-v1, org_kde_kwin_idle)";
        return nullptr;
    }
    wl_seat* seat = display->BindSeat();
    if (seat == nullptr) {
        why_not = "the Wayland compositor has no seat, whose idleness to watch";
        return nullptr;
    }
    std::unique_ptr<IdleNotifier> self(new IdleNotifier(std::move(display)));
    self->seat_ = seat;
    // The standard protocol where both are offered: KDE's is on its way out.
    if (ext_idle_notifier_v1* notifier = self->display_->IdleNotifier()) {
        self->notification_ = ext_idle_notifier_v1_get_idle_notification(notifier, delay_ms, seat);
        ext_idle_notification_v1_add_listener(self->notification_, &kNotificationListener, self.get());
    } else {
        self->kde_timeout_ = org_kde_kwin_idle_get_idle_timeout(self->display_->KdeIdle(), seat, delay_ms);
        org_kde_kwin_idle_timeout_add_listener(self->kde_timeout_, &kKdeTimeoutListener, self.get());
    }
    self->display_->Roundtrip();
    return self;
}

IdleNotifier::~IdleNotifier() {
    if (notification_ != nullptr) ext_idle_notification_v1_destroy(notification_);
    if (kde_timeout_ != nullptr) org_kde_kwin_idle_timeout_release(kde_timeout_);
    if (seat_ != nullptr) ReleaseAsVersionAllows(seat_, WL_SEAT_RELEASE_SINCE_VERSION, wl_seat_release);
    try {
        display_->Flush();
    } catch (const WaylandFailure&) {
        // The connection is going anyway.
    }
}

std::string IdleNotifier::Name() const {
    return notification_ != nullptr ? "ext-idle-notify-v1" : "org_kde_kwin_idle";
}

short IdleNotifier::Events() const { return unsent_ ? static_cast<short>(POLLIN | POLLOUT) : POLLIN; }

void IdleNotifier::Process() {
    if (display_->BeginRead()) {
        // Only what is there already: the loop that called this has polled.
        pollfd fd{display_->Fd(), POLLIN, 0};
        const bool readable = poll(&fd, 1, 0) > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
        display_->EndRead(readable);
    }
    unsent_ = !display_->Flush();
}

void IdleNotifier::Changed(bool idle) {
    if (on_change) on_change(idle);
}

}  // namespace zelvato::wayland
