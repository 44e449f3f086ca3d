// Puts pixels on a window. The pixels live in one image the window's size
// that the compositor draws into directly (Compositor::SetTarget), so a frame
// is held once: in shared memory with the server (MIT-SHM) when it can
// reach it, else in the program's own memory sent with XPutImage (a server
// over the network, or when the caller forbids shared memory). Only the
// rectangles asked for are sent.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <vector>

#include "toolkit/geometry.h"
#include "toolkit/pixmap.h"

namespace zelvato::x11 {

class ImagePresenter {
public:
    // An image of width x height for `window`, whose visual and depth are
    // given. Throws XFailure when the visual is not one whose pixels are the
    // compositor's 0x00RRGGBB words (depth 24 TrueColor, 32 bits a pixel).
    ImagePresenter(Display* display, Window window, Visual* visual, int depth, int width, int height,
                   bool allow_shared_memory);
    ~ImagePresenter();
    ImagePresenter(const ImagePresenter&) = delete;
    ImagePresenter& operator=(const ImagePresenter&) = delete;

    // The image's pixels, for the compositor to draw into.
    PixelView Pixels() const;
    bool SharedMemory() const { return shm_attached_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Sends the rectangles (clipped to the image) to the window and makes
    // sure the server has read them before the pixels change again.
    void Present(const std::vector<Rect>& rects);

private:
    bool TryShared(Visual* visual, int depth);
    void MakePlain(Visual* visual, int depth);
    void Release();

    Display* display_;
    Window window_;
    GC gc_;
    int width_;
    int height_;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
    bool shm_attached_ = false;
    std::vector<std::uint32_t> plain_;  // the pixels without shared memory
};

}  // namespace zelvato::x11
