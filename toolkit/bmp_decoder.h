// The toolkit's own decoder of Windows bitmap files (.bmp).
#pragma once

#include <cstdint>
#include <span>

#include "toolkit/picture.h"

namespace zelvato {

// Decodes a whole .bmp file: 1, 4, 8, 16, 24 and 32 bits per pixel; uncompressed,
// RLE8, RLE4 and bit-field (also alpha bit-field) pixels; bottom-up and top-down
// rows; core, info, V2, V3, V4 and V5 headers. Any file that is not a valid
// bitmap throws PictureError("ビットマップイメージが不正です"), among them:
// palette indices past the palette, RLE runs past their row or the last row,
// and more than max_pixels pixels. (The fuzzer lowers the limit so that its
// time goes to parsing rather than to filling huge, nearly empty RLE pictures.)
Picture DecodeBmp(std::span<const std::uint8_t> file, std::uint64_t max_pixels = kMaxPicturePixels);

}  // namespace zelvato
