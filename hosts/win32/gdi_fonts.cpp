#include "hosts/win32/gdi_fonts.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/win32/dib_section.h"
#include "hosts/win32/gothic_faces.h"
#include "hosts/win32/wide_text.h"

namespace zelvato::win32 {

namespace {

HFONT MakeFont(const std::wstring& face, int height, bool bold) {
    return CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       face.c_str());
}

bool HasSceneCharacters(HDC dc, const std::wstring& face) {
    HFONT font = MakeFont(face, -16, false);
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t actual[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, actual);
    // A face stands in only if it really has the characters the scene shows
    // (wchar_t is UTF-16 on Windows).
    const std::wstring required(kSceneCharacters.begin(), kSceneCharacters.end());
    WORD glyphs[kSceneCharacters.size()] = {};
    const DWORD n = GetGlyphIndicesW(dc, required.c_str(), static_cast<int>(required.size()), glyphs,
                                     GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, old);
    DeleteObject(font);
    if (n == GDI_ERROR) return false;
    return std::none_of(glyphs, glyphs + n, [](WORD g) { return g == 0xFFFF; });
}

}  // namespace

GdiFonts::GdiFonts() : dc_(CreateCompatibleDC(nullptr)) {}

GdiFonts::~GdiFonts() {
    for (auto& [key, font] : fonts_) DeleteObject(font);
    DeleteDC(dc_);
}

bool GdiFonts::CoversSceneText(const std::wstring& face) const { return HasSceneCharacters(dc_, face); }

std::wstring GdiFonts::FaceFor(const std::string& requested) const {
    auto it = faces_.find(requested);
    if (it != faces_.end()) return it->second;
    std::wstring chosen = Widen(requested);
    std::vector<std::wstring> candidates{chosen};
    for (const wchar_t* face : GothicFaces()) candidates.emplace_back(face);
    for (const std::wstring& face : candidates) {
        if (FaceInstalled(dc_, face) && HasSceneCharacters(dc_, face)) {
            chosen = face;
            break;
        }
    }
    // With none of them the font mapper picks whatever it can for the
    // Japanese character set: better than drawing nothing.
    faces_.emplace(requested, chosen);
    return chosen;
}

HFONT GdiFonts::FontFor(const TFont& font) const {
    const auto key = std::make_tuple(FaceFor(font.name), font.height, font.bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    HFONT made = MakeFont(std::get<0>(key), font.height, font.bold);
    fonts_.emplace(key, made);
    return made;
}

TextExtent GdiFonts::Measure(const TFont& font, std::string_view utf8) const {
    const std::wstring text = Widen(utf8);
    HGDIOBJ old = SelectObject(dc_, FontFor(font));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc_, &tm);
    SIZE size{};
    GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc_, old);
    return TextExtent{static_cast<int>(size.cx), static_cast<int>(tm.tmHeight)};
}

TextMask GdiFonts::Render(const TFont& font, std::string_view utf8) const {
    const TextExtent extent = Measure(font, utf8);
    TextMask mask{extent.width, extent.height, {}};
    if (extent.width <= 0 || extent.height <= 0) return mask;

    // White text on black in a 32-bit DIB: a channel of each pixel is then
    // the coverage.
    const BITMAPINFO info = TopDownDib32(extent.width, extent.height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) {
        mask.coverage.assign(static_cast<std::size_t>(extent.width) * static_cast<std::size_t>(extent.height), 0);
        return mask;
    }
    HGDIOBJ old_bitmap = SelectObject(dc_, bitmap);
    HGDIOBJ old_font = SelectObject(dc_, FontFor(font));
    const std::wstring text = Widen(utf8);
    std::fill_n(static_cast<std::uint32_t*>(bits), static_cast<std::size_t>(extent.width) * extent.height, 0u);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(255, 255, 255));
    SetTextAlign(dc_, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    TextOutW(dc_, 0, 0, text.c_str(), static_cast<int>(text.size()));
    GdiFlush();

    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    mask.coverage.resize(static_cast<std::size_t>(extent.width) * static_cast<std::size_t>(extent.height));
    for (std::size_t i = 0; i < mask.coverage.size(); ++i) {
        const std::uint32_t p = pixels[i];
        // Grey antialiasing gives equal channels; take the largest so that a
        // subpixel renderer's coloured edges still count.
        mask.coverage[i] = static_cast<std::uint8_t>(std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}));
    }
    SelectObject(dc_, old_font);
    SelectObject(dc_, old_bitmap);
    DeleteObject(bitmap);
    return mask;
}

}  // namespace zelvato::win32
