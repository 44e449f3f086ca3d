// The scene's two scale factors (integers times 10000) and the two ways a
// length is grown with them. All arithmetic in double, rounded ties to even.
#pragma once

#include <cstdint>

namespace zelvato {

struct SceneScale {
    std::int64_t ScaleY = 10000;    // screen height / 768, never below 1
    std::int64_t ScaleDpi = 10000;  // pixels per inch / 96

    static SceneScale For(int screen_height, int pixels_per_inch);

    // A length of n design pixels, grown with the screen height and the density.
    int ScaleDesign(int n) const;
    // A length grown with the screen height alone.
    int ScaleByHeight(int v) const;
    // Round((design * ScaleY * ScaleDpi + base * 1e8) / 1e8): a design offset
    // added to a screen position, the sum rounded as one.
    int OffsetFrom(int base, int design) const;
    // Round((floor_top * 10000 - offset * ScaleY) / 10000): an offset above a
    // floor line, scaled by the height alone, the difference rounded as one.
    int AboveFloor(int floor_top, int offset) const;
};

}  // namespace zelvato
