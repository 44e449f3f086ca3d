#include "tests/support/picture_fixtures.h"

#include <algorithm>
#include <bit>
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
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);  // the inputs are always valid: libjpeg's exit on error is fine here
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);

    using Colour = JpegOptions::Colour;
    const int components = options.colour == Colour::Grayscale ? 1 : options.colour == Colour::Cmyk ? 4 : 3;
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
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

    std::vector<JSAMPLE> row(static_cast<std::size_t>(image.width * components));
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < image.width; ++x) {
            const Pixel p = image.At(x, y);
            const std::uint8_t rgba[4] = {RedOf(p), GreenOf(p), BlueOf(p), 255};
            for (int c = 0; c < components; ++c) row[static_cast<std::size_t>(x * components + c)] = rgba[c];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

Pixmap ColourBlocks(int width, int height) {
    static constexpr Pixel kColours[] = {MakePixel(200, 30, 40), MakePixel(20, 180, 60), MakePixel(40, 60, 210),
                                         MakePixel(230, 220, 50)};
    Pixmap image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.At(x, y) = kColours[(x * 2 / width) + 2 * (y * 2 / height)];
    return image;
}

}  // namespace zelvato::testing
