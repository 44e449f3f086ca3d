// Arbitrary bytes into the JPEG decoder and libjpeg under it, the path every
// ".jpg" load takes, at full size and scaled into a box. Each input must
// decode to a 24-bit picture of the size it claims or be refused with a
// "JPEG エラー #n" text, and never read or write out of bounds, leak, or hang.
// The scaled decode must come out at the smallest M/8 of the full size that
// covers the box, and must accept and refuse the same files as the full one:
// damage is found at every scale. Decoded a step at a time with a small
// budget, every input must end exactly as decoded at once: the same pixels or
// the same refusal.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
#include <jerror.h>

#include "toolkit/jpeg_decoder.h"

namespace {

// Small enough that each input takes at most milliseconds; the limits' own
// checks run all the same. 16 MiB holds the coefficients of any progressive
// picture of the pixel limit.
constexpr zelvato::JpegLimits kFuzzLimits{.max_pixels = 1024 * 1024, .max_memory = 16 * 1024 * 1024};

struct Outcome {
    std::optional<zelvato::Picture> picture;
    std::string error;
};

// A budget small enough that libjpeg suspends in every phase of a small
// input: the least slice of the file and a row at a time.
constexpr std::size_t kStepPixels = 1;

Outcome Decode(std::span<const std::uint8_t> file, zelvato::DecodeBox box, bool stepped = false) {
    Outcome outcome;
    try {
        if (stepped) {
            zelvato::JpegDecoding decoding(file, box, kFuzzLimits);
            while (!decoding.Step(kStepPixels)) {
            }
            outcome.picture = decoding.Take();
        } else {
            outcome.picture = zelvato::DecodeJpeg(file, box, kFuzzLimits);
        }
        const auto& pixels = outcome.picture->pixels;
        if (outcome.picture->format != zelvato::PictureFormat::Jpeg || outcome.picture->bits_per_pixel != 24 ||
            pixels.width <= 0 || pixels.height <= 0 ||
            pixels.pixels.size() != static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height))
            __builtin_trap();
    } catch (const zelvato::PictureError& e) {
        constexpr std::string_view kPrefix = "JPEG エラー #";
        outcome.error = e.what();
        if (!outcome.error.starts_with(kPrefix) || outcome.error.size() == kPrefix.size()) __builtin_trap();
    }
    return outcome;
}

// FNV-1a: a box that changes with the input but is the same on every run.
std::uint32_t Hash(std::span<const std::uint8_t> data) {
    std::uint32_t h = 2166136261u;
    for (const std::uint8_t b : data) h = (h ^ b) * 16777619u;
    return h;
}

int ScaledSide(int full, int eighths) { return (full * eighths + 7) / 8; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    const Outcome full = Decode(file, {});
    const Outcome stepped = Decode(file, {}, true);
    if (stepped.error != full.error) __builtin_trap();
    if (full.picture && !(stepped.picture->pixels.width == full.picture->pixels.width &&
                          stepped.picture->pixels.pixels == full.picture->pixels.pixels))
        __builtin_trap();

    // In proportion to the full size when there is one, so that every scale
    // and boxes larger than the picture come up; a zero side means none.
    const std::uint32_t h = Hash(file);
    zelvato::DecodeBox box{static_cast<int>(h % 600), static_cast<int>((h >> 10) % 600)};
    if (full.picture) {
        box.width = full.picture->pixels.width * static_cast<int>(h % 73) / 64;
        box.height = full.picture->pixels.height * static_cast<int>((h >> 8) % 73) / 64;
    }
    const Outcome scaled = Decode(file, box);

    // A picture too big at full size may fit scaled; every other refusal is
    // the same at every scale, and so is acceptance.
    if (full.error == "JPEG エラー #" + std::to_string(JERR_IMAGE_TOO_BIG)) return 0;
    if (full.error != scaled.error) __builtin_trap();
    if (!full.picture) return 0;

    const int fw = full.picture->pixels.width;
    const int fh = full.picture->pixels.height;
    const int sw = scaled.picture->pixels.width;
    const int sh = scaled.picture->pixels.height;
    int eighths = 8;
    if (!box.FullSize()) {
        eighths = 1;
        while (eighths < 8 && (ScaledSide(fw, eighths) < box.width || ScaledSide(fh, eighths) < box.height)) ++eighths;
    }
    if (sw != ScaledSide(fw, eighths) || sh != ScaledSide(fh, eighths)) __builtin_trap();
    return 0;
}
