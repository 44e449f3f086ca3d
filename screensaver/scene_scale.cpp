#include "screensaver/scene_scale.h"

#include "toolkit/rounding.h"

namespace zelvato {

SceneScale SceneScale::For(int screen_height, int pixels_per_inch) {
    SceneScale s;
    s.ScaleY = screen_height < 768 ? 10000 : RoundHalfEven(static_cast<double>(screen_height) / 768.0 * 10000.0);
    s.ScaleDpi = RoundHalfEven(static_cast<double>(pixels_per_inch) / 96.0 * 10000.0);
    return s;
}

int SceneScale::ScaleDesign(int n) const {
    return static_cast<int>(RoundHalfEven(static_cast<double>(n) * static_cast<double>(ScaleY) *
                                          static_cast<double>(ScaleDpi) / 100000000.0));
}

int SceneScale::ScaleByHeight(int v) const {
    return static_cast<int>(RoundHalfEven(static_cast<double>(v) * static_cast<double>(ScaleY) / 10000.0));
}

int SceneScale::OffsetFrom(int base, int design) const {
    const double sum = static_cast<double>(design) * static_cast<double>(ScaleY) * static_cast<double>(ScaleDpi) +
                       static_cast<double>(base) * 100000000.0;
    return static_cast<int>(RoundHalfEven(sum / 100000000.0));
}

int SceneScale::AboveFloor(int floor_top, int offset) const {
    const double diff = static_cast<double>(floor_top) * 10000.0 - static_cast<double>(offset) * static_cast<double>(ScaleY);
    return static_cast<int>(RoundHalfEven(diff / 10000.0));
}

}  // namespace zelvato
