#include "tests/support/picture_fixtures.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace zelvato::testing {
namespace {

void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::uint32_t IntoMask(std::uint8_t component, std::uint32_t mask) {
    if (mask == 0) return 0;
    const int bits = std::popcount(mask);
    const std::uint32_t v = bits >= 8 ? std::uint32_t{component} << (bits - 8) : component >> (8 - bits);
    return (v << std::countr_zero(mask)) & mask;
}

}  // namespace

Bytes WriteBmp(const BmpFile& file) {
    Bytes dib;
    Put32(dib, file.header_size);
    if (file.header_size == 12) {
        Put16(dib, static_cast<std::uint32_t>(file.width) & 0xFFFF);
        Put16(dib, static_cast<std::uint32_t>(file.height) & 0xFFFF);
        Put16(dib, file.planes);
        Put16(dib, file.bpp);
    } else {
        Put32(dib, static_cast<std::uint32_t>(file.width));
        Put32(dib, static_cast<std::uint32_t>(file.height));
        Put16(dib, file.planes);
        Put16(dib, file.bpp);
        Put32(dib, file.compression);
        Put32(dib, file.image_size.value_or(static_cast<std::uint32_t>(file.pixels.size())));
        Put32(dib, 2835);  // 72 dpi
        Put32(dib, 2835);
        Put32(dib, file.colours_used);
        Put32(dib, 0);
        // Masks follow a 40-byte header and are part of every longer one.
        for (std::uint32_t m : file.masks) Put32(dib, m);
        const std::size_t header_end = std::max<std::size_t>(file.header_size, 40 + 4 * file.masks.size());
        dib.resize(header_end, 0);
    }
    for (Pixel p : file.palette) {
        dib.push_back(BlueOf(p));
        dib.push_back(GreenOf(p));
        dib.push_back(RedOf(p));
        if (file.header_size != 12) dib.push_back(0);
    }
    const std::uint32_t offset = file.pixel_offset.value_or(static_cast<std::uint32_t>(14 + dib.size()));
    Bytes out{'B', 'M'};
    Put32(out, static_cast<std::uint32_t>(14 + dib.size() + file.pixels.size()));
    Put32(out, 0);
    Put32(out, offset);
    out.insert(out.end(), dib.begin(), dib.end());
    out.insert(out.end(), file.pixels.begin(), file.pixels.end());
    return out;
}

Bytes StoreRows(const Pixmap& image, int bpp, bool top_down, const std::vector<Pixel>& palette,
                const std::array<std::uint32_t, 3>& masks) {
    const std::size_t stride = (static_cast<std::size_t>(image.width) * static_cast<std::size_t>(bpp) + 31) / 32 * 4;
    Bytes out(stride * static_cast<std::size_t>(image.height), 0);
    for (int row = 0; row < image.height; ++row) {
        const int y = top_down ? row : image.height - 1 - row;
        std::uint8_t* line = out.data() + stride * static_cast<std::size_t>(row);
        for (int x = 0; x < image.width; ++x) {
            const Pixel p = image.At(x, y);
            if (bpp <= 8) {
                const auto found = std::find(palette.begin(), palette.end(), p);
                if (found == palette.end()) throw std::logic_error("colour missing from the palette");
                const auto index = static_cast<std::uint32_t>(found - palette.begin());
                const int bit = x * bpp;
                line[bit / 8] = static_cast<std::uint8_t>(line[bit / 8] | index << (8 - bpp - bit % 8));
            } else if (bpp == 24) {
                line[x * 3] = BlueOf(p);
                line[x * 3 + 1] = GreenOf(p);
                line[x * 3 + 2] = RedOf(p);
            } else {
                const std::uint32_t v = IntoMask(RedOf(p), masks[0]) | IntoMask(GreenOf(p), masks[1]) |
                                        IntoMask(BlueOf(p), masks[2]);
                for (int i = 0; i < bpp / 8; ++i) line[x * (bpp / 8) + i] = static_cast<std::uint8_t>(v >> (8 * i));
            }
        }
    }
    return out;
}

Bytes EncodeJpeg(const Pixmap& image, const JpegOptions& options) {
    const auto width = static_cast<std::size_t>(image.width);
    return EncodeJpeg(image.width, image.height,
                      [&](int y, std::span<Pixel> row) {
                          std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(width * static_cast<std::size_t>(y)),
                                      width, row.begin());
                      },
                      options);
}

Bytes EncodeJpeg(int width, int height, const RowSource& rows, const JpegOptions& options) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);  // the inputs are always valid: libjpeg's exit on error is fine here
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);

    using Colour = JpegOptions::Colour;
    const int components = options.colour == Colour::Grayscale ? 1 : options.colour == Colour::Cmyk ? 4 : 3;
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = options.colour == Colour::Grayscale ? JCS_GRAYSCALE
                           : options.colour == Colour::Cmyk    ? JCS_CMYK
                                                               : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.progressive) jpeg_simple_progression(&cinfo);
    std::vector<jpeg_scan_info> scans;
    if (options.progressive && options.full_precision_scans) {
        for (int c = 0; c < components; ++c) scans.push_back({1, {c, 0, 0, 0}, 0, 0, 0, 0});
        for (int c = 0; c < components; ++c) scans.push_back({1, {c, 0, 0, 0}, 1, 63, 0, 0});
        cinfo.scan_info = scans.data();
        cinfo.num_scans = static_cast<int>(scans.size());
    }
    cinfo.arith_code = options.arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&cinfo, TRUE);

    std::vector<Pixel> pixels(static_cast<std::size_t>(width));
    std::vector<Pixel> previous;
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(components));
    while (cinfo.next_scanline < cinfo.image_height) {
        rows(static_cast<int>(cinfo.next_scanline), pixels);
        // Large test pictures are mostly flat: a row like the one before
        // needs no conversion, which keeps them quick to write even in
        // unoptimised builds.
        if (pixels == previous) {
            JSAMPROW scanline[1] = {row.data()};
            jpeg_write_scanlines(&cinfo, scanline, 1);
            continue;
        }
        previous = pixels;
        JSAMPLE* out = row.data();
        for (const Pixel p : pixels) {
            const std::uint8_t rgba[4] = {RedOf(p), GreenOf(p), BlueOf(p), 255};
            for (int c = 0; c < components; ++c) *out++ = rgba[c];
        }
        JSAMPROW scanline[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, scanline, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

void ColourBlocksRow(int width, int height, int y, std::span<Pixel> row) {
    static constexpr Pixel kColours[] = {MakePixel(200, 30, 40), MakePixel(20, 180, 60), MakePixel(40, 60, 210),
                                         MakePixel(230, 220, 50)};
    const Pixel* half = kColours + 2 * (static_cast<std::int64_t>(y) * 2 / height);
    const auto left = static_cast<std::size_t>((width + 1) / 2);  // x * 2 / width is 0 below this
    std::fill(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(left), half[0]);
    std::fill(row.begin() + static_cast<std::ptrdiff_t>(left), row.end(), half[1]);
}

int Bands(const Pixmap& picture, std::size_t pixels) {
    const std::size_t rows = std::max<std::size_t>(1, pixels / static_cast<std::size_t>(picture.width));
    return static_cast<int>((static_cast<std::size_t>(picture.height) + rows - 1) / rows);
}

Pixmap ColourBlocks(int width, int height) {
    Pixmap image(width, height);
    for (int y = 0; y < height; ++y)
        ColourBlocksRow(width, height, y,
                        std::span<Pixel>(image.pixels).subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                                                               static_cast<std::size_t>(width)));
    return image;
}

namespace {

// Fixed pseudo-random bits for each pixel and seed.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// `bits` bits of h from bit `at`, as a value in [0, 1).
float Part(std::uint32_t h, int at, int bits) {
    return static_cast<float>((h >> at) & ((1u << bits) - 1)) / static_cast<float>(1u << bits);
}

std::uint8_t Clamp(float v) { return static_cast<std::uint8_t>(v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v + 0.5f); }

}  // namespace

PhotoLike::PhotoLike(int width, int height)
    : width_(width), height_(height), window_period_(std::max(4, std::min(width, height) / 90)) {
    constexpr float kTau = 6.2831853f;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // Buildings: left and right edge as parts of the width, top as a part of
    // the height.
    static constexpr struct {
        float left, right, top;
        std::uint8_t grey;
    } kBuildings[] = {{0.08f, 0.17f, 0.38f, 120}, {0.20f, 0.26f, 0.30f, 150}, {0.27f, 0.36f, 0.45f, 95},
                      {0.58f, 0.64f, 0.25f, 170}, {0.66f, 0.78f, 0.41f, 110}, {0.83f, 0.88f, 0.34f, 140}};
    skyline_.resize(static_cast<std::size_t>(width));
    building_top_.assign(static_cast<std::size_t>(width), height);
    facade_.assign(static_cast<std::size_t>(width), 0);
    sun_dx2_.resize(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / w;
        const auto i = static_cast<std::size_t>(x);
        skyline_[i] = h * (0.58f + 0.05f * std::sin(kTau * 1.3f * u) + 0.025f * std::sin(kTau * (4.7f * u + 0.3f)) +
                           0.01f * std::sin(kTau * (17.0f * u + 0.7f)));
        for (const auto& b : kBuildings) {
            if (u >= b.left && u < b.right) {
                building_top_[i] = static_cast<int>(b.top * h);
                facade_[i] = b.grey;
            }
        }
        const float dx = (u - 0.72f) * w / h;
        sun_dx2_[i] = dx * dx;
    }
}

void PhotoLike::Row(int y, std::span<Pixel> row) const {
    const auto h = static_cast<float>(height_);
    const float v = (static_cast<float>(y) + 0.5f) / h;
    const float dy = v - 0.22f;
    // The sky from deep blue at the top to a warm haze at the horizon.
    const float t = std::min(1.0f, v / 0.6f);
    const float sky[3] = {40 + 200 * t * t, 70 + 120 * t, 150 - 10 * t};
    const int window_row = y / window_period_;
    const bool in_window_row = y % window_period_ >= window_period_ / 3;
    for (int x = 0; x < width_; ++x) {
        const auto i = static_cast<std::size_t>(x);
        const std::uint32_t bits = Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 1);
        const float noise = Part(bits, 0, 12) + Part(bits, 12, 12) - 1.0f;  // -1..1, peaked at 0
        float r, g, b;
        if (y >= building_top_[i] && y < static_cast<int>(skyline_[i] + 0.08f * h)) {
            const float grey = facade_[i];
            r = g = b = grey;
            b += 10;
            if (in_window_row && x % window_period_ >= window_period_ / 3) {
                const bool lit = Part(Hash(static_cast<std::uint32_t>(x / window_period_),
                                           static_cast<std::uint32_t>(window_row), 3),
                                      0, 8) < 0.4f;
                r = lit ? 250.0f : 30.0f;
                g = lit ? 215.0f : 40.0f;
                b = lit ? 140.0f : 60.0f;
            }
            r += 4 * noise;
            g += 4 * noise;
            b += 4 * noise;
        } else if (static_cast<float>(y) >= skyline_[i]) {
            // Ground: green-brown, darker towards the bottom, with grass-like
            // texture in specks of 2 x 2 pixels.
            const float depth = (static_cast<float>(y) - skyline_[i]) / h;
            const std::uint32_t speck = Hash(static_cast<std::uint32_t>(x / 2), static_cast<std::uint32_t>(y / 2), 4);
            const float texture = 22 * (Part(speck, 0, 8) - 0.5f) + 6 * noise;
            r = 90 - 60 * depth + texture;
            g = 120 - 50 * depth + texture;
            b = 50 - 30 * depth + 0.5f * texture;
        } else {
            const float glow = 120.0f / (1.0f + 400.0f * (sun_dx2_[i] + dy * dy));
            r = sky[0] + glow;
            g = sky[1] + glow * 0.8f;
            b = sky[2] + glow * 0.4f;
            r += 3 * noise;
            g += 3 * noise;
            b += 3 * noise;
        }
        row[i] = MakePixel(Clamp(r), Clamp(g), Clamp(b));
    }
}

Pixmap PhotoLike::Whole() const {
    Pixmap image(width_, height_);
    for (int y = 0; y < height_; ++y)
        Row(y, std::span<Pixel>(image.pixels).subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
                                                      static_cast<std::size_t>(width_)));
    return image;
}

}  // namespace zelvato::testing
