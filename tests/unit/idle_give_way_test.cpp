// What makes the scene give way, read from logind on a system bus and from
// KDE's policy agent on a session bus, both buses of the test's own with
// fake services that the test drives as inhibitors, lockers and suspends
// would drive the real ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "hosts/posix/monotonic_clock.h"
#include "screensaver/linux/idle/bus_idle.h"
#include "tests/support/private_bus.h"
#include "tests/support/pump.h"

namespace zelvato::program {
namespace {

constexpr const char* kLogind = "org.freedesktop.login1";
constexpr const char* kLogindPath = "/org/freedesktop/login1";
constexpr const char* kAgent = "org.kde.Solid.PowerManagement.PolicyAgent";
constexpr const char* kAgentPath = "/org/kde/Solid/PowerManagement/PolicyAgent";

constexpr const char* kLogindInhibits = "an application asks the desktop not to idle (logind)";
constexpr const char* kKdeInhibits = "an application asks the desktop not to idle (KDE)";
constexpr const char* kLocked = "the session is locked";
constexpr const char* kSleeping = "the machine is going to sleep";

class GiveWayTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("DBUS_SYSTEM_BUS_ADDRESS", system_.Address().c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", session_.Address().c_str(), 1);
        unsetenv("XDG_SESSION_ID");
    }

    void Open() {
        give_way_ = OpenBusGiveWay([this](const std::string& line) { told_.push_back(line); });
        ASSERT_NE(give_way_, nullptr);
        give_way_->on_lock_or_sleep = [this] { ++locks_or_sleeps_; };
    }

    // Processes the buses until the scene is kept away for `reason`
    // (nothing: until nothing keeps it away).
    bool PumpUntilKeptAwayFor(const std::optional<std::string>& reason) {
        return testing::PumpUntil(give_way_->Pollables(), [&] { return give_way_->KeepsSceneAway() == reason; });
    }
    bool PumpUntilLocksOrSleeps(int count) {
        return testing::PumpUntil(give_way_->Pollables(), [&] { return locks_or_sleeps_ == count; });
    }

    testing::PrivateBus system_;
    testing::PrivateBus session_;
    std::unique_ptr<GiveWay> give_way_;
    std::vector<std::string> told_;
    int locks_or_sleeps_ = 0;
};

TEST_F(GiveWayTest, AnIdleInhibitorOfLogindKeepsTheSceneAway) {
    system_.StartService("fake_logind.py");
    session_.StartService("fake_policy_agent.py");
    Open();
    struct Case {
        const char* blocked;
        std::optional<std::string> reason;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"idle", kLogindInhibits},
        {"handle-lid-switch:idle", kLogindInhibits},
        {"idle:sleep", kLogindInhibits},
        {"sleep:shutdown:handle-lid-switch", std::nullopt},
        {"handle-power-key", std::nullopt},
    };
    for (const Case& c : cases) {
        system_.Control(kLogind, kLogindPath, "SetBlockInhibited", "s", c.blocked);
        EXPECT_EQ(give_way_->KeepsSceneAway(), c.reason) << "BlockInhibited '" << c.blocked << "'";
    }
    EXPECT_TRUE(told_.empty()) << told_.front();
}

TEST_F(GiveWayTest, AScreenSaverInhibitorOfKdeKeepsTheSceneAway) {
    system_.StartService("fake_logind.py");
    session_.StartService("fake_policy_agent.py");
    Open();
    struct Case {
        std::uint32_t held;  // PowerDevil's policies held by inhibitions now
        std::optional<std::string> reason;
    };
    // 1 interrupts the session (sleep), 2 changes the profile, 4 changes the
    // screen's settings: what org.freedesktop.ScreenSaver.Inhibit holds.
    const Case cases[] = {
        {0, std::nullopt}, {4, kKdeInhibits}, {1 | 4, kKdeInhibits}, {1, std::nullopt}, {2, std::nullopt},
    };
    for (const Case& c : cases) {
        session_.Control(kAgent, kAgentPath, "SetHeldPolicies", "u", c.held);
        EXPECT_EQ(give_way_->KeepsSceneAway(), c.reason) << "policies held " << c.held;
    }
}

// Each way the session is found, then its Lock and Unlock: a Lock ends a
// scene and keeps the next away until Unlock.
TEST_F(GiveWayTest, LockAndUnlockOfTheSessionFoundEachWay) {
    struct Case {
        const char* session_by;
        const char* xdg_session_id;  // null: unset
    };
    for (const Case& c : {Case{"pid", nullptr}, Case{"id", "7"}, Case{"auto", nullptr}}) {
        SCOPED_TRACE(c.session_by);
        testing::PrivateBus system;
        system.StartService("fake_logind.py", {"--session-by", c.session_by, "--session-id", "7"});
        setenv("DBUS_SYSTEM_BUS_ADDRESS", system.Address().c_str(), 1);
        if (c.xdg_session_id) setenv("XDG_SESSION_ID", c.xdg_session_id, 1);
        locks_or_sleeps_ = 0;
        told_.clear();
        Open();
        EXPECT_EQ(give_way_->KeepsSceneAway(), std::nullopt);
        system.Control(kLogind, kLogindPath, "LockSession", "");
        ASSERT_TRUE(PumpUntilLocksOrSleeps(1));
        EXPECT_EQ(give_way_->KeepsSceneAway(), kLocked);
        system.Control(kLogind, kLogindPath, "UnlockSession", "");
        EXPECT_TRUE(PumpUntilKeptAwayFor(std::nullopt));
        EXPECT_EQ(locks_or_sleeps_, 1);
        for (const std::string& line : told_) EXPECT_EQ(line.find("logind"), std::string::npos) << line;
        give_way_.reset();
        unsetenv("XDG_SESSION_ID");
    }
}

TEST_F(GiveWayTest, LockedHintOfTheSession) {
    system_.StartService("fake_logind.py");
    Open();
    system_.Control(kLogind, kLogindPath, "SetLockedHint", "b", 1);
    ASSERT_TRUE(PumpUntilLocksOrSleeps(1));
    EXPECT_EQ(give_way_->KeepsSceneAway(), kLocked);
    system_.Control(kLogind, kLogindPath, "SetLockedHint", "b", 0);
    EXPECT_TRUE(PumpUntilKeptAwayFor(std::nullopt));
    // A Lock, then the locker's hint: one lock, told once.
    system_.Control(kLogind, kLogindPath, "LockSession", "");
    system_.Control(kLogind, kLogindPath, "SetLockedHint", "b", 1);
    system_.Control(kLogind, kLogindPath, "SetLockedHint", "b", 0);
    EXPECT_TRUE(PumpUntilLocksOrSleeps(2));
    EXPECT_TRUE(PumpUntilKeptAwayFor(std::nullopt));
    EXPECT_EQ(locks_or_sleeps_, 2);
}

TEST_F(GiveWayTest, ASessionLockedBeforeTheStartKeepsTheSceneAway) {
    system_.StartService("fake_logind.py", {"--locked"});
    Open();
    EXPECT_EQ(give_way_->KeepsSceneAway(), kLocked);
    EXPECT_EQ(locks_or_sleeps_, 0);
    system_.Control(kLogind, kLogindPath, "SetLockedHint", "b", 0);
    EXPECT_TRUE(PumpUntilKeptAwayFor(std::nullopt));
}

TEST_F(GiveWayTest, SleepEndsTheSceneAndKeepsItAwayUntilTheMachineWakes) {
    system_.StartService("fake_logind.py");
    Open();
    system_.Control(kLogind, kLogindPath, "SetBlockInhibited", "s", "idle");
    system_.Control(kLogind, kLogindPath, "Sleep", "b", 1);
    ASSERT_TRUE(PumpUntilLocksOrSleeps(1));
    // Sleep is told before an inhibitor: it is what matters to the user.
    EXPECT_EQ(give_way_->KeepsSceneAway(), kSleeping);
    system_.Control(kLogind, kLogindPath, "Sleep", "b", 0);
    EXPECT_TRUE(PumpUntilKeptAwayFor(kLogindInhibits));
    system_.Control(kLogind, kLogindPath, "SetBlockInhibited", "s", "");
    EXPECT_EQ(give_way_->KeepsSceneAway(), std::nullopt);
    EXPECT_EQ(locks_or_sleeps_, 1);
}

// A signal that came while a bounded call waited for its answer is read
// and queued by that call, and the socket may have nothing more to wake the
// loop: the connection must be due at once, so that it is not left behind.
TEST_F(GiveWayTest, ASignalReadDuringACallMakesItsBusDueAtOnce) {
    system_.StartService("fake_logind.py");
    Open();
    system_.Control(kLogind, kLogindPath, "Sleep", "b", 1);
    EXPECT_EQ(give_way_->KeepsSceneAway(), std::nullopt);  // reads BlockInhibited; the signal waits
    EXPECT_EQ(locks_or_sleeps_, 0);
    const std::vector<posix::Pollable*> pollables = give_way_->Pollables();
    ASSERT_FALSE(pollables.empty());
    const std::optional<std::int64_t> deadline = pollables.front()->Deadline();
    ASSERT_TRUE(deadline.has_value());
    EXPECT_LE(*deadline, posix::MonotonicMillis());
    pollables.front()->Process();
    EXPECT_EQ(locks_or_sleeps_, 1);
    EXPECT_EQ(give_way_->KeepsSceneAway(), kSleeping);
}

TEST_F(GiveWayTest, WithoutASessionTheLockIsNotHeededAndThatIsTold) {
    system_.StartService("fake_logind.py", {"--session-by", "none"});
    Open();
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_EQ(told_[0], "logind knows no session of this program: its lock is not heeded");
    // Sleep after the lock: when its callback comes, the lock has been read.
    system_.Control(kLogind, kLogindPath, "LockSession", "");
    system_.Control(kLogind, kLogindPath, "Sleep", "b", 1);
    ASSERT_TRUE(PumpUntilLocksOrSleeps(1));
    system_.Control(kLogind, kLogindPath, "Sleep", "b", 0);
    EXPECT_TRUE(PumpUntilKeptAwayFor(std::nullopt));
    EXPECT_EQ(locks_or_sleeps_, 1);
}

struct Missing {
    const char* name;
    bool system_bus;  // false: DBUS_SYSTEM_BUS_ADDRESS leads nowhere
    bool session_bus;
    std::vector<std::string> system_service;  // script and options; empty: none
    std::vector<std::string> session_service;
    std::vector<std::string> told;  // the start of each line told, in order
};

void PrintTo(const Missing& c, std::ostream* os) { *os << c.name; }

class GiveWayMissingTest : public ::testing::TestWithParam<Missing> {};

// What is missing is told once, however often the watcher asks, and is
// taken as nothing keeping the scene away.
TEST_P(GiveWayMissingTest, IsToldOnceAndKeepsNothingAway) {
    const Missing& c = GetParam();
    testing::PrivateBus system;
    testing::PrivateBus session;
    if (!c.system_service.empty())
        system.StartService(c.system_service[0], {c.system_service.begin() + 1, c.system_service.end()});
    if (!c.session_service.empty())
        session.StartService(c.session_service[0], {c.session_service.begin() + 1, c.session_service.end()});
    const char* nowhere = "unix:path=/nonexistent/zelvato/bus";
    setenv("DBUS_SYSTEM_BUS_ADDRESS", c.system_bus ? system.Address().c_str() : nowhere, 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", c.session_bus ? session.Address().c_str() : nowhere, 1);
    std::vector<std::string> told;
    auto give_way = OpenBusGiveWay([&](const std::string& line) { told.push_back(line); });
    ASSERT_NE(give_way, nullptr);
    for (int ask = 0; ask < 3; ++ask) EXPECT_EQ(give_way->KeepsSceneAway(), std::nullopt);
    ASSERT_EQ(told.size(), c.told.size());
    for (std::size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].rfind(c.told[i], 0), 0u) << told[i];
        EXPECT_EQ(told[i].find('\n'), std::string::npos) << told[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GiveWayMissingTest,
    ::testing::Values(
        Missing{"NoBusAtAll", false, false, {}, {}, {"no system bus", "no session bus"}},
        Missing{"NoSystemBus", false, true, {}, {"fake_policy_agent.py"}, {"no system bus"}},
        Missing{"NoSessionBus", true, false, {"fake_logind.py"}, {}, {"no session bus"}},
        Missing{"BusesWithoutServices", true, true, {}, {}, {"logind is not on the system bus"}},
        Missing{"SilentPolicyAgent",
                true,
                true,
                {"fake_logind.py"},
                {"fake_policy_agent.py", "--silent"},
                {"KDE's PolicyAgent does not answer"}}),
    [](const ::testing::TestParamInfo<Missing>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvato::program
