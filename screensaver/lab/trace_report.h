// One line of the simulation's state, as `zelvato-lab trace` prints it after
// every timer event. Other tools compare these lines, so the format is fixed.
#pragma once

#include <string>

#include "screensaver/scene_form.h"

namespace zelvato {

// kind: 'R' after the reset at show, 'E' after an elevator tick, 'S' after a
// scene timer event.
std::string TraceLine(const TElevatorScrForm& form, long long t, char kind);

}  // namespace zelvato
