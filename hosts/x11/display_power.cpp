#include "hosts/x11/display_power.h"

#include <X11/Xmd.h>
#include <X11/extensions/dpms.h>

namespace zelvato::x11 {

DisplayPower::DisplayPower(Display* display) : display_(display) {
    int event_base = 0;
    int error_base = 0;
    available_ = DPMSQueryExtension(display_, &event_base, &error_base) && DPMSCapable(display_);
}

bool DisplayPower::MonitorOn() const {
    if (!available_) return true;
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    if (!DPMSInfo(display_, &level, &enabled)) return true;
    return !enabled || level == DPMSModeOn;
}

}  // namespace zelvato::x11
