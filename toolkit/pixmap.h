// A plain 32-bit pixel buffer: the decoded form of every picture and the target
// the compositor draws into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelvato {

// Pixels are 0x00RRGGBB, rows top-down, no padding.
using Pixel = std::uint32_t;

constexpr Pixel MakePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (Pixel{r} << 16) | (Pixel{g} << 8) | Pixel{b};
}
constexpr std::uint8_t RedOf(Pixel p) { return static_cast<std::uint8_t>(p >> 16); }
constexpr std::uint8_t GreenOf(Pixel p) { return static_cast<std::uint8_t>(p >> 8); }
constexpr std::uint8_t BlueOf(Pixel p) { return static_cast<std::uint8_t>(p); }

struct Pixmap {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // width * height

    Pixmap() = default;
    Pixmap(int w, int h, Pixel fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
    Pixel& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

// Pixels that someone owns, drawn into in place: a Pixmap, or memory a host
// presents from (a DIB section, a shared-memory image). Rows are top-down,
// `stride` pixels apart.
struct PixelView {
    Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;

    PixelView() = default;
    PixelView(Pixel* p, int w, int h, int s) : pixels(p), width(w), height(h), stride(s) {}
    PixelView(Pixmap& map) : PixelView(map.pixels.data(), map.width, map.height, map.width) {}  // NOLINT: a view of it

    bool Empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
    Pixel* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
};

}  // namespace zelvato
