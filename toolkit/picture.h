// A decoded picture as a picture control holds it: its pixels and what kind of
// file it came from, which decides how transparency applies when it is drawn.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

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

// The most pixels a decoder accepts: far beyond any screen, while the decoded
// picture (4 bytes a pixel) stays allocatable.
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{64} * 1024 * 1024;

// A picture that could not be loaded. what() is the complete user-facing text
// (without the final full stop, which the report adds).
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zelvato
