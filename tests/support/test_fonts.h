// A font engine with simple fixed metrics, for tests that need text sizes but
// not a real font: ASCII advances half the character height, every other
// character the full height; the cell is the character height.
#pragma once

#include <cstdlib>

#include "toolkit/font.h"

namespace zelvato::testing {

class FixedMetricFonts final : public FontEngine {
public:
    TextExtent Measure(const TFont& font, std::string_view utf8) const override {
        const int px = std::abs(font.height);
        TextExtent e{0, px};
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            const auto c = static_cast<unsigned char>(utf8[i]);
            if (c < 0x80) {
                e.width += px / 2;
            } else if ((c & 0xC0) != 0x80) {
                e.width += px;  // lead byte of a multi-byte character
            }
        }
        return e;
    }
    TextMask Render(const TFont& font, std::string_view utf8) const override {
        const TextExtent e = Measure(font, utf8);
        return TextMask{e.width, e.height, std::vector<std::uint8_t>(static_cast<std::size_t>(e.width * e.height), 255)};
    }
};

}  // namespace zelvato::testing
