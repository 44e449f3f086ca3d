// Puts a form's picture on a window from one DIB section, which the
// compositor draws into directly (Compositor::SetTarget), so the screen's
// pixels are held once; only the rectangles that changed are blitted, so a
// tick that moves the car costs a few small blits.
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

    // Makes the section that size, replacing the one before, and returns the
    // pixels to draw into: empty when the system cannot make it.
    PixelView Resize(int width, int height);
    // Waits until GDI has finished reading the section; call it before the
    // pixels are drawn into again.
    void FinishBlits() const { GdiFlush(); }

    // Copies the given rectangles from the section onto a window.
    void Present(HWND window, const std::vector<Rect>& rects) const;
    // Repaints a part of a window from the section (WM_PAINT).
    void Paint(HDC dc, const RECT& area) const;

private:
    void Blit(HDC dc, const std::vector<Rect>& rects) const;
    void Release();

    HDC memory_dc_;
    HBITMAP section_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace zelvato::win32
