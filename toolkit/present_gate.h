// Whether what the compositor drew reaches the screen. While a host's window
// cannot be seen (the display is asleep, the window is covered), nothing is
// presented and the run goes on; the first present after it can be seen
// again is the whole frame, since what the screen showed before may be gone.
#pragma once

#include <vector>

#include "toolkit/geometry.h"

namespace zelvato {

class PresentGate {
public:
    void SetVisible(bool visible) {
        if (!visible) whole_frame_due_ = true;
        visible_ = visible;
    }
    bool Visible() const { return visible_; }

    // The rectangles to present now, of those the compositor redrew in a
    // frame of `frame` size.
    std::vector<Rect> ToPresent(std::vector<Rect> redrawn, const Rect& frame) {
        if (!visible_) return {};
        if (whole_frame_due_) {
            whole_frame_due_ = false;
            return {frame};
        }
        return redrawn;
    }

private:
    bool visible_ = true;
    bool whole_frame_due_ = false;
};

}  // namespace zelvato
