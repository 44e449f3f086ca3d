// A window's frame drawn by libdecor around a content surface of the
// program's: a title bar with the title and the window's buttons, borders
// to resize it by, moving by the title bar. libdecor makes the surface's
// xdg_surface and xdg_toplevel and draws on surfaces of its own beside it;
// the program draws only the content, at the content size the frame tells.
#pragma once

#include "hosts/wayland/libdecor_library.h"

struct libdecor_configuration;
struct libdecor_frame;
struct wl_surface;

namespace zelvato::wayland {

// What the frame tells the window it surrounds.
class FrameEvents {
public:
    virtual ~FrameEvents() = default;
    // The content is to be width x height surface units from now on (the
    // size the compositor or the user chose, else the one it had).
    virtual void FrameConfigured(int width, int height) = 0;
    // The close button, or the compositor, closed the window.
    virtual void FrameClosed() = 0;
    // The frame's own surfaces changed: they show with the content
    // surface's next commit, which is to come even if the content did not.
    virtual void FrameCommitWanted() = 0;
};

class DecorFrame {
public:
    // A frame of `width` x `height` content around `content` (a surface
    // with no role yet), mapped at once.
    DecorFrame(Libdecor& libdecor, wl_surface* content, const char* title, const char* app_id, int width,
               int height, FrameEvents& events);
    ~DecorFrame();
    DecorFrame(const DecorFrame&) = delete;
    DecorFrame& operator=(const DecorFrame&) = delete;

private:
    friend struct DecorFrameEvents;
    void Configure(libdecor_configuration* configuration);

    Libdecor& libdecor_;
    FrameEvents& events_;
    int width_;
    int height_;
    libdecor_frame* frame_ = nullptr;
};

}  // namespace zelvato::wayland
