#include "tests/support/private_bus.h"

#include <cstdlib>
#include <cstring>

namespace zelvato::testing {
namespace {

// Generous: a fake service is a Python program that starts under a loaded
// machine and, in sanitizer builds, beside slow neighbours.
constexpr int kStartMillis = 30000;
constexpr std::uint64_t kControlMicros = 30ull * 1000 * 1000;

std::string IdleTestFolder() {
    const char* source = std::getenv("ZELVATO_SOURCE_DIR");
    if (source == nullptr) throw std::runtime_error("ZELVATO_SOURCE_DIR is not set");
    return std::string(source) + "/tests/e2e/idle/";
}

}  // namespace

PrivateBus::PrivateBus() {
    daemon_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        "dbus-daemon", "--config-file=" + IdleTestFolder() + "private_bus.conf", "--nofork", "--print-address=1"});
    address_ = daemon_->ReadLine(kStartMillis);
    Check(sd_bus_new(&control_), "sd_bus_new");
    Check(sd_bus_set_address(control_, address_.c_str()), "sd_bus_set_address");
    Check(sd_bus_set_bus_client(control_, 1), "sd_bus_set_bus_client");
    Check(sd_bus_start(control_), "sd_bus_start");
}

PrivateBus::~PrivateBus() {
    sd_bus_flush_close_unref(control_);
    services_.clear();  // before the bus they are on
}

void PrivateBus::StartService(const std::string& script, const std::vector<std::string>& options) {
    std::vector<std::string> argv{"/usr/bin/python3", IdleTestFolder() + script, "--address", address_};
    argv.insert(argv.end(), options.begin(), options.end());
    services_.push_back(std::make_unique<ChildProcess>(argv));
    const std::string said = services_.back()->ReadLine(kStartMillis);
    if (said != "ready") throw std::runtime_error(script + " said '" + said + "' instead of ready");
}

void PrivateBus::Check(int result, const char* what) {
    if (result < 0) throw std::runtime_error(std::string(what) + ": " + std::strerror(-result));
}

dbus::Message PrivateBus::Call(sd_bus_message* call, const char* member) {
    dbus::Error error;
    sd_bus_message* reply = nullptr;
    const int r = sd_bus_call(control_, call, kControlMicros, error.Get(), &reply);
    dbus::Message owned(reply);
    if (r < 0) throw std::runtime_error(std::string(member) + " failed: " + error.Line(r));
    return owned;
}

}  // namespace zelvato::testing
