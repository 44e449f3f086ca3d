// Text measuring and rasterising with FreeType from one font file: natively
// the face fontconfig chooses (fontconfig_face.cpp), in the WebAssembly build
// the file the build names (packaged_face.cpp) or one given by path. Used by
// zelvato-lab, the X11 hosts and the page.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>

#include "toolkit/font.h"

namespace zelvato {

class FontNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FreeTypeFonts final : public FontEngine {
public:
    // The face this build chooses. Throws FontNotFound when no installed
    // font can show Japanese text.
    FreeTypeFonts();
    // The face in font_file. Throws FontNotFound when it cannot be opened.
    explicit FreeTypeFonts(std::string font_file);
    ~FreeTypeFonts() override;
    FreeTypeFonts(const FreeTypeFonts&) = delete;
    FreeTypeFonts& operator=(const FreeTypeFonts&) = delete;

    TextExtent Measure(const TFont& font, std::string_view utf8) const override;
    TextMask Render(const TFont& font, std::string_view utf8) const override;

    // The font file a face name resolved to (for messages and tests).
    std::string FontFileFor(const std::string& face_name) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zelvato
