#include "hosts/wayland/shm_buffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace zelvato::wayland {

namespace {

// Two buffers let the compositor read one while the next is filled; a
// third only when it holds both (it has not released the older yet).
constexpr std::size_t kMaxBuffers = 3;

}  // namespace

struct ShmEvents {
    static const wl_buffer_listener buffer;
    static const wl_callback_listener frame;
};

const wl_buffer_listener ShmEvents::buffer = {
    .release = [](void* data, wl_buffer*) { static_cast<ShmPresenter::Buffer*>(data)->busy = false; },
};

const wl_callback_listener ShmEvents::frame = {
    .done =
        [](void* data, wl_callback* callback, uint32_t) {
            auto* self = static_cast<ShmPresenter*>(data);
            wl_callback_destroy(callback);
            self->frame_callback_ = nullptr;
        },
};

ShmPresenter::ShmPresenter(wl_shm* shm, wl_surface* surface, int width, int height, int scale)
    : shm_(shm), surface_(surface), width_(width), height_(height), damage_(Rect{0, 0, width, height}) {
    buffers_.reserve(kMaxBuffers);  // the listeners hold pointers into it
    wl_surface_set_buffer_scale(surface_, scale);
}

ShmPresenter::~ShmPresenter() {
    if (frame_callback_ != nullptr) wl_callback_destroy(frame_callback_);
    for (Buffer& b : buffers_) {
        wl_buffer_destroy(b.buffer);
        munmap(b.pixels, b.bytes);
    }
}

void ShmPresenter::MakeBuffer() {
    const int stride = width_ * 4;
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height_);
    // Anonymous: nothing in /dev/shm or anywhere else outlives the program.
    const int fd = memfd_create("zelvato-frame", MFD_CLOEXEC);
    if (fd < 0) throw std::runtime_error(std::string("cannot make a frame buffer: ") + std::strerror(errno));
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        const int error = errno;
        close(fd);
        throw std::runtime_error(std::string("cannot make a frame buffer: ") + std::strerror(error));
    }
    void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        const int error = errno;
        close(fd);
        throw std::runtime_error(std::string("cannot map a frame buffer: ") + std::strerror(error));
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(bytes));
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width_, height_, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    buffers_.push_back(Buffer{buffer, static_cast<std::uint32_t*>(pixels), bytes, false});
    wl_buffer_add_listener(buffer, &ShmEvents::buffer, &buffers_.back());
    damage_.AddBuffer();
}

ShmPresenter::Buffer* ShmPresenter::FreeBuffer(std::size_t& index) {
    for (std::size_t i = 0; i < buffers_.size(); ++i) {
        if (!buffers_[i].busy) {
            index = i;
            return &buffers_[i];
        }
    }
    if (buffers_.size() == kMaxBuffers) return nullptr;
    MakeBuffer();
    index = buffers_.size() - 1;
    return &buffers_.back();
}

void ShmPresenter::Present(const PixelView& frame) {
    if (frame_callback_ != nullptr || !damage_.HasPending()) return;
    std::size_t index = 0;
    Buffer* buffer = FreeBuffer(index);
    if (buffer == nullptr) return;  // a release brings the next turn
    const CommitPlan plan = damage_.Commit(index);
    // The compositor draws 0x00RRGGBB in 32-bit words, XRGB8888 but for the
    // unused byte, which is set: a compositor that copies it through (weston)
    // would otherwise take the pixels for transparent in its screenshots.
    for (const Rect& r : plan.copy) {
        for (int y = r.top; y < r.Bottom(); ++y) {
            std::uint32_t* to =
                buffer->pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + r.left;
            const Pixel* from = frame.Row(y) + r.left;
            for (int x = 0; x < r.width; ++x) to[x] = from[x] | 0xFF000000u;
        }
    }
    wl_surface_attach(surface_, buffer->buffer, 0, 0);
    for (const Rect& r : plan.damage) wl_surface_damage_buffer(surface_, r.left, r.top, r.width, r.height);
    frame_callback_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frame_callback_, &ShmEvents::frame, this);
    wl_surface_commit(surface_);
    buffer->busy = true;
    ++commits_;
}

}  // namespace zelvato::wayland
