// Numbers and sizes as the programs' command lines write them (zelvato's
// --window WxH and --seed, zelvato-lab's --screen WxH@DPI and its counts):
// one reading of each, with one set of limits, for every program.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zelvato {

// The widest and highest screen or window a program lays the scene out for:
// a frame is four bytes a pixel, and a side beyond this is no real screen.
inline constexpr int kMaxSide = 16384;

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// A whole number written in decimal digits alone (no sign, no space, no
// other character before or after) within [lo, hi]; nothing otherwise.
std::optional<std::int64_t> ParseDecimal(std::string_view text, std::int64_t lo, std::int64_t hi);

// The same in hexadecimal digits alone (no "0x"), within [lo, hi].
std::optional<std::uint64_t> ParseHexadecimal(std::string_view text, std::uint64_t lo, std::uint64_t hi);

// "WIDTHxHEIGHT", each side 1 to kMaxSide; nothing otherwise.
std::optional<PixelSize> ParseSize(std::string_view text);

}  // namespace zelvato
