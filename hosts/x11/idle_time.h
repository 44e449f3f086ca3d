// The X server's own word on the user's idleness, for a desktop that has no
// other: the SYNC extension's IDLETIME counter (the milliseconds since the
// last input on any device), with two alarms, one when it goes past the
// delay and one when input brings it back under. The server wakes the
// program at each; nothing is polled.
//
// It keeps a connection of its own to the server for its whole life, so
// the scenes that come and go on theirs never take the alarms with them.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/sync.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/posix/idle_source.h"
#include "hosts/x11/x_connection.h"

namespace zelvato::x11 {

class IdleTime final : public posix::IdleSource, public posix::Pollable {
public:
    // Null, with why in `why_not`, when the server has no SYNC extension or
    // no IDLETIME counter.
    static std::unique_ptr<IdleTime> Open(std::unique_ptr<XConnection> connection, std::uint32_t delay_ms,
                                          std::string& why_not);
    ~IdleTime() override;
    IdleTime(const IdleTime&) = delete;
    IdleTime& operator=(const IdleTime&) = delete;

    std::string Name() const override { return "the X server's IDLETIME counter (SYNC)"; }
    std::vector<posix::Pollable*> Pollables() override { return {this}; }

    int Fd() const override { return connection_->Fd(); }
    short Events() const override;
    // Now, while an idleness that began before the alarms is yet to be told,
    // or alarms wait in Xlib's queue.
    std::optional<std::int64_t> Deadline() const override;
    // Handles the alarms that came, without waiting. Throws XFailure when
    // the connection is lost.
    void Process() override;

private:
    IdleTime(std::unique_ptr<XConnection> connection, int event_base);
    XSyncAlarm Alarm(XSyncCounter counter, std::uint32_t at_ms, XSyncTestType test);

    std::unique_ptr<XConnection> connection_;
    int event_base_;
    XSyncAlarm idle_alarm_ = 0;    // the counter rising to the delay
    XSyncAlarm active_alarm_ = 0;  // the counter falling back under it
    // The user was idle for the delay already when the alarms were set: no
    // crossing will come, so the first Process tells it.
    bool idle_at_start_ = false;
};

}  // namespace zelvato::x11
