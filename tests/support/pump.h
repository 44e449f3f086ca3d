// What the idle watcher's loop does with the pollables of an idle source or
// of what makes a scene give way, for tests: poll their descriptors until
// their earliest deadline, process them, and again, until the test has
// what it waits for.
#pragma once

#include <functional>
#include <vector>

#include "hosts/posix/pollable.h"

namespace zelvato::testing {

// True once `done` holds, false when it still does not after `timeout_ms`.
// `done` is asked before each wait, and is expected to turn true through
// something that comes on one of the pollables.
bool PumpUntil(const std::vector<posix::Pollable*>& pollables, const std::function<bool()>& done,
               int timeout_ms = 20000);

}  // namespace zelvato::testing
