// A decoded picture as a picture control holds it: its pixels and what kind of
// file it came from, which decides how transparency applies when it is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "toolkit/pixmap.h"

namespace zelvato {

enum class PictureFormat { Jpeg, Bitmap };

struct Picture {
    PictureFormat format = PictureFormat::Bitmap;
    // For bitmaps: bits per pixel of the file. A two-colour bitmap is keyed on
    // white when drawn transparent, every other on its bottom-left pixel.
    int bits_per_pixel = 24;
    Pixmap pixels;
};

using PicturePtr = std::shared_ptr<const Picture>;

// The most pixels a decoder hands out: far beyond any screen, while the
// decoded picture (4 bytes a pixel, 256 MiB at most) stays allocatable. It
// bounds the decoded picture, not the file: a JPEG decoder that scales while
// decoding (see DecodeBox) reads larger files into fewer pixels.
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{64} * 1024 * 1024;

// The size a picture will be drawn at, stretched to fill it. A decoder that
// can scale while decoding may deliver the picture at any size that is at
// least this large in both dimensions, and never larger than the file's own
// size; one that cannot (the bitmap decoder) ignores it. A box with a side of
// 0 asks for the full size, which is also what no box means.
struct DecodeBox {
    int width = 0;
    int height = 0;

    bool FullSize() const { return width <= 0 || height <= 0; }
};

// A picture that could not be loaded. what() is the complete user-facing text
// (without the final full stop, which the report adds); File() the picture's
// file when that text does not name it (a decoder's failure, which the
// loader names), else empty.
class PictureError : public std::runtime_error {
public:
    explicit PictureError(const std::string& text, std::string file = {})
        : std::runtime_error(text), file_(std::move(file)) {}
    const std::string& File() const { return file_; }

private:
    std::string file_;
};

}  // namespace zelvato
