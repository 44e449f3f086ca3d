// The program's icon for window managers (_NET_WM_ICON): the sizes of
// screensaver/forms/zelvato.ico, decoded at build time (make_icon.py).
#pragma once

#include <span>

namespace zelvato::x11 {

// Each picture as width, height, then width x height 0xAARRGGBB values.
std::span<const unsigned long> NetWmIcon();

}  // namespace zelvato::x11
