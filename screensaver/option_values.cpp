#include "screensaver/option_values.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace zelvato {

namespace {

bool IsDigit(char c, int base) {
    if (c >= '0' && c <= '9') return true;
    return base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// from_chars alone would take a leading minus sign; digits are checked first.
std::optional<std::uint64_t> Parse(std::string_view text, int base) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [base](char c) { return IsDigit(c, base); })) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int64_t> ParseDecimal(std::string_view text, std::int64_t lo, std::int64_t hi) {
    const auto value = Parse(text, 10);
    if (!value || *value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    const auto signed_value = static_cast<std::int64_t>(*value);
    if (signed_value < lo || signed_value > hi) return std::nullopt;
    return signed_value;
}

std::optional<std::uint64_t> ParseHexadecimal(std::string_view text, std::uint64_t lo, std::uint64_t hi) {
    const auto value = Parse(text, 16);
    if (!value || *value < lo || *value > hi) return std::nullopt;
    return value;
}

std::optional<PixelSize> ParseSize(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = ParseDecimal(text.substr(0, x), 1, kMaxSide);
    const auto height = ParseDecimal(text.substr(x + 1), 1, kMaxSide);
    if (!width || !height) return std::nullopt;
    return PixelSize{static_cast<int>(*width), static_cast<int>(*height)};
}

}  // namespace zelvato
