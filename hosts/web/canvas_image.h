// The pixels a page's canvas shows, held in the program's memory as the
// canvas wants them (RGBA bytes), and the changed rectangles put into the
// canvas through the page's script (Module.putRect: putImageData with a dirty
// rectangle), so a tick sends a few small rectangles, never the whole frame.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/geometry.h"
#include "toolkit/pixmap.h"

namespace zelvato::web {

class CanvasImage {
public:
    CanvasImage(int width, int height);

    // Converts `rects` of `frame` (the compositor's 0x00RRGGBB pixels, the
    // image's size) and puts them into the canvas.
    void Present(const PixelView& frame, const std::vector<Rect>& rects);

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;  // width * height * 4, opaque
};

}  // namespace zelvato::web
