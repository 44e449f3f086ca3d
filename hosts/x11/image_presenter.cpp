#include "hosts/x11/image_presenter.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstddef>

#include "hosts/x11/x_connection.h"
#include "hosts/x11/x_errors.h"

namespace zelvato::x11 {

namespace {

void CheckVisual(const Visual* visual, int depth) {
    // The compositor's pixels are 0x00RRGGBB words; on any other visual every
    // pixel would need converting each frame. (A 32-bit visual would read
    // their zero top byte as fully transparent.)
    if (visual->c_class != TrueColor || depth != 24 || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0x00FF00 || visual->blue_mask != 0x0000FF) {
        throw XFailure("the window's visual (depth " + std::to_string(depth) +
                       ") is not 24-bit TrueColor, the only kind drawn on");
    }
}

}  // namespace

ImagePresenter::ImagePresenter(Display* display, Window window, Visual* visual, int depth, int width, int height,
                               bool allow_shared_memory)
    : display_(display), window_(window), gc_(nullptr), width_(width), height_(height) {
    CheckVisual(visual, depth);
    if (!allow_shared_memory || !TryShared(visual, depth)) MakePlain(visual, depth);
    if (image_->bits_per_pixel != 32) {
        const int bits = image_->bits_per_pixel;
        Release();
        throw XFailure("the server stores " + std::to_string(bits) + " bits a pixel, not 32");
    }
    gc_ = XCreateGC(display, window, 0, nullptr);
}

bool ImagePresenter::TryShared(Visual* visual, int depth) {
    if (!XShmQueryExtension(display_)) return false;
    XImage* image = XShmCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &shm_,
                                    static_cast<unsigned>(width_), static_cast<unsigned>(height_));
    if (image == nullptr) return false;
    const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height_);
    shm_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shm_.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    void* address = shmat(shm_.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        return false;
    }
    shm_.shmaddr = image->data = static_cast<char*>(address);
    shm_.readOnly = False;
    // A server on another machine accepts the extension but cannot reach
    // this memory: the attach fails, and only a round trip tells.
    bool failed = false;
    {
        XErrorTrap trap(display_);
        XShmAttach(display_, &shm_);
        failed = trap.Failed();
    }
    // Marked for removal at once: the kernel frees the segment when both
    // sides have detached, even if this process is killed.
    shmctl(shm_.shmid, IPC_RMID, nullptr);
    if (failed) {
        shmdt(shm_.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        shm_ = {};
        return false;
    }
    image_ = image;
    shm_attached_ = true;
    return true;
}

void ImagePresenter::MakePlain(Visual* visual, int depth) {
    image_ = XCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                          static_cast<unsigned>(width_), static_cast<unsigned>(height_), 32, 0);
    if (image_ == nullptr) throw XFailure("cannot make an image of " + std::to_string(width_) + "x" +
                                          std::to_string(height_) + " pixels");
    // The pixels are written as this machine's words; Xlib swaps them on the
    // way when the server's byte order differs.
    image_->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    XInitImage(image_);
    plain_.assign(static_cast<std::size_t>(image_->bytes_per_line / 4) * static_cast<std::size_t>(height_), 0);
    image_->data = reinterpret_cast<char*>(plain_.data());
}

ImagePresenter::~ImagePresenter() {
    Release();
    XFreeGC(display_, gc_);
}

void ImagePresenter::Release() {
    if (shm_attached_) {
        XShmDetach(display_, &shm_);
        XSync(display_, False);
        shmdt(shm_.shmaddr);
    }
    if (image_ != nullptr) {
        image_->data = nullptr;  // not Xlib's to free
        XDestroyImage(image_);
        image_ = nullptr;
    }
    shm_attached_ = false;
}

PixelView ImagePresenter::Pixels() const {
    return PixelView(reinterpret_cast<Pixel*>(image_->data), width_, height_, image_->bytes_per_line / 4);
}

void ImagePresenter::Present(const std::vector<Rect>& rects) {
    const Rect all{0, 0, width_, height_};
    bool sent = false;
    for (const Rect& rect : rects) {
        const Rect r = Intersect(rect, all);
        if (r.Empty()) continue;
        const auto w = static_cast<unsigned>(r.width);
        const auto h = static_cast<unsigned>(r.height);
        if (shm_attached_) {
            XShmPutImage(display_, window_, gc_, image_, r.left, r.top, r.left, r.top, w, h, False);
        } else {
            XPutImage(display_, window_, gc_, image_, r.left, r.top, r.left, r.top, w, h);
        }
        sent = true;
    }
    // Sent with the loop's next flush, and not waited for: the server reads
    // the shared memory when it executes the request, so it copies what the
    // pixels are then. Had the next tick drawn there already, that is the
    // newer picture, which that tick presents too; the screen always ends
    // with the last frame drawn, and a tick saves a round trip to the server.
    if (sent && !shm_attached_) XFlush(display_);
}

}  // namespace zelvato::x11
