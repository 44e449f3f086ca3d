// The WebAssembly build has no libpng: zelvato-lab there prints layouts and
// traces, and says plainly that it cannot write a render.
#include <stdexcept>

#include "hosts/png/png_writer.h"

namespace zelvato {

void WritePng(const Pixmap&, const std::string& path) {
    throw std::runtime_error("this build writes no PNG files (" + path +
                             "): render with the native zelvato-lab");
}

}  // namespace zelvato
