#include "hosts/x11/idle_time.h"

#include <poll.h>

#include <cstring>

#include "hosts/posix/monotonic_clock.h"

namespace zelvato::x11 {

namespace {

XSyncCounter FindIdleCounter(Display* display) {
    int count = 0;
    XSyncSystemCounter* counters = XSyncListSystemCounters(display, &count);
    XSyncCounter idle = 0;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(counters[i].name, "IDLETIME") == 0) idle = counters[i].counter;
    }
    if (counters != nullptr) XSyncFreeSystemCounterList(counters);
    return idle;
}

}  // namespace

IdleTime::IdleTime(std::unique_ptr<XConnection> connection, int event_base)
    : connection_(std::move(connection)), event_base_(event_base) {}

std::unique_ptr<IdleTime> IdleTime::Open(std::unique_ptr<XConnection> connection, std::uint32_t delay_ms,
                                         std::string& why_not) {
    Display* display = connection->Get();
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (!XSyncQueryExtension(display, &event_base, &error_base) || !XSyncInitialize(display, &major, &minor)) {
        why_not = "the X server has no SYNC extension, whose IDLETIME counter tells the idle time";
        return nullptr;
    }
    const XSyncCounter counter = FindIdleCounter(display);
    if (counter == 0) {
        why_not = "the X server's SYNC extension has no IDLETIME counter";
        return nullptr;
    }
    std::unique_ptr<IdleTime> self(new IdleTime(std::move(connection), event_base));
    // Transitions, not comparisons: each alarm fires once per crossing and
    // stays armed for the next.
    self->idle_alarm_ = self->Alarm(counter, delay_ms, XSyncPositiveTransition);
    self->active_alarm_ = self->Alarm(counter, delay_ms, XSyncNegativeTransition);
    XSyncValue idle_now;
    if (XSyncQueryCounter(display, counter, &idle_now)) {
        XSyncValue delay;
        XSyncIntToValue(&delay, static_cast<int>(delay_ms));
        self->idle_at_start_ = XSyncValueGreaterOrEqual(idle_now, delay);
    }
    XSync(display, False);
    return self;
}

XSyncAlarm IdleTime::Alarm(XSyncCounter counter, std::uint32_t at_ms, XSyncTestType test) {
    XSyncAlarmAttributes attributes{};
    attributes.trigger.counter = counter;
    attributes.trigger.value_type = XSyncAbsolute;
    XSyncIntToValue(&attributes.trigger.wait_value, static_cast<int>(at_ms));
    attributes.trigger.test_type = test;
    XSyncIntToValue(&attributes.delta, 0);
    attributes.events = True;
    const unsigned long mask =
        XSyncCACounter | XSyncCAValueType | XSyncCAValue | XSyncCATestType | XSyncCADelta | XSyncCAEvents;
    return XSyncCreateAlarm(connection_->Get(), mask, &attributes);
}

IdleTime::~IdleTime() {
    Display* display = connection_->Get();
    if (idle_alarm_ != 0) XSyncDestroyAlarm(display, idle_alarm_);
    if (active_alarm_ != 0) XSyncDestroyAlarm(display, active_alarm_);
    XFlush(display);
}

short IdleTime::Events() const { return POLLIN; }

std::optional<std::int64_t> IdleTime::Deadline() const {
    // Alarms Xlib has read already (along with a reply) are in its queue,
    // not on the socket.
    if (idle_at_start_ || XQLength(connection_->Get()) > 0) return posix::MonotonicMillis();
    return std::nullopt;
}

void IdleTime::Process() {
    Display* display = connection_->Get();
    if (idle_at_start_ && on_change) {
        idle_at_start_ = false;
        on_change(true);
    }
    // XPending reads what the socket holds without waiting, and fails (the
    // I/O error handler) when the server is gone.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != event_base_ + XSyncAlarmNotify) continue;
        const auto& alarm = reinterpret_cast<const XSyncAlarmNotifyEvent&>(event);
        if (alarm.state == XSyncAlarmDestroyed || !on_change) continue;
        if (alarm.alarm == idle_alarm_) on_change(true);
        if (alarm.alarm == active_alarm_) on_change(false);
    }
}

}  // namespace zelvato::x11
