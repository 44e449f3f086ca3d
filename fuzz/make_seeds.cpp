// Writes the fuzzers' seed corpus: small valid files of each kind the decoders
// accept, made by the same writers the unit tests use.
//   zelvato_fuzz_seeds <bmp-dir> <jpeg-dir>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/picture_fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace zelvato;
using namespace zelvato::testing;

void Save(const fs::path& dir, const std::string& name, const Bytes& bytes) {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<Pixel> Palette(int count) {
    std::vector<Pixel> palette;
    for (int i = 0; i < count; ++i) palette.push_back(MakePixel(static_cast<std::uint8_t>(i * 40), 0x80, 0xFF));
    return palette;
}

Bytes Uncompressed(std::uint32_t header, std::uint16_t bpp, bool top_down, std::uint32_t compression = kBiRgb,
                   std::vector<std::uint32_t> masks = {}) {
    const int colours = bpp == 1 ? 2 : 4;
    const auto palette = Palette(colours);
    Pixmap image(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) image.At(x, y) = palette[static_cast<std::size_t>((x + y) % colours)];
    BmpFile bmp;
    bmp.header_size = header;
    bmp.width = 5;
    bmp.height = top_down ? -3 : 3;
    bmp.bpp = bpp;
    bmp.compression = compression;
    bmp.masks = masks;
    if (bpp <= 8) {
        // A core header always carries the full palette.
        bmp.palette = Palette(header == 12 ? 1 << bpp : colours);
        if (header != 12) bmp.colours_used = static_cast<std::uint32_t>(colours);
    }
    std::array<std::uint32_t, 3> m = bpp == 16 ? std::array<std::uint32_t, 3>{0x7C00, 0x3E0, 0x1F}
                                               : std::array<std::uint32_t, 3>{0xFF0000, 0xFF00, 0xFF};
    if (!masks.empty()) m = {masks[0], masks[1], masks[2]};
    bmp.pixels = StoreRows(image, bpp, top_down, bmp.palette, m);
    return WriteBmp(bmp);
}

Bytes Rle(std::uint16_t bpp, Bytes stream) {
    BmpFile bmp;
    bmp.width = 4;
    bmp.height = 3;
    bmp.bpp = bpp;
    bmp.compression = bpp == 8 ? kBiRle8 : kBiRle4;
    bmp.palette = Palette(8);
    bmp.colours_used = 8;
    bmp.pixels = std::move(stream);
    return WriteBmp(bmp);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <bmp-dir> <jpeg-dir>\n", argv[0]);
        return 2;
    }
    const fs::path bmp_dir = argv[1], jpeg_dir = argv[2];
    fs::create_directories(bmp_dir);
    fs::create_directories(jpeg_dir);

    Save(bmp_dir, "core8.bmp", Uncompressed(12, 8, false));
    Save(bmp_dir, "core24.bmp", Uncompressed(12, 24, false));
    Save(bmp_dir, "info1.bmp", Uncompressed(40, 1, false));
    Save(bmp_dir, "info4-topdown.bmp", Uncompressed(40, 4, true));
    Save(bmp_dir, "info8.bmp", Uncompressed(40, 8, false));
    Save(bmp_dir, "info16.bmp", Uncompressed(40, 16, false));
    Save(bmp_dir, "info24.bmp", Uncompressed(40, 24, false));
    Save(bmp_dir, "info32-topdown.bmp", Uncompressed(40, 32, true));
    Save(bmp_dir, "info-bitfields565.bmp", Uncompressed(40, 16, false, kBiBitFields, {0xF800, 0x7E0, 0x1F}));
    Save(bmp_dir, "info-alphabitfields.bmp",
         Uncompressed(40, 32, false, kBiAlphaBitFields, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}));
    Save(bmp_dir, "v3-bitfields.bmp", Uncompressed(56, 16, true, kBiBitFields, {0x7C00, 0x3E0, 0x1F, 0x8000}));
    Save(bmp_dir, "v4-8.bmp", Uncompressed(108, 8, false));
    Save(bmp_dir, "v5-bitfields32.bmp", Uncompressed(124, 32, false, kBiBitFields, {0xFF0000, 0xFF00, 0xFF, 0}));
    Save(bmp_dir, "rle8.bmp", Rle(8, {4, 1, 0, 0, 0, 3, 2, 3, 1, 0, 1, 2, 0, 0, 0, 2, 1, 0, 2, 3, 0, 1}));
    Save(bmp_dir, "rle4.bmp", Rle(4, {4, 0x12, 0, 0, 0, 3, 0x34, 0x50, 1, 0x60, 0, 0, 0, 2, 1, 0, 2, 0x77, 0, 1}));

    const Pixmap image = ColourBlocks(24, 16);
    using Colour = JpegOptions::Colour;
    Save(jpeg_dir, "baseline.jpg", EncodeJpeg(image, {Colour::Rgb, false, false, 75}));
    Save(jpeg_dir, "progressive.jpg", EncodeJpeg(image, {Colour::Rgb, true, false, 75}));
    Save(jpeg_dir, "gray.jpg", EncodeJpeg(image, {Colour::Grayscale, false, false, 75}));
    Save(jpeg_dir, "gray-progressive.jpg", EncodeJpeg(image, {Colour::Grayscale, true, false, 75}));
    Save(jpeg_dir, "cmyk.jpg", EncodeJpeg(image, {Colour::Cmyk, false, false, 75}));
    Save(jpeg_dir, "arithmetic.jpg", EncodeJpeg(image, {Colour::Rgb, false, true, 75}));
    return 0;
}
