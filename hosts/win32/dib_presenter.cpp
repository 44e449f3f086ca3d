#include "hosts/win32/dib_presenter.h"

#include "hosts/win32/dib_section.h"

namespace zelvato::win32 {

DibPresenter::DibPresenter() : memory_dc_(CreateCompatibleDC(nullptr)) {}

DibPresenter::~DibPresenter() {
    Release();
    DeleteDC(memory_dc_);
}

void DibPresenter::Release() {
    if (section_ == nullptr) return;
    SelectObject(memory_dc_, previous_);
    DeleteObject(section_);
    section_ = nullptr;
    width_ = 0;
    height_ = 0;
}

PixelView DibPresenter::Resize(int width, int height) {
    Release();
    if (width <= 0 || height <= 0) return {};
    const BITMAPINFO info = TopDownDib32(width, height);
    void* bits = nullptr;
    section_ = CreateDIBSection(memory_dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section_ == nullptr) return {};
    previous_ = SelectObject(memory_dc_, section_);
    width_ = width;
    height_ = height;
    return PixelView(static_cast<Pixel*>(bits), width, height, width);
}

void DibPresenter::Blit(HDC dc, const std::vector<Rect>& rects) const {
    const Rect all{0, 0, width_, height_};
    for (const Rect& rect : rects) {
        const Rect r = Intersect(rect, all);
        if (!r.Empty()) BitBlt(dc, r.left, r.top, r.width, r.height, memory_dc_, r.left, r.top, SRCCOPY);
    }
}

void DibPresenter::Present(HWND window, const std::vector<Rect>& rects) const {
    if (section_ == nullptr || rects.empty()) return;
    HDC dc = GetDC(window);
    Blit(dc, rects);
    ReleaseDC(window, dc);
}

void DibPresenter::Paint(HDC dc, const RECT& area) const {
    if (section_ == nullptr) return;
    Blit(dc, {Rect{area.left, area.top, area.right - area.left, area.bottom - area.top}});
}

}  // namespace zelvato::win32
