// Puts pixels on a window. The compositor draws into Pixels(); Present sends
// the rectangles asked for, and only those. On a depth-24 TrueColor window
// (0x00RRGGBB in 32-bit words, as the compositor draws) the compositor draws
// straight into the image the server reads, so a frame is held once: in
// shared memory with the server (MIT-SHM) when it can reach it, else in the
// program's own memory sent with XPutImage (a server over the network, or
// when the caller forbids shared memory). On any other TrueColor or
// DirectColor visual (16, 30 bits...) the compositor draws into a frame of
// its own and the rectangles sent are converted into the server's pixels
// on the way.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <array>
#include <cstdint>
#include <vector>

#include "toolkit/geometry.h"
#include "toolkit/pixmap.h"

namespace zelvato::x11 {

// Whether pixels can be drawn on a visual: TrueColor or DirectColor, whose
// pixels are red, green and blue bit fields.
bool CanPresentOn(const Visual* visual);
// The visual's class as X names it ("PseudoColor", ...), for messages.
const char* VisualClassName(const Visual* visual);

class ImagePresenter {
public:
    // An image of width x height drawn at (left, top) of `window`, whose
    // visual and depth are given. Throws XFailure when the visual is not one
    // CanPresentOn accepts.
    ImagePresenter(Display* display, Window window, Visual* visual, int depth, int width, int height,
                   bool allow_shared_memory, int left = 0, int top = 0);
    ~ImagePresenter();
    ImagePresenter(const ImagePresenter&) = delete;
    ImagePresenter& operator=(const ImagePresenter&) = delete;

    // The pixels, for the compositor to draw into.
    PixelView Pixels() const;
    // Whether each rectangle sent is converted into the server's pixels.
    bool Converts() const { return converts_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Sends the rectangles (clipped to the image) to the window.
    void Present(const std::vector<Rect>& rects);

private:
    bool TryShared(Visual* visual, int depth);
    void MakePlain(Visual* visual, int depth);
    void Convert(const Rect& r);
    void Release();

    Display* display_;
    Window window_;
    GC gc_;
    int width_;
    int height_;
    int left_;
    int top_;
    bool converts_ = false;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
    bool shm_attached_ = false;
    std::vector<std::uint32_t> plain_;  // the image's pixels without shared memory
    std::vector<Pixel> frame_;          // the compositor's pixels when they are converted
    // The server's pixel for each 8-bit value of red, green and blue.
    std::array<std::array<unsigned long, 256>, 3> channels_{};
};

}  // namespace zelvato::x11
