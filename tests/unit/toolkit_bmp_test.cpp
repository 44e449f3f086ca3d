// The bitmap decoder against files written by the test: every header and
// pixel layout it accepts, and the damaged and lying files it must refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/picture_fixtures.h"
#include "toolkit/bmp_decoder.h"

namespace zelvato {
namespace {

using testing::BmpFile;
using testing::Bytes;

constexpr const char* kInvalid = "ビットマップイメージが不正です";

// Colours whose components are 0 or 255 survive any mask width exactly.
const std::vector<Pixel> kPure = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF};

std::vector<Pixel> Palette(int count) {
    std::vector<Pixel> palette;
    for (int i = 0; i < count; ++i)
        palette.push_back(MakePixel(static_cast<std::uint8_t>(i * 5), static_cast<std::uint8_t>(255 - i),
                                    static_cast<std::uint8_t>(i * 37)));
    return palette;
}

// 5 x 3: an odd width, so rows of every depth need padding.
Pixmap Reference(const std::vector<Pixel>& colours) {
    Pixmap image(5, 3);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.At(x, y) = colours[static_cast<std::size_t>(x * 7 + y * 3) % colours.size()];
    return image;
}

void ExpectSame(const Pixmap& expected, const Pixmap& actual) {
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            EXPECT_EQ(expected.At(x, y), actual.At(x, y)) << "at " << x << "," << y;
}

std::string ErrorOf(const Bytes& file, std::uint64_t max_pixels = kMaxPicturePixels) {
    try {
        DecodeBmp(file, max_pixels);
    } catch (const PictureError& e) {
        return e.what();
    }
    return "(decoded)";
}

struct Layout {
    const char* name;
    std::uint32_t header_size;
    std::uint16_t bpp;
    std::uint32_t compression;
    bool top_down;
    std::vector<std::uint32_t> masks;  // as written; empty for the default layout
};

const std::vector<Layout> kLayouts = {
    {"core 1 bit", 12, 1, testing::kBiRgb, false, {}},
    {"core 4 bits", 12, 4, testing::kBiRgb, false, {}},
    {"core 8 bits", 12, 8, testing::kBiRgb, false, {}},
    {"core 24 bits", 12, 24, testing::kBiRgb, false, {}},
    {"info 1 bit", 40, 1, testing::kBiRgb, false, {}},
    {"info 1 bit top-down", 40, 1, testing::kBiRgb, true, {}},
    {"info 4 bits", 40, 4, testing::kBiRgb, false, {}},
    {"info 4 bits top-down", 40, 4, testing::kBiRgb, true, {}},
    {"info 8 bits", 40, 8, testing::kBiRgb, false, {}},
    {"info 8 bits top-down", 40, 8, testing::kBiRgb, true, {}},
    {"info 16 bits 5-5-5", 40, 16, testing::kBiRgb, false, {}},
    {"info 16 bits top-down", 40, 16, testing::kBiRgb, true, {}},
    {"info 24 bits", 40, 24, testing::kBiRgb, false, {}},
    {"info 24 bits top-down", 40, 24, testing::kBiRgb, true, {}},
    {"info 32 bits", 40, 32, testing::kBiRgb, false, {}},
    {"info 32 bits top-down", 40, 32, testing::kBiRgb, true, {}},
    {"info bit fields 5-6-5", 40, 16, testing::kBiBitFields, false, {0xF800, 0x07E0, 0x001F}},
    {"info bit fields 32 BGR order", 40, 32, testing::kBiBitFields, true, {0x0000FF, 0x00FF00, 0xFF0000}},
    {"info bit fields 10-10-10", 40, 32, testing::kBiBitFields, false, {0x3FF00000, 0x000FFC00, 0x000003FF}},
    {"info alpha bit fields", 40, 32, testing::kBiAlphaBitFields, false, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
    {"V2 bit fields 4-4-4", 52, 16, testing::kBiBitFields, false, {0x0F00, 0x00F0, 0x000F}},
    {"V3 bit fields 1-5-5-5", 56, 16, testing::kBiBitFields, true, {0x7C00, 0x03E0, 0x001F, 0x8000}},
    {"V4 8 bits", 108, 8, testing::kBiRgb, false, {}},
    {"V4 bit fields no green", 108, 16, testing::kBiBitFields, false, {0xF800, 0, 0x001F, 0}},
    {"V5 24 bits top-down", 124, 24, testing::kBiRgb, true, {}},
    {"V5 bit fields 32", 124, 32, testing::kBiBitFields, false, {0xFF000000, 0x00FF0000, 0x0000FF00, 0xFF}},
};

// The file of a layout holding `image`, and the picture it must decode to.
struct Case {
    Bytes file;
    Pixmap expected;
};

Case MakeCase(const Layout& layout) {
    BmpFile bmp;
    bmp.header_size = layout.header_size;
    bmp.bpp = layout.bpp;
    bmp.compression = layout.compression;
    bmp.masks = layout.masks;
    std::vector<Pixel> colours;
    std::array<std::uint32_t, 3> masks{};
    if (layout.bpp <= 8) {
        // 8 bits get 200 entries, so the picture uses indices far from 0.
        bmp.palette = Palette(layout.bpp == 8 ? 200 : 1 << layout.bpp);
        bmp.colours_used = layout.bpp == 8 && layout.header_size != 12 ? 200 : 0;
        colours = bmp.palette;
        if (layout.header_size == 12 && layout.bpp == 8) bmp.palette = Palette(256);
    } else {
        if (!layout.masks.empty()) {
            masks = {layout.masks[0], layout.masks[1], layout.masks[2]};
        } else if (layout.bpp == 16) {
            masks = {0x7C00, 0x03E0, 0x001F};
        } else {
            masks = {0xFF0000, 0x00FF00, 0x0000FF};
        }
        colours = layout.bpp == 24 || (layout.bpp == 32 && layout.masks.empty()) ? Palette(11) : kPure;
    }
    Pixmap image = Reference(colours);
    if (layout.masks.size() == 4 && layout.masks[1] == 0) {  // no green channel: green reads as 0
        for (Pixel& p : image.pixels) p &= 0xFF00FF;
    }
    bmp.width = image.width;
    bmp.height = layout.top_down ? -image.height : image.height;
    bmp.pixels = testing::StoreRows(image, layout.bpp, layout.top_down, bmp.palette, masks);
    return {testing::WriteBmp(bmp), image};
}

TEST(BmpDecoder, DecodesEveryLayout) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const Case c = MakeCase(layout);
        const Picture picture = DecodeBmp(c.file);
        EXPECT_EQ(picture.format, PictureFormat::Bitmap);
        EXPECT_EQ(picture.bits_per_pixel, layout.bpp);
        ExpectSame(c.expected, picture.pixels);
    }
}

TEST(BmpDecoder, FailsAtEveryTruncationAndToleratesOnlyAMissingLastPadding) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const Case c = MakeCase(layout);
        const std::size_t stride = (5u * layout.bpp + 31) / 32 * 4;
        const std::size_t padding = stride - (5u * layout.bpp + 7) / 8;
        for (std::size_t size = 0; size < c.file.size() - padding; ++size)
            ASSERT_EQ(ErrorOf(Bytes(c.file.begin(), c.file.begin() + static_cast<std::ptrdiff_t>(size))), kInvalid)
                << "size " << size;
        for (std::size_t size = c.file.size() - padding; size <= c.file.size(); ++size)
            ExpectSame(c.expected,
                       DecodeBmp(Bytes(c.file.begin(), c.file.begin() + static_cast<std::ptrdiff_t>(size))).pixels);
    }
}

// Run-length files: streams written by hand, with what they must show.
struct RleCase {
    const char* name;
    std::uint16_t bpp;
    int width, height;
    Bytes stream;
    std::vector<std::vector<int>> rows;  // palette indices, top row first
};

const std::vector<RleCase> kRleCases = {
    {"RLE8 runs, literal, delta, end of line",
     8, 4, 3,
     {4, 1, 0, 0,                         // bottom row: four of 1
      0, 3, 2, 3, 1, 0, 1, 2, 0, 0,       // literal 2 3 1 (padded), then one 2
      0, 2, 1, 0, 2, 3, 0, 1},            // skip one, two of 3, end
     {{0, 3, 3, 0}, {2, 3, 1, 2}, {1, 1, 1, 1}}},
    {"RLE8 delta up a row and early end", 8, 3, 3, {0, 2, 1, 1, 1, 5, 0, 1},
     {{0, 0, 0}, {0, 5, 0}, {0, 0, 0}}},
    {"RLE8 end of line after the last row", 8, 2, 1, {2, 4, 0, 0, 0, 1}, {{4, 4}}},
    {"RLE4 alternating run and odd literal",
     4, 4, 2,
     {4, 0x12, 0, 0,                       // 1 2 1 2
      0, 3, 0x34, 0x50, 1, 0x60, 0, 1},    // literal 3 4 5, then one 6
     {{3, 4, 5, 6}, {1, 2, 1, 2}}},
    {"RLE4 literal padded to a word", 4, 6, 1, {0, 6, 0x12, 0x34, 0x56, 0, 0, 1},
     {{1, 2, 3, 4, 5, 6}}},
};

Bytes RleFile(std::uint16_t bpp, int width, int height, const Bytes& stream, int colours = 8,
              std::uint32_t image_size = 0) {
    BmpFile bmp;
    bmp.bpp = bpp;
    bmp.compression = bpp == 8 ? testing::kBiRle8 : testing::kBiRle4;
    bmp.width = width;
    bmp.height = height;
    bmp.palette = Palette(colours);
    bmp.colours_used = static_cast<std::uint32_t>(colours);
    bmp.pixels = stream;
    bmp.image_size = image_size;
    return testing::WriteBmp(bmp);
}

TEST(BmpDecoder, DecodesRunLengthStreams) {
    const auto palette = Palette(8);
    for (const RleCase& c : kRleCases) {
        SCOPED_TRACE(c.name);
        Pixmap expected(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                expected.At(x, y) = palette[static_cast<std::size_t>(c.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])];
        const Picture picture = DecodeBmp(RleFile(c.bpp, c.width, c.height, c.stream));
        EXPECT_EQ(picture.bits_per_pixel, c.bpp);
        ExpectSame(expected, picture.pixels);
        for (std::size_t size = 0; size < c.stream.size(); ++size)
            ASSERT_EQ(ErrorOf(RleFile(c.bpp, c.width, c.height, Bytes(c.stream.begin(), c.stream.begin() + static_cast<std::ptrdiff_t>(size)))),
                      kInvalid)
                << "stream cut to " << size;
    }
}

void Patch16(Bytes& file, std::size_t at, std::uint32_t v) {
    file[at] = static_cast<std::uint8_t>(v);
    file[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Patch32(Bytes& file, std::size_t at, std::uint32_t v) {
    Patch16(file, at, v & 0xFFFF);
    Patch16(file, at + 2, v >> 16);
}

// A valid 2 x 2, 8-bit file with a two-colour palette, patched per case.
Bytes Small8Bit(std::uint8_t pixel = 1) {
    BmpFile bmp;
    bmp.width = 2;
    bmp.height = 2;
    bmp.bpp = 8;
    bmp.palette = Palette(2);
    bmp.colours_used = 2;
    bmp.pixels = {pixel, 0, 0, 0, 1, 0, 0, 0};
    return testing::WriteBmp(bmp);
}

Bytes With(Bytes file, std::size_t at, std::uint32_t value, int bytes = 4) {
    if (bytes == 2)
        Patch16(file, at, value);
    else
        Patch32(file, at, value);
    return file;
}

Bytes BitFields(std::uint16_t bpp, std::vector<std::uint32_t> masks) {
    BmpFile bmp;
    bmp.bpp = bpp;
    bmp.compression = testing::kBiBitFields;
    bmp.masks = std::move(masks);
    bmp.pixels = Bytes(4, 0);
    return testing::WriteBmp(bmp);
}

struct BadCase {
    const char* name;
    Bytes file;
};

std::vector<BadCase> BadCases() {
    const Bytes ok = Small8Bit();
    BmpFile core;
    core.header_size = 12;
    core.bpp = 16;
    core.pixels = Bytes(4, 0);
    BmpFile top_down_rle;
    top_down_rle.bpp = 8;
    top_down_rle.compression = testing::kBiRle8;
    top_down_rle.height = -1;
    top_down_rle.palette = Palette(2);
    top_down_rle.pixels = {1, 1, 0, 1};
    BmpFile huge;
    huge.bpp = 1;
    huge.width = 100000;
    huge.height = 100000;
    huge.palette = Palette(2);
    huge.pixels = Bytes(16, 0);
    return {
        {"empty", {}},
        {"not BM", With(ok, 0, 'B' | 'A' << 8, 2)},
        {"header size 0", With(ok, 14, 0)},
        {"header size 41", With(ok, 14, 41)},
        {"OS/2 2.x header", With(ok, 14, 64)},
        {"header size past the file", With(ok, 14, 124)},
        {"header size 4 GiB", With(ok, 14, 0xFFFFFFFF)},
        {"pixel offset past the file", With(ok, 10, static_cast<std::uint32_t>(ok.size()) + 1)},
        {"pixel offset inside the header", With(ok, 10, 20)},
        {"2 planes", With(ok, 26, 2, 2)},
        {"0 planes", With(ok, 26, 0, 2)},
        {"width 0", With(ok, 18, 0)},
        {"negative width", With(ok, 18, static_cast<std::uint32_t>(-2))},
        {"height 0", With(ok, 22, 0)},
        {"most negative height", With(ok, 22, 0x80000000)},
        {"0 bits per pixel", With(ok, 28, 0, 2)},
        {"2 bits per pixel", With(ok, 28, 2, 2)},
        {"64 bits per pixel", With(ok, 28, 64, 2)},
        {"core header with 16 bits", testing::WriteBmp(core)},
        {"embedded JPEG", With(ok, 30, 4)},
        {"embedded PNG", With(ok, 30, 5)},
        {"unknown compression", With(ok, 30, 0xFFFFFFFF)},
        {"RLE4 at 8 bits", With(ok, 30, testing::kBiRle4)},
        {"bit fields at 8 bits", With(ok, 30, testing::kBiBitFields)},
        {"bit fields at 24 bits", BitFields(24, {0xFF0000, 0xFF00, 0xFF})},
        {"overlapping masks", BitFields(32, {0xFF0000, 0x01FF00, 0xFF})},
        {"scattered mask", BitFields(32, {0xF0F000, 0xF00, 0xFF})},
        {"16-bit mask beyond 16 bits", BitFields(16, {0x1F0000, 0x7E0, 0x1F})},
        {"more colours than the file holds", With(ok, 46, 200)},
        {"palette index past the palette", Small8Bit(2)},
        {"4-bit index past a 3-colour palette",
         [] {
             BmpFile bmp;
             bmp.bpp = 4;
             bmp.palette = Palette(3);
             bmp.colours_used = 3;
             bmp.pixels = {0x30, 0, 0, 0};
             return testing::WriteBmp(bmp);
         }()},
        {"top-down RLE", testing::WriteBmp(top_down_rle)},
        {"RLE image size past the file", RleFile(8, 1, 1, {1, 1, 0, 1}, 2, 5)},
        {"RLE8 run past the row", RleFile(8, 4, 1, {5, 1, 0, 1})},
        {"RLE4 run past the row", RleFile(4, 4, 1, {5, 0x11, 0, 1})},
        {"RLE literal past the row", RleFile(8, 4, 1, {0, 5, 1, 1, 1, 1, 1, 0, 0, 1})},
        {"RLE run after the last row", RleFile(8, 2, 1, {2, 1, 0, 0, 1, 1, 0, 1})},
        {"RLE end of line beyond the last row", RleFile(8, 2, 1, {0, 0, 0, 0, 0, 1})},
        {"RLE delta past the right edge", RleFile(8, 4, 1, {0, 2, 5, 0, 0, 1})},
        {"RLE delta past the top", RleFile(8, 4, 1, {0, 2, 0, 2, 0, 1})},
        {"RLE run index past the palette", RleFile(8, 2, 1, {2, 7, 0, 1}, 7)},
        {"RLE literal index past the palette", RleFile(4, 4, 1, {0, 4, 0x12, 0x37, 0, 1}, 7)},
        {"RLE without end of bitmap", RleFile(8, 2, 1, {2, 1, 0, 0})},
        {"100000 x 100000 at 1 bit", testing::WriteBmp(huge)},
        {"9000 x 9000 RLE", RleFile(8, 9000, 9000, {0, 1})},
        {"4000 x 4000 without its pixels", With(With(ok, 18, 4000), 22, 4000)},
    };
}

TEST(BmpDecoder, RefusesInvalidFilesWithTheBitmapText) {
    for (const BadCase& c : BadCases()) {
        EXPECT_EQ(ErrorOf(c.file), kInvalid) << c.name;
    }
}

TEST(BmpDecoder, RefusesMorePixelsThanTheGivenLimit) {
    const Bytes file = MakeCase(kLayouts[0]).file;  // 5 x 3
    EXPECT_EQ(ErrorOf(file, 14), kInvalid);
    EXPECT_EQ(DecodeBmp(file, 15).pixels.width, 5);
}

TEST(BmpDecoder, ReadsOnlyTheColoursADepthCanAddress) {
    // Writers that put 256 into "colours used" of a 4-bit file: the extra
    // entries are never read, so a file without them is still whole.
    BmpFile bmp;
    bmp.bpp = 4;
    bmp.palette = Palette(16);
    bmp.colours_used = 256;
    bmp.pixels = {0xF0, 0, 0, 0};
    const Picture picture = DecodeBmp(testing::WriteBmp(bmp));
    EXPECT_EQ(picture.pixels.At(0, 0), Palette(16)[15]);
}

TEST(BmpDecoder, AnRlePictureLeavesSkippedPixelsInTheFirstPaletteColour) {
    const Picture picture = DecodeBmp(RleFile(8, 3, 1, {0, 2, 2, 0, 1, 3, 0, 1}));
    const auto palette = Palette(8);
    EXPECT_EQ(picture.pixels.At(0, 0), palette[0]);
    EXPECT_EQ(picture.pixels.At(1, 0), palette[0]);
    EXPECT_EQ(picture.pixels.At(2, 0), palette[3]);
}

}  // namespace
}  // namespace zelvato
