// Picture files made on the spot for the decoder tests, the fuzzers' seed
// corpus and the load benchmarks: a bitmap writer that can produce every
// header and pixel layout, a JPEG encoder over libjpeg, and pictures to feed
// them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "toolkit/pixmap.h"

namespace zelvato::testing {

using Bytes = std::vector<std::uint8_t>;

// Compression codes of a bitmap's info header.
enum BmpCompression : std::uint32_t {
    kBiRgb = 0,
    kBiRle8 = 1,
    kBiRle4 = 2,
    kBiBitFields = 3,
    kBiAlphaBitFields = 6,
};

// The fields of a bitmap file as written, with no checks, so tests can also
// write files that lie.
struct BmpFile {
    std::uint32_t header_size = 40;  // 12, 40, 52, 56, 108, 124
    std::int32_t width = 1;
    std::int32_t height = 1;  // negative: rows stored top-down
    std::uint16_t planes = 1;
    std::uint16_t bpp = 24;
    std::uint32_t compression = kBiRgb;
    std::uint32_t colours_used = 0;
    std::vector<Pixel> palette;
    // Written inside the header from 52 bytes on, after a 40-byte header.
    std::vector<std::uint32_t> masks;
    Bytes pixels;
    std::optional<std::uint32_t> image_size;     // default: pixels.size()
    std::optional<std::uint32_t> pixel_offset;   // default: right after the palette
};

Bytes WriteBmp(const BmpFile& file);

// Where a file written by WriteBmp has its fields, for tests that patch them.
inline constexpr std::size_t kBmpPixelOffsetAt = 10;
inline constexpr std::size_t kBmpHeaderSizeAt = 14;

// Stores `image` as uncompressed rows of `bpp` bits, padded to 4 bytes,
// bottom-up unless top_down. Up to 8 bits each pixel is stored as the index of
// its colour in `palette`; at 16 and 32 bits its components are put into the
// red, green and blue masks (taking their top bits).
Bytes StoreRows(const Pixmap& image, int bpp, bool top_down, const std::vector<Pixel>& palette,
                const std::array<std::uint32_t, 3>& masks);

struct JpegOptions {
    enum class Colour { Rgb, Grayscale, Cmyk };
    Colour colour = Colour::Rgb;
    bool progressive = false;
    bool arithmetic = false;
    int quality = 95;
    // Progressive without successive approximation: per component one DC
    // scan, then one scan of all AC coefficients at full precision.
    bool full_precision_scans = false;
};

// Encodes `image` with libjpeg. For Cmyk the components written are
// (R, G, B, 255) in Adobe's inverted form, so the picture decodes as `image`.
Bytes EncodeJpeg(const Pixmap& image, const JpegOptions& options);

// Fills row y of a picture, top to bottom, one call per row.
using RowSource = std::function<void(int y, std::span<Pixel> row)>;

// The same for a picture given row by row, so that pictures too large to hold
// whole (16000 x 16000 is 1 GiB of pixels) can be written.
Bytes EncodeJpeg(int width, int height, const RowSource& rows, const JpegOptions& options);

// The fewest steps a stepped decode of `picture` takes to turn its rows out
// with a budget of `pixels`: a step's band is whole rows of at most `pixels`
// pixels, at least one row.
int Bands(const Pixmap& picture, std::size_t pixels);

// A picture with distinct flat areas, which survive JPEG compression closely.
Pixmap ColourBlocks(int width, int height);
void ColourBlocksRow(int width, int height, int y, std::span<Pixel> row);

// A made-up landscape photograph at any size, for what depends on a picture's
// content: a sky graded towards the horizon with a sun's glow, hills with an
// irregular skyline, buildings with sharp edges and rows of lit and dark
// windows, and sensor-like noise on every pixel (stronger on the textured
// ground). The shapes are laid out in proportion to the size; the noise and
// texture are per pixel, as in a camera's picture. Rows can be made one at a
// time, in any order.
class PhotoLike {
public:
    PhotoLike(int width, int height);
    void Row(int y, std::span<Pixel> row) const;
    Pixmap Whole() const;

private:
    int width_;
    int height_;
    int window_period_;                      // pixels between windows, both ways
    std::vector<float> skyline_;             // per column: the hills' top edge, in rows
    std::vector<int> building_top_;          // per column: a building's top row, or the height
    std::vector<std::uint8_t> facade_;       // per column: the building's grey
    std::vector<float> sun_dx2_;             // per column: squared distance to the sun's centre
};

}  // namespace zelvato::testing
