#include "hosts/win32/dib_presenter.h"

#include <algorithm>
#include <cstring>

namespace zelvato::win32 {

DibPresenter::DibPresenter() : memory_dc_(CreateCompatibleDC(nullptr)) {}

DibPresenter::~DibPresenter() {
    if (section_ != nullptr) {
        SelectObject(memory_dc_, previous_);
        DeleteObject(section_);
    }
    DeleteDC(memory_dc_);
}

std::vector<Rect> DibPresenter::Update(const Pixmap& frame, const std::vector<Rect>& changed) {
    std::vector<Rect> rects = changed;
    if (frame.width != width_ || frame.height != height_ || section_ == nullptr) {
        if (section_ != nullptr) {
            SelectObject(memory_dc_, previous_);
            DeleteObject(section_);
            section_ = nullptr;
            bits_ = nullptr;
        }
        width_ = frame.width;
        height_ = frame.height;
        if (frame.Empty()) return {};
        // Top-down 32-bit rows without padding: the frame's own layout
        // (0x00RRGGBB is B, G, R, 0 in memory), so rows copy as they are.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        section_ = CreateDIBSection(memory_dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (section_ == nullptr) return {};
        bits_ = static_cast<std::uint32_t*>(bits);
        previous_ = SelectObject(memory_dc_, section_);
        rects.assign(1, Rect{0, 0, width_, height_});
    }
    GdiFlush();  // GDI must be done with the section before it is written
    const Rect all{0, 0, width_, height_};
    for (Rect& r : rects) {
        r = Intersect(r, all);
        for (int y = r.top; y < r.Bottom(); ++y) {
            const std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                       static_cast<std::size_t>(r.left);
            std::memcpy(bits_ + offset, frame.pixels.data() + offset, static_cast<std::size_t>(r.width) * 4);
        }
    }
    std::erase_if(rects, [](const Rect& r) { return r.Empty(); });
    return rects;
}

void DibPresenter::Blit(HDC dc, const std::vector<Rect>& rects) const {
    if (section_ == nullptr) return;
    for (const Rect& r : rects) BitBlt(dc, r.left, r.top, r.width, r.height, memory_dc_, r.left, r.top, SRCCOPY);
}

void DibPresenter::Present(HWND window, const Pixmap& frame, const std::vector<Rect>& changed) {
    const std::vector<Rect> rects = Update(frame, changed);
    if (rects.empty()) return;
    HDC dc = GetDC(window);
    Blit(dc, rects);
    ReleaseDC(window, dc);
}

void DibPresenter::Paint(HDC dc, const RECT& area) const {
    if (section_ == nullptr) return;
    const Rect r = Intersect(Rect{area.left, area.top, area.right - area.left, area.bottom - area.top},
                             Rect{0, 0, width_, height_});
    if (!r.Empty()) Blit(dc, {r});
}

}  // namespace zelvato::win32
