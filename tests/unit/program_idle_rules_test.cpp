// When zelvato --idle shows a scene and when it ends one, for every order in
// which the idle source, what keeps a scene away, the scene and the desktop
// speak.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "screensaver/linux/idle/idle_rules.h"

namespace zelvato::program {
namespace {

constexpr std::int64_t kDelay = 2000;

// One thing that happens at a time (ms), and what the rules must say after.
struct Step {
    std::int64_t at;
    enum What { Idle, Active, KeptAway, Start, Ended, LockOrSleep, Nothing } what;
    bool due;        // Due(at) afterwards
    bool must_end;   // SceneMustEnd() afterwards
};

void Play(const std::vector<Step>& steps) {
    IdleRules rules(kDelay);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        switch (s.what) {
            case Step::Idle:
                rules.Idle(true, s.at);
                break;
            case Step::Active:
                rules.Idle(false, s.at);
                break;
            case Step::KeptAway:
                ASSERT_TRUE(rules.Due(s.at));
                rules.KeptAway(s.at);
                break;
            case Step::Start:
                ASSERT_TRUE(rules.Due(s.at));
                rules.SceneStarted();
                break;
            case Step::Ended:
                rules.SceneEnded();
                break;
            case Step::LockOrSleep:
                rules.LockOrSleep();
                break;
            case Step::Nothing:
                break;
        }
        EXPECT_EQ(rules.Due(s.at), s.due);
        EXPECT_EQ(rules.SceneMustEnd(), s.must_end);
    }
}

TEST(IdleRules, OneScenePerStretchOfIdleness) {
    Play({
        {0, Step::Nothing, false, false},
        {2000, Step::Idle, true, false},
        {2000, Step::Start, false, false},
        // A key ends the scene by its own rules; the source then says the
        // user is back, and idle again a delay later.
        {5000, Step::Ended, false, false},
        {5000, Step::Active, false, false},
        {6000, Step::Nothing, false, false},
        {7000, Step::Idle, true, false},
        {7000, Step::Start, false, false},
    });
}

TEST(IdleRules, TheUserBackWhereTheSceneDidNotSeeItEndsIt) {
    Play({
        {2000, Step::Idle, true, false},
        {2000, Step::Start, false, false},
        {3000, Step::Active, false, true},
        {3000, Step::Ended, false, false},
        {60000, Step::Nothing, false, false},
    });
}

TEST(IdleRules, KeptAwayItIsAskedAgainADelayLaterWhileTheUserStaysIdle) {
    Play({
        {2000, Step::Idle, true, false},
        {2000, Step::KeptAway, false, false},
        {3999, Step::Nothing, false, false},
        {4000, Step::Nothing, true, false},
        {4000, Step::KeptAway, false, false},
        {6000, Step::Start, false, false},
    });
    // The user coming back forgets the question.
    Play({
        {2000, Step::Idle, true, false},
        {2000, Step::KeptAway, false, false},
        {3000, Step::Active, false, false},
        {9000, Step::Nothing, false, false},
    });
}

TEST(IdleRules, ALockOrSleepEndsTheSceneAndTheStretch) {
    Play({
        {2000, Step::Idle, true, false},
        {2000, Step::Start, false, false},
        {2500, Step::LockOrSleep, false, true},
        {2500, Step::Ended, false, false},
        {50000, Step::Nothing, false, false},
        // Unlocked, awake: the user's input, then idleness again.
        {60000, Step::Active, false, false},
        {62000, Step::Idle, true, false},
    });
    // While waiting: the stretch is over, nothing is due.
    Play({
        {2000, Step::Idle, true, false},
        {2000, Step::KeptAway, false, false},
        {3000, Step::LockOrSleep, false, false},
        {9000, Step::Nothing, false, false},
    });
}

TEST(IdleRules, IdleWhileTheSceneShowsStartsNoSecond) {
    Play({
        {2000, Step::Idle, true, false},
        {2000, Step::Start, false, false},
        {4000, Step::Idle, false, false},
        {9000, Step::Ended, false, false},
    });
}

}  // namespace
}  // namespace zelvato::program
