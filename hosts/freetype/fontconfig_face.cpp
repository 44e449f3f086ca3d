// The native programs' choice of face: the Japanese proportional Gothic that
// fontconfig finds for the scene's font.
#include <fontconfig/fontconfig.h>

#include <string>

#include "hosts/freetype/freetype_fonts.h"

namespace zelvato {

namespace {

// Windows face names the scene uses, with the families that stand in for
// them on a system without them: Japanese proportional Gothics first.
const char* const kJapaneseGothics[] = {"IPAPGothic", "IPA Pゴシック", "VL PGothic", "Noto Sans CJK JP",
                                        "IPAGothic"};

std::string ResolveFontFile() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) throw FontNotFound("fontconfig could not be initialised");
    FcPattern* pattern = FcPatternCreate();
    for (const char* family : kJapaneseGothics) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    }
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    if (match != nullptr) {
        FcChar8* path = nullptr;
        FcCharSet* charset = nullptr;
        bool covers = FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch;
        for (const char16_t c : kSceneCharacters) covers = covers && FcCharSetHasChar(charset, c);
        if (covers && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            file = reinterpret_cast<const char*>(path);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    if (file.empty()) {
        throw FontNotFound(
            "no Japanese Gothic font is installed for \"ＭＳ Ｐゴシック\" "
            "(install the fonts-ipafont-gothic package)");
    }
    return file;
}

}  // namespace

FreeTypeFonts::FreeTypeFonts() : FreeTypeFonts(ResolveFontFile()) {}

}  // namespace zelvato
