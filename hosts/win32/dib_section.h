// The one pixel layout the Windows hosts hand to GDI: top-down 32-bit rows
// without padding, the toolkit's own (0x00RRGGBB is B, G, R, 0 in memory).
#pragma once

#include <windows.h>

namespace zelvato::win32 {

inline BITMAPINFO TopDownDib32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace zelvato::win32
