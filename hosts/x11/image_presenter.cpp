#include "hosts/x11/image_presenter.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstddef>
#include <cstring>

#include "hosts/x11/x_connection.h"
#include "hosts/x11/x_errors.h"

namespace zelvato::x11 {

namespace {

// The compositor's own layout: no conversion needed.
bool IsNative(const Visual* visual, int depth) {
    return visual->c_class == TrueColor && depth == 24 && visual->red_mask == 0xFF0000 &&
           visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF;
}

// The server's value of an 8-bit channel in a field of `mask`: fewer bits
// keep the top ones; more repeat the value's bits from the top (so 255
// stays the field's largest value and a 10-bit field read back >> 2 gives
// the 8-bit value again).
std::array<unsigned long, 256> ChannelTable(unsigned long mask) {
    std::array<unsigned long, 256> table{};
    if (mask == 0) return table;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    for (unsigned value = 0; value < 256; ++value) {
        unsigned long field = 0;
        if (bits <= 8) {
            field = value >> (8 - bits);
        } else {
            for (int filled = 0; filled < bits; filled += 8) {
                const int room = bits - filled;
                field |= room >= 8 ? static_cast<unsigned long>(value) << (room - 8) : value >> (8 - room);
            }
        }
        table[value] = (field << shift) & mask;
    }
    return table;
}

}  // namespace

bool CanPresentOn(const Visual* visual) {
    return visual != nullptr && (visual->c_class == TrueColor || visual->c_class == DirectColor) &&
           visual->red_mask != 0 && visual->green_mask != 0 && visual->blue_mask != 0;
}

const char* VisualClassName(const Visual* visual) {
    switch (visual->c_class) {
        case StaticGray: return "StaticGray";
        case GrayScale: return "GrayScale";
        case StaticColor: return "StaticColor";
        case PseudoColor: return "PseudoColor";
        case TrueColor: return "TrueColor";
        case DirectColor: return "DirectColor";
        default: return "unknown";
    }
}

ImagePresenter::ImagePresenter(Display* display, Window window, Visual* visual, int depth, int width, int height,
                               bool allow_shared_memory, int left, int top)
    : display_(display), window_(window), gc_(nullptr), width_(width), height_(height), left_(left), top_(top) {
    if (!CanPresentOn(visual)) {
        throw XFailure(std::string("the window's visual (depth ") + std::to_string(depth) + " " +
                       VisualClassName(visual) + ") is not TrueColor or DirectColor, the kinds drawn on");
    }
    if (!allow_shared_memory || !TryShared(visual, depth)) MakePlain(visual, depth);
    converts_ = !IsNative(visual, depth) || image_->bits_per_pixel != 32 ||
                image_->byte_order != (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
    if (converts_) {
        frame_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
        channels_ = {ChannelTable(visual->red_mask), ChannelTable(visual->green_mask),
                     ChannelTable(visual->blue_mask)};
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
    plain_.assign((static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(height_) + 3) / 4, 0);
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
    if (converts_) return PixelView(const_cast<Pixel*>(frame_.data()), width_, height_, width_);
    return PixelView(reinterpret_cast<Pixel*>(image_->data), width_, height_, image_->bytes_per_line / 4);
}

void ImagePresenter::Convert(const Rect& r) {
    const bool native_order = image_->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
    const int bits = image_->bits_per_pixel;
    const auto& [red, green, blue] = channels_;
    for (int y = r.top; y < r.Bottom(); ++y) {
        const Pixel* from = frame_.data() + static_cast<std::ptrdiff_t>(y) * width_;
        char* row = image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line;
        for (int x = r.left; x < r.Right(); ++x) {
            const Pixel p = from[x];
            const unsigned long value = red[RedOf(p)] | green[GreenOf(p)] | blue[BlueOf(p)];
            if (native_order && bits == 32) {
                const auto word = static_cast<std::uint32_t>(value);
                std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &word, 4);
            } else if (native_order && bits == 16) {
                const auto half = static_cast<std::uint16_t>(value);
                std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 2, &half, 2);
            } else {
                // 8 or 24 bits a pixel, or the other byte order: Xlib's own.
                XPutPixel(image_, x, y, value);
            }
        }
    }
}

void ImagePresenter::Present(const std::vector<Rect>& rects) {
    const Rect all{0, 0, width_, height_};
    bool sent = false;
    for (const Rect& rect : rects) {
        const Rect r = Intersect(rect, all);
        if (r.Empty()) continue;
        if (converts_) Convert(r);
        const auto w = static_cast<unsigned>(r.width);
        const auto h = static_cast<unsigned>(r.height);
        if (shm_attached_) {
            XShmPutImage(display_, window_, gc_, image_, r.left, r.top, left_ + r.left, top_ + r.top, w, h, False);
        } else {
            XPutImage(display_, window_, gc_, image_, r.left, r.top, left_ + r.left, top_ + r.top, w, h);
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
