// Arbitrary bytes into the bitmap decoder: each input must decode to a picture
// of the size it claims or be refused with the bitmap text, and never read
// or write out of bounds, leak, or hang.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "toolkit/bmp_decoder.h"

// 256 x 256: every path of the decoder fits in pictures this size, and each
// input takes microseconds instead of filling megapixels of RLE background.
// The limit's own check runs all the same.
constexpr std::uint64_t kFuzzMaxPixels = 256 * 256;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const zelvato::Picture picture = zelvato::DecodeBmp(std::span<const std::uint8_t>(data, size), kFuzzMaxPixels);
        const auto& pixels = picture.pixels;
        if (pixels.width <= 0 || pixels.height <= 0 ||
            pixels.pixels.size() != static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height))
            __builtin_trap();
    } catch (const zelvato::PictureError& e) {
        if (std::string_view(e.what()) != "ビットマップイメージが不正です") __builtin_trap();
    }
    return 0;
}
