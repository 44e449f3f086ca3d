#include "screensaver/linux/wayland/scene_surface.h"

#include <wayland-client.h>

#include <algorithm>
#include <cmath>

#include "hosts/posix/monotonic_clock.h"
#include "hosts/wayland/layer_shell.h"
#include "hosts/wayland/protocols/xdg-decoration-client.h"
#include "hosts/wayland/protocols/xdg-shell-client.h"

namespace zelvato::wayland {

namespace {

SceneSurface& Of(void* data) { return *static_cast<SceneSurface*>(data); }

constexpr int kBaseDpi = 96;
constexpr const char* kTitle = "Zelvato";
constexpr const char* kAppId = "zelvato";

}  // namespace

struct SurfaceEvents {
    static const wl_surface_listener surface;
    static const zwlr_layer_surface_v1_listener layer;
    static const xdg_surface_listener xdg;
    static const xdg_toplevel_listener toplevel;
    static const zxdg_toplevel_decoration_v1_listener decoration;
};

const wl_surface_listener SurfaceEvents::surface = {
    [](void* data, wl_surface*, wl_output* output) {
        SceneSurface& s = Of(data);
        const Output* o = s.display_.AllOutputs().Find(output);
        if (o != nullptr && std::find(s.entered_.begin(), s.entered_.end(), o) == s.entered_.end()) {
            s.entered_.push_back(o);
            s.OutputsChanged();
        }
    },
    [](void* data, wl_surface*, wl_output* output) {
        SceneSurface& s = Of(data);
        const Output* o = s.display_.AllOutputs().Find(output);
        if (o != nullptr) s.OutputGone(*o);
    },
};

const zwlr_layer_surface_v1_listener SurfaceEvents::layer = {
    [](void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
        zwlr_layer_surface_v1_ack_configure(layer, serial);
        Of(data).Configured(static_cast<int>(width), static_cast<int>(height));
    },
    [](void* data, zwlr_layer_surface_v1*) { Of(data).closed_ = true; },
};

const xdg_surface_listener SurfaceEvents::xdg = {
    [](void* data, xdg_surface* surface, uint32_t serial) {
        xdg_surface_ack_configure(surface, serial);
        SceneSurface& s = Of(data);
        s.Configured(s.toplevel_size_.width, s.toplevel_size_.height);
    },
};

const xdg_toplevel_listener SurfaceEvents::toplevel = {
    [](void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
        Of(data).toplevel_size_ = PixelSize{width, height};
    },
    [](void* data, xdg_toplevel*) { Of(data).closed_ = true; },
    [](void*, xdg_toplevel*, int32_t, int32_t) {},
    [](void*, xdg_toplevel*, wl_array*) {},
};

const zxdg_toplevel_decoration_v1_listener SurfaceEvents::decoration = {
    // The mode the compositor chose. Server side is what was asked for; a
    // compositor that offers the protocol and answers client side (none of
    // Debian 12's does) leaves the window unframed, as libdecor frames
    // only a toplevel of its own making.
    .configure = [](void*, zxdg_toplevel_decoration_v1*, uint32_t) {},
};

SceneSurface::SceneSurface(WaylandDisplay& display, SurfaceRole role, const Output* output, PixelSize window_size,
                           ViewMaker make_view, Libdecor* libdecor)
    : display_(display),
      role_(role),
      output_(output),
      window_size_(window_size),
      make_view_(std::move(make_view)),
      surface_(wl_compositor_create_surface(display.Compositor())) {
    wl_surface_add_listener(surface_, &SurfaceEvents::surface, this);
    if (role == SurfaceRole::Overlay || role == SurfaceRole::Background) {
        const bool overlay = role == SurfaceRole::Overlay;
        layer_ = zwlr_layer_shell_v1_get_layer_surface(
            display.LayerShell(), surface_, output->output,
            overlay ? ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY : ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND, "zelvato");
        zwlr_layer_surface_v1_set_anchor(layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                     ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                     ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        // The whole output, panels' reserved edges included.
        zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, overlay ? 1 : 0);
        zwlr_layer_surface_v1_add_listener(layer_, &SurfaceEvents::layer, this);
        if (!overlay) {
            // Clicks and keys go through the background to the desktop.
            wl_region* nothing = wl_compositor_create_region(display.Compositor());
            wl_surface_set_input_region(surface_, nothing);
            wl_region_destroy(nothing);
        }
    } else if (role == SurfaceRole::Window && display.DecorationManager() == nullptr && libdecor != nullptr) {
        // libdecor makes the xdg_toplevel, maps it and asks for the first
        // configure itself.
        decor_frame_ = std::make_unique<DecorFrame>(*libdecor, surface_, kTitle, kAppId, window_size.width,
                                                    window_size.height, static_cast<FrameEvents&>(*this));
    } else {
        MakeToplevel();
    }
    // The first commit carries no buffer: it asks for the first configure.
    if (!decor_frame_) wl_surface_commit(surface_);
}

void SceneSurface::MakeToplevel() {
    xdg_surface_ = xdg_wm_base_get_xdg_surface(display_.WmBase(), surface_);
    xdg_surface_add_listener(xdg_surface_, &SurfaceEvents::xdg, this);
    toplevel_ = xdg_surface_get_toplevel(xdg_surface_);
    xdg_toplevel_add_listener(toplevel_, &SurfaceEvents::toplevel, this);
    xdg_toplevel_set_title(toplevel_, kTitle);
    xdg_toplevel_set_app_id(toplevel_, kAppId);
    if (role_ == SurfaceRole::FullScreen) {
        // A screen saver covers the output, frameless by nature.
        xdg_toplevel_set_fullscreen(toplevel_, output_->output);
    } else if (display_.DecorationManager() != nullptr) {
        // Asked before the first commit, so the first configure already
        // has the window's size inside the compositor's frame.
        decoration_ = zxdg_decoration_manager_v1_get_toplevel_decoration(display_.DecorationManager(), toplevel_);
        zxdg_toplevel_decoration_v1_add_listener(decoration_, &SurfaceEvents::decoration, this);
        zxdg_toplevel_decoration_v1_set_mode(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
}

SceneSurface::~SceneSurface() {
    view_.reset();
    presenter_.reset();
    decor_frame_.reset();
    if (layer_ != nullptr) zwlr_layer_surface_v1_destroy(layer_);
    // The decoration goes before its toplevel, as the protocol requires.
    if (decoration_ != nullptr) zxdg_toplevel_decoration_v1_destroy(decoration_);
    if (toplevel_ != nullptr) xdg_toplevel_destroy(toplevel_);
    if (xdg_surface_ != nullptr) xdg_surface_destroy(xdg_surface_);
    wl_surface_destroy(surface_);
}

int SceneSurface::Scale() const {
    // The largest scale of the outputs it shows on, so it is sharp on each;
    // before it shows anywhere, its own output's, or 1.
    int scale = 0;
    for (const Output* o : entered_) scale = std::max(scale, o->scale);
    if (scale == 0 && output_ != nullptr) scale = output_->scale;
    return std::max(1, scale);
}

void SceneSurface::Configured(int width, int height) {
    // A size of 0 leaves it to the client: the size it has, else the
    // output's, or the window's own.
    if (width <= 0 || height <= 0) {
        if (width_ > 0 && height_ > 0) {
            width = width_;
            height = height_;
        } else if (output_ != nullptr) {
            width = output_->LogicalWidth();
            height = output_->LogicalHeight();
        } else {
            width = window_size_.width;
            height = window_size_.height;
        }
    }
    width_ = width;
    height_ = height;
    // The first size is laid out at once; later ones (a window dragged to a
    // new size sends a stream of them) once they settle.
    if (!view_) {
        Layout();
    } else if (width_ == laid_out_width_ && height_ == laid_out_height_) {
        settle_.Cancel();
    } else {
        settle_.Changed(posix::MonotonicMillis());
    }
    // The configure is answered at once, with the frame it has: a compositor
    // that waits for its clients' commits before the next step of a drag
    // (sway's transactions) would otherwise wait out its timeout each time.
    if (view_) commit_wanted_ = true;
}

void SceneSurface::OutputsChanged() {
    if (width_ > 0) Layout();
}

void SceneSurface::OutputGone(const Output& output) {
    entered_.erase(std::remove(entered_.begin(), entered_.end(), &output), entered_.end());
    if (output_ == &output) {
        output_ = nullptr;
        closed_ = true;
        return;
    }
    OutputsChanged();
}

void SceneSurface::Layout() {
    const int scale = Scale();
    if (width_ <= 0 || height_ <= 0) return;
    if (scale == laid_out_scale_ && width_ == laid_out_width_ && height_ == laid_out_height_ && view_) return;
    laid_out_scale_ = scale;
    laid_out_width_ = width_;
    laid_out_height_ = height_;
    // The old view and buffers go first: two sets of a large output's
    // frames need not exist at once.
    view_.reset();
    presenter_.reset();
    const int width = width_ * scale;
    const int height = height_ * scale;
    presenter_ = std::make_unique<ShmPresenter>(display_.Shm(), surface_, width, height, scale);
    view_ = make_view_(width, height, kBaseDpi * scale);
}

std::optional<std::int64_t> SceneSurface::NextDeadline() const {
    if (!view_) return std::nullopt;
    program::Wake wake;
    wake.At(view_->NextDeadline());
    wake.At(settle_.Deadline());
    return wake.Earliest();
}

void SceneSurface::Update(std::int64_t now) {
    if (!view_ || closed_) return;
    if (settle_.Due(now)) Layout();
    const std::uint64_t commits = presenter_->Commits();
    presenter_->Changed(view_->Update(now));
    presenter_->Present(view_->Pixels());
    // A configure answered, or libdecor's frame parts (subsurfaces shown
    // with the content's commit): a commit without a new frame when the
    // content had none to make.
    if (commit_wanted_ && presenter_->Commits() == commits) wl_surface_commit(surface_);
    commit_wanted_ = false;
}

void SceneSurface::KeyDown() {
    if (view_) view_->KeyDown();
}

void SceneSurface::Pointer(double x, double y, bool press) {
    if (!view_) return;
    // Surface coordinates to the buffer's pixels the view is laid out in.
    const int scale = laid_out_scale_;
    const int px = static_cast<int>(std::floor(x * scale));
    const int py = static_cast<int>(std::floor(y * scale));
    if (press) {
        view_->ButtonDown(px, py);
    } else {
        view_->PointerAt(px, py);
    }
}

}  // namespace zelvato::wayland
