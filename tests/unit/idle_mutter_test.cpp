// GNOME's IdleMonitor as the idle watcher's source, against a bus of the
// test's own with a fake IdleMonitor that the test makes idle and active.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "screensaver/linux/idle/bus_idle.h"
#include "tests/support/private_bus.h"
#include "tests/support/pump.h"

namespace zelvato::program {
namespace {

constexpr const char* kMonitor = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kMonitorPath = "/org/gnome/Mutter/IdleMonitor/Core";

class MutterIdleTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("DBUS_SESSION_BUS_ADDRESS", bus_.Address().c_str(), 1); }

    // The source on the test's bus, recording every edge it reports.
    std::unique_ptr<posix::IdleSource> Open(long long delay_ms) {
        std::string why_not;
        auto source = OpenMutterIdle(delay_ms, why_not);
        EXPECT_NE(source, nullptr) << why_not;
        if (source) source->on_change = [this](bool idle) { edges_.push_back(idle); };
        return source;
    }

    std::uint32_t ActiveWatches() {
        auto reply = bus_.Control(kMonitor, kMonitorPath, "ActiveWatchCount", "");
        std::uint32_t count = 0;
        sd_bus_message_read(reply.get(), "u", &count);
        return count;
    }

    testing::PrivateBus bus_;
    std::vector<bool> edges_;
};

std::vector<std::uint64_t> IdleWatchDelays(testing::PrivateBus& bus) {
    auto reply = bus.Control(kMonitor, kMonitorPath, "IdleWatchDelays", "");
    std::vector<std::uint64_t> delays;
    if (sd_bus_message_enter_container(reply.get(), 'a', "t") < 0) return delays;
    std::uint64_t delay = 0;
    while (sd_bus_message_read(reply.get(), "t", &delay) > 0) delays.push_back(delay);
    return delays;
}

TEST(MutterIdleArmTest, ArmsOneIdleWatchOfTheDelay) {
    for (long long delay : {1000LL, 300000LL, 86400000LL}) {
        testing::PrivateBus bus;
        bus.StartService("fake_idle_monitor.py");
        setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
        std::string why_not;
        auto source = OpenMutterIdle(delay, why_not);
        ASSERT_NE(source, nullptr) << why_not;
        EXPECT_EQ(source->Name(), "org.gnome.Mutter.IdleMonitor");
        EXPECT_EQ(IdleWatchDelays(bus), std::vector<std::uint64_t>{static_cast<std::uint64_t>(delay)}) << delay;
    }
}

// Idle, then back, three times: each idle period arms a new user-active
// watch (mutter's fire once), and each edge is told once.
TEST_F(MutterIdleTest, TellsEachEdgeAndArmsTheUserActiveWatchAgain) {
    bus_.StartService("fake_idle_monitor.py");
    auto source = Open(2000);
    ASSERT_NE(source, nullptr);
    std::vector<bool> expected;
    for (int round = 0; round < 3; ++round) {
        bus_.Control(kMonitor, kMonitorPath, "BecomeIdle", "");
        expected.push_back(true);
        // Idle, and the watch for the return is in place at the monitor.
        ASSERT_TRUE(testing::PumpUntil(source->Pollables(), [&] { return edges_ == expected && ActiveWatches() == 1; }))
            << "round " << round << ": " << edges_.size() << " edges, " << ActiveWatches() << " active watches";
        bus_.Control(kMonitor, kMonitorPath, "BecomeActive", "");
        expected.push_back(false);
        ASSERT_TRUE(testing::PumpUntil(source->Pollables(), [&] { return edges_ == expected; }))
            << "round " << round << ": " << edges_.size() << " edges";
        EXPECT_EQ(ActiveWatches(), 0u);
    }
}

struct Unavailable {
    const char* name;
    const char* bus_address;           // null: the test's own bus
    std::vector<std::string> service;  // empty: none
    const char* reason;                // a part of the line
};

void PrintTo(const Unavailable& c, std::ostream* os) { *os << c.name; }

class MutterIdleUnavailableTest : public ::testing::TestWithParam<Unavailable> {};

TEST_P(MutterIdleUnavailableTest, IsNullWithOneLineWhy) {
    const Unavailable& c = GetParam();
    testing::PrivateBus bus;
    if (!c.service.empty()) bus.StartService(c.service[0], {c.service.begin() + 1, c.service.end()});
    setenv("DBUS_SESSION_BUS_ADDRESS", c.bus_address ? c.bus_address : bus.Address().c_str(), 1);
    std::string why_not;
    EXPECT_EQ(OpenMutterIdle(300000, why_not), nullptr);
    EXPECT_NE(why_not.find(c.reason), std::string::npos) << why_not;
    EXPECT_EQ(why_not.find('\n'), std::string::npos) << why_not;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MutterIdleUnavailableTest,
    ::testing::Values(
        Unavailable{"NoSessionBus", "unix:path=/nonexistent/zelvato/bus", {}, "no session bus"},
        Unavailable{"NoIdleMonitor", nullptr, {}, "IdleMonitor does not answer"},
        // A monitor that takes its name and never answers is given up
        // after the bound on every call.
        Unavailable{"SilentIdleMonitor", nullptr, {"fake_idle_monitor.py", "--silent"}, "IdleMonitor does not answer"}),
    [](const ::testing::TestParamInfo<Unavailable>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvato::program
