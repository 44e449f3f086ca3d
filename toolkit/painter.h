// Drawing into the frame in a control's own coordinates: a painter carries the
// translation to the frame and the clip, so a control can never draw outside
// the rectangle being redrawn.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/font.h"
#include "toolkit/geometry.h"
#include "toolkit/pixmap.h"

namespace zelvato {

// A picture at the size it is drawn, with the pixels that stay undrawn.
struct ScaledPicture {
    const Pixmap* pixels = nullptr;
    // One byte per pixel, non-zero where the picture is drawn; empty when
    // every pixel is drawn.
    const std::vector<std::uint8_t>* mask = nullptr;
};

class Painter {
public:
    // `clip` is in frame coordinates; (origin_x, origin_y) is where the local
    // point (0, 0) lies in the frame.
    Painter(PixelView frame, const Rect& clip, int origin_x, int origin_y);

    // A painter for a part of this one: local coordinates start at `area`'s
    // top-left, and the clip shrinks to `area`.
    Painter Sub(const Rect& area) const;


    // What of the local rectangle `local` may be drawn: the frame's pixels
    // there, and where that part lies inside `local` (in its own coordinates).
    struct Exposed {
        PixelView pixels;
        Rect within;
    };
    Exposed Expose(const Rect& local) const;
    void FillRect(const Rect& local, Pixel color);
    void DrawPicture(const ScaledPicture& picture, int x, int y);
    // Blends `color` into the frame with the mask's coverage.
    void DrawCoverage(const TextMask& mask, int x, int y, Pixel color);

private:
    Rect ToFrame(const Rect& local) const {
        return Rect{local.left + origin_x_, local.top + origin_y_, local.width, local.height};
    }

    PixelView frame_;
    Rect clip_;
    int origin_x_;
    int origin_y_;
};

}  // namespace zelvato
