#include "hosts/freetype/freetype_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace zelvato {

namespace {

std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + static_cast<std::size_t>(n) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

struct GlyphKey {
    int pixel_height;
    bool bold;
    char32_t cp;
    auto operator<=>(const GlyphKey&) const = default;
};

struct Glyph {
    int advance = 0;
    int left = 0;  // bitmap offset from the pen position
    int top = 0;   // bitmap top above the baseline
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;
};

}  // namespace

struct FreeTypeFonts::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string file;
    mutable std::mutex mutex;
    mutable std::map<GlyphKey, Glyph> glyphs;

    const Glyph& GetGlyph(int pixel_height, bool bold, char32_t cp) const {
        const GlyphKey key{pixel_height, bold, cp};
        auto it = glyphs.find(key);
        if (it != glyphs.end()) return it->second;
        Glyph g;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_height));
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) == 0) {
            if (bold && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
                // The Gothic has no bold face; embolden the outline by about a
                // pixel, and widen the advance by one as window fonts do.
                FT_Outline_Embolden(&face->glyph->outline, 64);
            }
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            const FT_GlyphSlot slot = face->glyph;
            g.advance = static_cast<int>((slot->advance.x + 32) >> 6) + (bold ? 1 : 0);
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<int>(slot->bitmap.width);
            g.rows = static_cast<int>(slot->bitmap.rows);
            g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
            for (int y = 0; y < g.rows; ++y) {
                const unsigned char* row = slot->bitmap.buffer + static_cast<std::ptrdiff_t>(y) * slot->bitmap.pitch;
                std::copy(row, row + g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
            }
        }
        return glyphs.emplace(key, std::move(g)).first->second;
    }

    // Ascent and descent of the cell in pixels for a character height.
    std::pair<int, int> Cell(int pixel_height) const {
        const double em = face->units_per_EM;
        const int ascent = static_cast<int>(std::lround(face->ascender * pixel_height / em));
        const int descent = static_cast<int>(std::lround(-face->descender * pixel_height / em));
        return {ascent, descent};
    }
};

namespace {

int PixelHeight(const TFont& font) { return std::max(1, std::abs(font.height)); }

}  // namespace

FreeTypeFonts::FreeTypeFonts(std::string font_file) : impl_(std::make_unique<Impl>()) {
    impl_->file = std::move(font_file);
    if (FT_Init_FreeType(&impl_->library) != 0) throw FontNotFound("FreeType could not be initialised");
    if (FT_New_Face(impl_->library, impl_->file.c_str(), 0, &impl_->face) != 0) {
        FT_Done_FreeType(impl_->library);
        throw FontNotFound("the font file " + impl_->file + " could not be opened");
    }
}

FreeTypeFonts::~FreeTypeFonts() {
    FT_Done_Face(impl_->face);
    FT_Done_FreeType(impl_->library);
}

std::string FreeTypeFonts::FontFileFor(const std::string&) const { return impl_->file; }

TextExtent FreeTypeFonts::Measure(const TFont& font, std::string_view utf8) const {
    std::lock_guard lock(impl_->mutex);
    const int px = PixelHeight(font);
    const auto [ascent, descent] = impl_->Cell(px);
    TextExtent extent{0, ascent + descent};
    for (char32_t cp : DecodeUtf8(utf8)) extent.width += impl_->GetGlyph(px, font.bold, cp).advance;
    return extent;
}

TextMask FreeTypeFonts::Render(const TFont& font, std::string_view utf8) const {
    std::lock_guard lock(impl_->mutex);
    const int px = PixelHeight(font);
    const auto [ascent, descent] = impl_->Cell(px);
    const auto cps = DecodeUtf8(utf8);
    TextMask mask;
    for (char32_t cp : cps) mask.width += impl_->GetGlyph(px, font.bold, cp).advance;
    mask.height = ascent + descent;
    mask.coverage.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0);
    int pen = 0;
    for (char32_t cp : cps) {
        const Glyph& g = impl_->GetGlyph(px, font.bold, cp);
        for (int y = 0; y < g.rows; ++y) {
            const int ty = ascent - g.top + y;
            if (ty < 0 || ty >= mask.height) continue;
            for (int x = 0; x < g.width; ++x) {
                const int tx = pen + g.left + x;
                if (tx < 0 || tx >= mask.width) continue;
                auto& dst = mask.coverage[static_cast<std::size_t>(ty) * static_cast<std::size_t>(mask.width) +
                                          static_cast<std::size_t>(tx)];
                dst = std::max(dst, g.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) +
                                               static_cast<std::size_t>(x)]);
            }
        }
        pen += g.advance;
    }
    return mask;
}

}  // namespace zelvato
