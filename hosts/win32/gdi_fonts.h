// Text measuring and rasterising with GDI. The scene asks for "ＭＳ Ｐゴシック";
// where that face is missing (a Windows without the Japanese fonts, or Wine)
// another installed Japanese Gothic that has the scene's characters stands in.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "toolkit/font.h"

namespace zelvato::win32 {

class GdiFonts final : public FontEngine {
public:
    GdiFonts();
    ~GdiFonts() override;
    GdiFonts(const GdiFonts&) = delete;
    GdiFonts& operator=(const GdiFonts&) = delete;

    TextExtent Measure(const TFont& font, std::string_view utf8) const override;
    TextMask Render(const TFont& font, std::string_view utf8) const override;

    // The face that a requested face name is drawn with.
    std::wstring FaceFor(const std::string& requested) const;
    // Whether a face has every character the scene shows (full notices, the
    // count's unit, the lamps' arrows).
    bool CoversSceneText(const std::wstring& face) const;

private:
    HFONT FontFor(const TFont& font) const;

    HDC dc_;
    mutable std::map<std::string, std::wstring> faces_;
    mutable std::map<std::tuple<std::wstring, int, bool>, HFONT> fonts_;
};

}  // namespace zelvato::win32
