// A D-Bus bus of a test's own (dbus-daemon with tests/e2e/idle/
// private_bus.conf) and the fake desktop services beside it
// (tests/e2e/idle/fake_*.py), which the test drives through their control
// interface. The scripts are found through ZELVATO_SOURCE_DIR, which the
// unit tests' registration sets.
#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/dbus/bus_handles.h"
#include "tests/support/child_process.h"

namespace zelvato::testing {

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // What DBUS_SESSION_BUS_ADDRESS or DBUS_SYSTEM_BUS_ADDRESS would say.
    const std::string& Address() const { return address_; }

    // Starts tests/e2e/idle/`script` on this bus with `options` and waits
    // until it owns its name and answers.
    void StartService(const std::string& script, const std::vector<std::string>& options = {});

    // Calls `member` of the control interface of the fake at `service` and
    // `path`, with `types` and `args` as sd_bus_message_append takes them;
    // throws when it fails. The reply is returned for reading.
    template <typename... Args>
    dbus::Message Control(const char* service, const char* path, const char* member, const char* types, Args... args) {
        sd_bus_message* call = nullptr;
        Check(sd_bus_message_new_method_call(control_, &call, service, path, "org.zelvato.TestControl", member),
              member);
        dbus::Message owned_call(call);
        Check(sd_bus_message_append(call, types, args...), member);
        return Call(call, member);
    }

private:
    static void Check(int result, const char* what);
    dbus::Message Call(sd_bus_message* call, const char* member);

    std::unique_ptr<ChildProcess> daemon_;
    std::vector<std::unique_ptr<ChildProcess>> services_;
    std::string address_;
    sd_bus* control_ = nullptr;
};

}  // namespace zelvato::testing
