#include "toolkit/bmp_decoder.h"

#include <bit>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace zelvato {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kMasksAt = kFileHeaderSize + 40;  // right after the info header's fields

enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kAlphaBitFields = 6,
};

[[noreturn]] void Invalid() { throw PictureError("ビットマップイメージが不正です"); }

// Every read of the file goes through here, so no field is used before its
// bytes are known to exist.
class Bytes {
public:
    explicit Bytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Size() const { return bytes_.size(); }
    std::span<const std::uint8_t> Sub(std::size_t at, std::size_t count) const {
        if (at > bytes_.size() || count > bytes_.size() - at) Invalid();
        return bytes_.subspan(at, count);
    }
    std::uint8_t U8(std::size_t at) const { return Sub(at, 1)[0]; }
    std::uint16_t U16(std::size_t at) const {
        const auto b = Sub(at, 2);
        return static_cast<std::uint16_t>(b[0] | b[1] << 8);
    }
    std::uint32_t U32(std::size_t at) const {
        const auto b = Sub(at, 4);
        return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
               std::uint32_t{b[3]} << 24;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

// One colour channel of a bit-field pixel, widened to 8 bits.
class Channel {
public:
    Channel() = default;
    explicit Channel(std::uint32_t mask) : mask_(mask) {
        if (mask == 0) return;  // the channel is absent and reads as 0
        shift_ = std::countr_zero(mask);
        const std::uint32_t field = mask >> shift_;
        if ((field & (field + 1)) != 0) Invalid();  // Windows accepts only contiguous masks
        bits_ = std::popcount(mask);
        max_ = field;
    }
    std::uint32_t Mask() const { return mask_; }
    std::uint8_t Of(std::uint32_t value) const {
        if (bits_ == 0) return 0;
        const std::uint32_t v = (value & mask_) >> shift_;
        if (bits_ >= 8) return static_cast<std::uint8_t>(v >> (bits_ - 8));
        return static_cast<std::uint8_t>((v * 255 + max_ / 2) / max_);
    }

private:
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    int bits_ = 0;
    std::uint32_t max_ = 0;
};

struct Layout {
    int width = 0;
    int height = 0;
    bool top_down = false;
    int bpp = 0;
    std::uint32_t compression = kRgb;
    std::vector<Pixel> palette;
    Channel red, green, blue;
    std::span<const std::uint8_t> pixels;  // from the pixel offset to the end of the image data
};

bool IsOneOf(int value, std::initializer_list<int> allowed) {
    for (int a : allowed)
        if (value == a) return true;
    return false;
}

// Without bit fields, 16 bits are 5-5-5 and 32 bits are 8-8-8 with a spare byte.
void ReadMasks(const Bytes& file, Layout& layout) {
    std::uint32_t r = 0x7C00, g = 0x03E0, b = 0x001F;
    if (layout.compression == kBitFields || layout.compression == kAlphaBitFields) {
        r = file.U32(kMasksAt);
        g = file.U32(kMasksAt + 4);
        b = file.U32(kMasksAt + 8);
    } else if (layout.bpp == 32) {
        r = 0xFF0000, g = 0x00FF00, b = 0x0000FF;
    }
    if ((r & g) || (r & b) || (g & b)) Invalid();
    if (layout.bpp == 16 && ((r | g | b) >> 16) != 0) Invalid();
    layout.red = Channel(r);
    layout.green = Channel(g);
    layout.blue = Channel(b);
}

void ReadPalette(const Bytes& file, std::size_t at, std::uint32_t colours_used, std::size_t entry_size,
                 Layout& layout) {
    const std::uint32_t full = std::uint32_t{1} << layout.bpp;
    // More entries than the depth can address would never be used: read only
    // those that can be, as Windows does.
    const std::uint32_t count = colours_used == 0 || colours_used > full ? full : colours_used;
    const auto table = file.Sub(at, count * entry_size);
    layout.palette.reserve(count);
    for (std::size_t i = 0; i < table.size(); i += entry_size)
        layout.palette.push_back(MakePixel(table[i + 2], table[i + 1], table[i]));
}

Layout ReadLayout(const Bytes& file, std::uint64_t max_pixels) {
    if (file.U8(0) != 'B' || file.U8(1) != 'M') Invalid();
    const std::uint32_t pixel_offset = file.U32(10);
    const std::uint32_t header_size = file.U32(kFileHeaderSize);
    Layout layout;
    std::size_t palette_at = 0;
    std::uint32_t colours_used = 0;
    std::uint32_t image_size = 0;
    int planes = 0;
    std::int64_t width = 0, height = 0;

    if (header_size == 12) {  // BITMAPCOREHEADER
        width = file.U16(18);
        height = file.U16(20);
        planes = file.U16(22);
        layout.bpp = file.U16(24);
        if (!IsOneOf(layout.bpp, {1, 4, 8, 24})) Invalid();
        palette_at = kFileHeaderSize + header_size;
    } else if (IsOneOf(static_cast<int>(header_size), {40, 52, 56, 108, 124})) {
        file.Sub(kFileHeaderSize, header_size);  // the whole header must be there
        width = static_cast<std::int32_t>(file.U32(18));
        height = static_cast<std::int32_t>(file.U32(22));
        planes = file.U16(26);
        layout.bpp = file.U16(28);
        layout.compression = file.U32(30);
        image_size = file.U32(34);
        colours_used = file.U32(46);
        if (height < 0) {
            layout.top_down = true;
            height = -height;
        }
        palette_at = kFileHeaderSize + header_size;
        // An info header is followed by its masks; later headers hold them.
        if (header_size == 40 && layout.compression == kBitFields) palette_at += 12;
        if (header_size == 40 && layout.compression == kAlphaBitFields) palette_at += 16;
    } else {
        Invalid();
    }

    if (planes != 1 || width <= 0 || height <= 0) Invalid();
    // Uncompressed files are further bounded by their size; RLE files are
    // not, since a few bytes can skip any number of pixels.
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > max_pixels) Invalid();
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);

    switch (layout.compression) {
        case kRgb:
            if (!IsOneOf(layout.bpp, {1, 4, 8, 16, 24, 32})) Invalid();
            break;
        case kRle8:
        case kRle4:
            // Compressed rows are always stored bottom-up.
            if (layout.bpp != (layout.compression == kRle8 ? 8 : 4) || layout.top_down) Invalid();
            break;
        case kBitFields:
        case kAlphaBitFields:
            if (!IsOneOf(layout.bpp, {16, 32})) Invalid();
            break;
        default:
            Invalid();
    }

    if (layout.bpp <= 8) {
        ReadPalette(file, palette_at, colours_used, header_size == 12 ? 3 : 4, layout);
    } else {
        ReadMasks(file, layout);
    }

    // Pixels start after the header and masks (so those are in the file too).
    if (pixel_offset < palette_at || pixel_offset > file.Size()) Invalid();
    const std::size_t available = file.Size() - pixel_offset;
    const bool compressed = layout.compression == kRle8 || layout.compression == kRle4;
    // The image size is only needed, and only trusted, for compressed data.
    if (compressed && image_size > available) Invalid();
    layout.pixels = file.Sub(pixel_offset, compressed && image_size != 0 ? image_size : available);
    return layout;
}

Pixel FromPalette(const Layout& layout, std::uint32_t index) {
    // Such an index has no colour; rather than invent one, refuse the file.
    if (index >= layout.palette.size()) Invalid();
    return layout.palette[index];
}

void DecodeRow(const Layout& layout, std::span<const std::uint8_t> row, Pixel* out) {
    const int w = layout.width;
    switch (layout.bpp) {
        case 1:
        case 4:
        case 8: {
            const int bpp = layout.bpp;
            const int per_byte = 8 / bpp;
            const std::uint32_t mask = (1u << bpp) - 1;
            for (int x = 0; x < w; ++x) {
                const int shift = 8 - bpp * (x % per_byte + 1);
                out[x] = FromPalette(layout, (row[static_cast<std::size_t>(x / per_byte)] >> shift) & mask);
            }
            break;
        }
        case 16:
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(x) * 2;
                const std::uint32_t v = row[i] | std::uint32_t{row[i + 1]} << 8;
                out[x] = MakePixel(layout.red.Of(v), layout.green.Of(v), layout.blue.Of(v));
            }
            break;
        case 24:
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(x) * 3;
                out[x] = MakePixel(row[i + 2], row[i + 1], row[i]);
            }
            break;
        case 32:
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(x) * 4;
                const std::uint32_t v = row[i] | std::uint32_t{row[i + 1]} << 8 |
                                        std::uint32_t{row[i + 2]} << 16 | std::uint32_t{row[i + 3]} << 24;
                out[x] = MakePixel(layout.red.Of(v), layout.green.Of(v), layout.blue.Of(v));
            }
            break;
    }
}

struct RowGeometry {
    std::size_t row_bytes;
    std::size_t stride;
};

// Checked before the pixels are allocated, so an uncompressed file never costs
// more memory than its size justifies.
RowGeometry CheckUncompressedSize(const Layout& layout) {
    const std::uint64_t bits = static_cast<std::uint64_t>(layout.width) * static_cast<std::uint64_t>(layout.bpp);
    const std::uint64_t row_bytes = (bits + 7) / 8;
    const std::uint64_t stride = (bits + 31) / 32 * 4;
    // Some writers leave out the padding after the last row; every pixel must be there.
    const std::uint64_t needed = stride * static_cast<std::uint64_t>(layout.height - 1) + row_bytes;
    if (needed > layout.pixels.size()) Invalid();
    return {static_cast<std::size_t>(row_bytes), static_cast<std::size_t>(stride)};
}

void DecodeUncompressed(const Layout& layout, RowGeometry rows, Pixmap& image) {
    const auto [row_bytes, stride] = rows;
    for (int row = 0; row < layout.height; ++row) {
        const int y = layout.top_down ? row : layout.height - 1 - row;
        const auto bytes = layout.pixels.subspan(stride * static_cast<std::size_t>(row), row_bytes);
        DecodeRow(layout, bytes, &image.At(0, y));
    }
}

// RLE8 and RLE4. Pixels the stream skips (by a delta, an end of line or an
// early end of bitmap) keep palette entry 0, the colour of a zeroed bitmap.
// A run or literal that would cross the end of its row, any pixel after the
// last row, a move beyond the image, and a stream that stops before its end
// of bitmap (even between commands: the file was cut) make the file invalid.
// Every command consumes at least two bytes, so decoding ends after at most
// half as many commands as there are bytes.
void DecodeRle(const Layout& layout, Pixmap& image) {
    const bool rle4 = layout.compression == kRle4;
    const auto data = layout.pixels;
    int x = 0, row = 0;  // row counts from the bottom
    std::size_t at = 0;
    auto room = [&](int count) {
        if (row >= layout.height || count > layout.width - x) Invalid();
    };
    auto put = [&](std::uint32_t index) {
        image.At(x, layout.height - 1 - row) = FromPalette(layout, index);
        ++x;
    };
    for (;;) {
        if (data.size() - at < 2) Invalid();
        const int count = data[at];
        const std::uint8_t value = data[at + 1];
        at += 2;
        if (count > 0) {
            room(count);
            for (int i = 0; i < count; ++i) put(rle4 ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            if (++row > layout.height) Invalid();
        } else if (value == 1) {  // end of bitmap
            return;
        } else if (value == 2) {  // delta: move right and up
            if (data.size() - at < 2) Invalid();
            x += data[at];
            row += data[at + 1];
            at += 2;
            if (x > layout.width || row > layout.height) Invalid();
        } else {  // literal pixels, padded to a 16-bit boundary
            const int n = value;
            const std::size_t bytes = rle4 ? (static_cast<std::size_t>(n) + 1) / 2 : static_cast<std::size_t>(n);
            const std::size_t padded = bytes + (bytes & 1);
            if (data.size() - at < padded) Invalid();
            room(n);
            for (int i = 0; i < n; ++i) {
                const std::uint8_t b = data[at + static_cast<std::size_t>(rle4 ? i / 2 : i)];
                put(rle4 ? (i % 2 == 0 ? b >> 4 : b & 0x0F) : b);
            }
            at += padded;
        }
    }
}

}  // namespace

Picture DecodeBmp(std::span<const std::uint8_t> file, std::uint64_t max_pixels) {
    const Layout layout = ReadLayout(Bytes(file), max_pixels);
    Picture picture;
    picture.format = PictureFormat::Bitmap;
    picture.bits_per_pixel = layout.bpp;
    if (layout.compression == kRle8 || layout.compression == kRle4) {
        picture.pixels = Pixmap(layout.width, layout.height, FromPalette(layout, 0));
        DecodeRle(layout, picture.pixels);
    } else {
        const RowGeometry rows = CheckUncompressedSize(layout);
        picture.pixels = Pixmap(layout.width, layout.height);
        DecodeUncompressed(layout, rows, picture.pixels);
    }
    return picture;
}

}  // namespace zelvato
