// Arbitrary bytes into the JPEG decoder and libjpeg under it, the path every
// ".jpg" load takes. Each input must decode to a 24-bit picture of the size it
// claims or be refused with a "JPEG エラー #n" text, and never read or write
// out of bounds, leak, or hang.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "toolkit/jpeg_decoder.h"

// Small enough that each input takes at most milliseconds; the limit's own
// check runs all the same.
constexpr std::uint64_t kFuzzMaxPixels = 1024 * 1024;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const zelvato::Picture picture = zelvato::DecodeJpeg(std::span<const std::uint8_t>(data, size), kFuzzMaxPixels);
        const auto& pixels = picture.pixels;
        if (picture.format != zelvato::PictureFormat::Jpeg || picture.bits_per_pixel != 24 || pixels.width <= 0 ||
            pixels.height <= 0 ||
            pixels.pixels.size() != static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height))
            __builtin_trap();
    } catch (const zelvato::PictureError& e) {
        constexpr std::string_view kPrefix = "JPEG エラー #";
        const std::string_view text = e.what();
        if (!text.starts_with(kPrefix) || text.size() == kPrefix.size()) __builtin_trap();
    }
    return 0;
}
