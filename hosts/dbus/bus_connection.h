// A connection to the session or the system bus for the idle watcher: the
// loop polls it beside the display connection, and every method call on it
// is bounded, so that a service that hangs cannot stop the loop.
#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <optional>

#include "hosts/posix/connection_attempt.h"
#include "hosts/posix/pollable.h"

namespace zelvato::dbus {

enum class Bus { kSession, kSystem };

// How long a method call waits for its answer before it is given up.
inline constexpr std::uint64_t kCallTimeoutMicros = 1000 * 1000;

class BusConnection final : public posix::Pollable {
public:
    // The session bus (DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus) or
    // the system bus (DBUS_SYSTEM_BUS_ADDRESS, else the standard socket); the
    // failure names the bus and why it was not reached.
    static ConnectionAttempt<BusConnection> Open(Bus bus);
    ~BusConnection() override;
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    sd_bus* Get() const { return bus_; }

    // -1 once the bus has gone (poll skips a negative descriptor, so a dead
    // connection does not wake the loop again and again).
    int Fd() const override;
    short Events() const override;
    // Due at once while messages a bounded call read on its way to its own
    // answer wait in the queue: their descriptor will not wake the loop.
    std::optional<std::int64_t> Deadline() const override;
    // Dispatches everything that came (the matches' and the calls'
    // callbacks run here) and sends what is queued.
    void Process() override;

private:
    explicit BusConnection(sd_bus* bus) : bus_(bus) {}

    sd_bus* bus_;
};

}  // namespace zelvato::dbus
