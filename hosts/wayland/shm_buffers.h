// Puts a frame on a wl_surface through wl_shm: a short chain of XRGB8888
// buffers in anonymous shared memory (memfd), each remembering what it
// missed while others were shown, so a commit copies and damages only the
// rectangles that changed. One frame callback per commit, and no commit
// while one is pending: a surface the compositor does not show (hidden,
// on an output switched off) gets no callback, so nothing is sent until it
// shows again, and then everything that changed meanwhile.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/wayland/buffer_damage.h"
#include "toolkit/geometry.h"
#include "toolkit/pixmap.h"

struct wl_buffer;
struct wl_callback;
struct wl_shm;
struct wl_surface;

namespace zelvato::wayland {

class ShmPresenter {
public:
    // A frame of width x height buffer pixels on `surface`, drawn at
    // `scale` buffer pixels per surface unit.
    ShmPresenter(wl_shm* shm, wl_surface* surface, int width, int height, int scale);
    ~ShmPresenter();
    ShmPresenter(const ShmPresenter&) = delete;
    ShmPresenter& operator=(const ShmPresenter&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // The frame changed in these rectangles (buffer pixels).
    void Changed(const std::vector<Rect>& rects) { damage_.Changed(rects); }
    // Commits what changed from `frame` (the frame's pixels, its size) when
    // no frame callback is pending and a buffer is free; otherwise it waits
    // for them. Throws std::runtime_error when no buffer can be made.
    void Present(const PixelView& frame);
    // How many commits were made (for the protocol's tests and measuring).
    std::uint64_t Commits() const { return commits_; }

private:
    struct Buffer {
        wl_buffer* buffer = nullptr;
        std::uint32_t* pixels = nullptr;
        std::size_t bytes = 0;
        bool busy = false;  // held by the compositor until it releases it
    };
    friend struct ShmEvents;

    Buffer* FreeBuffer(std::size_t& index);
    void MakeBuffer();

    wl_shm* shm_;
    wl_surface* surface_;
    int width_;
    int height_;
    BufferDamage damage_;
    std::vector<Buffer> buffers_;
    wl_callback* frame_callback_ = nullptr;
    std::uint64_t commits_ = 0;
};

}  // namespace zelvato::wayland
