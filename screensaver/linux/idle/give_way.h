// What keeps `zelvato --idle` from showing a scene, besides the user: an
// application that asks the desktop not to idle (a video), a locked session,
// a machine going to sleep. Read from logind (system bus) and the desktop's
// screen-saver inhibitors (session bus); a bus that is not there is told
// once and the rest goes on.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hosts/posix/pollable.h"

namespace zelvato::program {

class GiveWay {
public:
    virtual ~GiveWay() = default;
    // Why no scene may start now, asked when the user has become idle and
    // again while the answer is not empty; nothing when one may. May call
    // the buses (a short, bounded wait).
    virtual std::optional<std::string> KeepsSceneAway() = 0;
    // Called from Process() when the session locks or the machine is about
    // to sleep: a scene that shows ends.
    std::function<void()> on_lock_or_sleep;
    virtual std::vector<posix::Pollable*> Pollables() { return {}; }
};

}  // namespace zelvato::program
