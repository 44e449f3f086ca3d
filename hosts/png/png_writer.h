// Writes a composed frame to a PNG file (24-bit RGB), for zelvato-lab's
// renders and for looking at what the compositor drew.
#pragma once

#include <string>

#include "toolkit/pixmap.h"

namespace zelvato {

// Throws std::runtime_error naming the path when the file cannot be written
// or the image is empty.
void WritePng(const Pixmap& image, const std::string& path);

}  // namespace zelvato
