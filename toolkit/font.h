// A font as controls carry it, and the interface through which a host measures
// and rasterises text (FreeType natively, GDI on Windows).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/pixmap.h"

namespace zelvato {

namespace colors {
constexpr Pixel Black = MakePixel(0, 0, 0);
constexpr Pixel Maroon = MakePixel(128, 0, 0);
constexpr Pixel Purple = MakePixel(128, 0, 128);
constexpr Pixel Gray = MakePixel(128, 128, 128);
constexpr Pixel Silver = MakePixel(192, 192, 192);
constexpr Pixel Red = MakePixel(255, 0, 0);
constexpr Pixel Lime = MakePixel(0, 255, 0);
constexpr Pixel Blue = MakePixel(0, 0, 255);
constexpr Pixel Fuchsia = MakePixel(255, 0, 255);
constexpr Pixel White = MakePixel(255, 255, 255);
constexpr Pixel WindowText = Black;
constexpr Pixel ButtonFace = MakePixel(240, 240, 240);
}  // namespace colors

constexpr int kShiftJisCharset = 128;

// The characters a face must have to stand in for the scene's font: the full
// notices, the count's unit, the lamps' arrows and the basement's letter.
// Every host chooses its face by them (all in the Basic Multilingual Plane).
inline constexpr std::u16string_view kSceneCharacters = u"満員人↑↓B";

struct TFont {
    std::string name = "ＭＳ Ｐゴシック";
    // Negative: character height in pixels (the convention of window fonts).
    int height = -12;
    bool bold = false;
    Pixel color = colors::WindowText;
    int charset = kShiftJisCharset;

    bool operator==(const TFont&) const = default;
};

struct TextExtent {
    int width = 0;
    int height = 0;
    bool operator==(const TextExtent&) const = default;
};

// Antialiased coverage of one line of text, 0..255 per pixel, origin at the
// top-left of the line's cell.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

class FontEngine {
public:
    virtual ~FontEngine() = default;
    // Size of one line of UTF-8 text: advance width and the font's cell height.
    virtual TextExtent Measure(const TFont& font, std::string_view utf8) const = 0;
    virtual TextMask Render(const TFont& font, std::string_view utf8) const = 0;
};

}  // namespace zelvato
