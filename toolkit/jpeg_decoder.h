// JPEG pictures through libjpeg, decoded completely when loaded.
#pragma once

#include <cstdint>
#include <span>

#include "toolkit/picture.h"

namespace zelvato {

// Decodes a whole JPEG file at full size into 24-bit colour (YCbCr, RGB,
// grayscale, and Adobe CMYK/YCCK). Baseline and progressive files are accepted;
// arithmetic-coded ones are refused. A file libjpeg rejects, or whose data it
// reports as damaged, throws PictureError("JPEG エラー #<n>") with libjpeg's
// message number n (the code of its jerror.h). More than max_pixels pixels
// are refused with libjpeg's "image too big" number.
Picture DecodeJpeg(std::span<const std::uint8_t> file, std::uint64_t max_pixels = kMaxPicturePixels);

}  // namespace zelvato
