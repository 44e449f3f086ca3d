// The scene's layout as text: scale factors, floor lines and one line per
// control in creation order. Tools compare it line by line.
#pragma once

#include <string>

#include "screensaver/scene_form.h"

namespace zelvato {

std::string LayoutReport(const TElevatorScrForm& form);

}  // namespace zelvato
