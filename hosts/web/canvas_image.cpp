#include "hosts/web/canvas_image.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>

namespace zelvato::web {

namespace {

EM_JS(void, PutRect, (const std::uint8_t* rgba, int width, int height, int x, int y, int w, int h),
      { Module.putRect(rgba, width, height, x, y, w, h); });

}  // namespace

CanvasImage::CanvasImage(int width, int height)
    : width_(width),
      height_(height),
      rgba_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255) {}

void CanvasImage::Present(const PixelView& frame, const std::vector<Rect>& rects) {
    const Rect whole{0, 0, std::min(width_, frame.width), std::min(height_, frame.height)};
    for (const Rect& r : rects) {
        const Rect area = Intersect(r, whole);
        if (area.Empty()) continue;
        for (int y = area.top; y < area.Bottom(); ++y) {
            const Pixel* src = frame.Row(y) + area.left;
            std::uint8_t* dst = rgba_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                                static_cast<std::size_t>(area.left)) * 4;
            for (int x = area.left; x < area.Right(); ++x, ++src, dst += 4) {
                dst[0] = RedOf(*src);
                dst[1] = GreenOf(*src);
                dst[2] = BlueOf(*src);
            }
        }
        PutRect(rgba_.data(), width_, height_, area.left, area.top, area.width, area.height);
    }
}

}  // namespace zelvato::web
