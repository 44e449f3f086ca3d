// The WebAssembly build's choice of face: there is no fontconfig, so the build
// names the file (ZELVATO_FONT_FILE), the same Japanese proportional Gothic
// that fontconfig chooses natively, read where the program finds it (the real
// file system under Node, the page's packaged files in a browser).
#include "hosts/freetype/freetype_fonts.h"

namespace zelvato {

FreeTypeFonts::FreeTypeFonts() : FreeTypeFonts(ZELVATO_FONT_FILE) {}

}  // namespace zelvato
