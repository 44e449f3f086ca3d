#include "screensaver/linux/idle/idle_run.h"

#include <signal.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "hosts/posix/monotonic_clock.h"
#include "hosts/posix/signal_watch.h"
#include "screensaver/linux/idle/idle_rules.h"

namespace zelvato::program {

int RunIdle(const IdleRunSetup& setup) {
    const auto tell = [&](const std::string& line) {
        if (setup.verbose) setup.verbose(line);
    };
    posix::SignalWatch signals({SIGTERM, SIGINT, SIGHUP});
    IdleRules rules(static_cast<std::int64_t>(setup.delay_seconds) * 1000);
    setup.source.on_change = [&](bool idle) { rules.Idle(idle, posix::MonotonicMillis()); };
    setup.give_way.on_lock_or_sleep = [&] { rules.LockOrSleep(); };

    RunWatch watch;
    watch.pollables = setup.source.Pollables();
    for (posix::Pollable* p : setup.give_way.Pollables()) watch.pollables.push_back(p);
    watch.ended = [&] { return rules.SceneMustEnd(); };

    while (true) {
        const std::int64_t now = posix::MonotonicMillis();
        if (rules.Due(now)) {
            if (const auto why = setup.give_way.KeepsSceneAway()) {
                tell("no scene: " + *why);
                rules.KeptAway(now);
            } else {
                tell("the user is idle: showing the scene");
                rules.SceneStarted();
                const int code = setup.run_scene(watch);
                rules.SceneEnded();
                tell("the scene ended");
                if (watch.signalled || code != 0) return code;
                continue;
            }
        }
        // Asleep until the source, a bus or a signal says something (or an
        // answer that kept the scene away is due to be asked again). No
        // display connection while it waits (-1: poll skips it).
        Wake wake;
        wake.At(rules.Deadline());
        const Woken woken = WaitFor(-1, 0, signals, wake.TimeoutFrom(posix::MonotonicMillis()), &watch);
        if (woken.error != 0) throw std::runtime_error(std::string("waiting failed: ") + std::strerror(woken.error));
        if (watch.signalled) return 0;
    }
}

}  // namespace zelvato::program
