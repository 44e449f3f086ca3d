#include "toolkit/painter.h"

#include <algorithm>
#include <cstddef>

namespace zelvato {

namespace {

std::size_t Index(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

std::uint8_t Mix(std::uint8_t under, std::uint8_t over, unsigned coverage) {
    return static_cast<std::uint8_t>((under * (255u - coverage) + over * coverage + 127u) / 255u);
}

}  // namespace

Painter::Painter(PixelView frame, const Rect& clip, int origin_x, int origin_y)
    : frame_(frame),
      clip_(Intersect(clip, Rect{0, 0, frame.width, frame.height})),
      origin_x_(origin_x),
      origin_y_(origin_y) {}

Painter Painter::Sub(const Rect& area) const {
    const Rect in_frame = ToFrame(area);
    return Painter(frame_, Intersect(clip_, in_frame), in_frame.left, in_frame.top);
}

Painter::Exposed Painter::Expose(const Rect& local) const {
    const Rect placed = ToFrame(local);
    const Rect r = Intersect(clip_, placed);
    if (r.Empty()) return {};
    const PixelView pixels(frame_.Row(r.top) + r.left, r.width, r.height, frame_.stride);
    return {pixels, Rect{r.left - placed.left, r.top - placed.top, r.width, r.height}};
}

void Painter::FillRect(const Rect& local, Pixel color) {
    const Rect r = Intersect(clip_, ToFrame(local));
    for (int y = r.top; y < r.Bottom(); ++y) {
        Pixel* row = frame_.Row(y) + r.left;
        std::fill(row, row + r.width, color);
    }
}

void Painter::DrawPicture(const ScaledPicture& picture, int x, int y) {
    if (picture.pixels == nullptr) return;
    const Pixmap& src = *picture.pixels;
    const Rect placed = ToFrame(Rect{x, y, src.width, src.height});
    const Rect r = Intersect(clip_, placed);
    const bool masked = picture.mask != nullptr && !picture.mask->empty();
    for (int fy = r.top; fy < r.Bottom(); ++fy) {
        const std::size_t src_at = Index(r.left - placed.left, fy - placed.top, src.width);
        Pixel* out = frame_.Row(fy) + r.left;
        const Pixel* in = &src.pixels[src_at];
        if (!masked) {
            std::copy(in, in + r.width, out);
            continue;
        }
        const std::uint8_t* keep = &(*picture.mask)[src_at];
        for (int i = 0; i < r.width; ++i) {
            if (keep[i] != 0) out[i] = in[i];
        }
    }
}

void Painter::DrawCoverage(const TextMask& mask, int x, int y, Pixel color) {
    const Rect placed = ToFrame(Rect{x, y, mask.width, mask.height});
    const Rect r = Intersect(clip_, placed);
    for (int fy = r.top; fy < r.Bottom(); ++fy) {
        const std::uint8_t* cov = &mask.coverage[Index(r.left - placed.left, fy - placed.top, mask.width)];
        Pixel* out = frame_.Row(fy) + r.left;
        for (int i = 0; i < r.width; ++i) {
            const unsigned c = cov[i];
            if (c == 0) continue;
            if (c == 255) {
                out[i] = color;
                continue;
            }
            const Pixel under = out[i];
            out[i] = MakePixel(Mix(RedOf(under), RedOf(color), c), Mix(GreenOf(under), GreenOf(color), c),
                               Mix(BlueOf(under), BlueOf(color), c));
        }
    }
}

}  // namespace zelvato
