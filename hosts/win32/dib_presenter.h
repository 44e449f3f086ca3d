// Puts the compositor's frame on a window: one DIB section the frame's size
// mirrors it, and only the rectangles that changed are copied into it and
// blitted, so a tick that moves the car costs a few small blits.
#pragma once

#include <windows.h>

#include <vector>

#include "toolkit/geometry.h"
#include "toolkit/pixmap.h"

namespace zelvato::win32 {

class DibPresenter {
public:
    DibPresenter();
    ~DibPresenter();
    DibPresenter(const DibPresenter&) = delete;
    DibPresenter& operator=(const DibPresenter&) = delete;

    // Copies the changed rectangles of the frame into the DIB section; a
    // frame of another size replaces the section and copies everything.
    // Returns the rectangles to blit (all of the frame after a resize).
    std::vector<Rect> Update(const Pixmap& frame, const std::vector<Rect>& changed);
    // Copies the given rectangles from the section to a device context.
    void Blit(HDC dc, const std::vector<Rect>& rects) const;
    // Both, onto a window's own device context.
    void Present(HWND window, const Pixmap& frame, const std::vector<Rect>& changed);
    // Repaints a part of a window from the section (WM_PAINT).
    void Paint(HDC dc, const RECT& area) const;

private:
    HDC memory_dc_;
    HBITMAP section_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace zelvato::win32
