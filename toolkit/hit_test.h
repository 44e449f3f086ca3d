// Which control a mouse event at a point belongs to. Pictures and labels have
// no windows of their own, so the form decides by its model: the topmost
// visible, enabled control under the point receives the event, else the form.
#pragma once

#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace zelvato {

// The control that receives a mouse event at (x, y) in the form's client
// coordinates, or null when the form itself does. The bitmap buttons lie above
// every picture and label; within each layer a later control lies above an
// earlier one. Hidden and disabled controls are passed over, so the event goes
// to whatever lies beneath them.
Control* ControlAt(const Form& form, int x, int y);

}  // namespace zelvato
