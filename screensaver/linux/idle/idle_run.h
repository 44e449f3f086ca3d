// `zelvato --idle`: waits, asleep in poll(), until the idle source says the
// user has been idle for the delay, asks what may keep the scene away, then
// runs the full-screen scene (made then, given back when it ends) and waits
// again. One scene at a time, by construction: the scene runs inside this
// loop.
#pragma once

#include <functional>
#include <string>

#include "screensaver/linux/idle/give_way.h"
#include "hosts/posix/idle_source.h"
#include "screensaver/linux/loop_rules.h"

namespace zelvato::program {

struct IdleRunSetup {
    int delay_seconds = 0;
    posix::IdleSource& source;
    GiveWay& give_way;
    // Runs one full-screen scene until its end, listening to `watch` too;
    // returns its exit code.
    std::function<int(RunWatch& watch)> run_scene;
    // The lines --verbose tells (without the program's prefix); unset: none.
    std::function<void(const std::string&)> verbose;
};

// Runs until a signal ends it (0) or a scene fails (its exit code). Throws
// what the source or a bus throws when its connection is lost.
int RunIdle(const IdleRunSetup& setup);

}  // namespace zelvato::program
