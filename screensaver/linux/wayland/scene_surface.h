// One surface of a run on Wayland and the view it shows: a wlr-layer-shell
// surface over an output (the screen saver's overlay, or the background),
// or an xdg_toplevel (a window of its own, or the full-screen window a
// compositor without layer shell gets). A window has a frame: the
// compositor's, asked for through xdg-decoration where it offers that, else
// libdecor's around it; the screen saver's surfaces never have one. The
// compositor (or the user, through the frame) decides its size; at
// each new size or scale the view is made again, laid out for the buffer:
// the surface's size times the scale of the outputs it shows on, at
// 96 x scale pixels per inch, so it is drawn sharp rather than enlarged.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "hosts/wayland/decor_frame.h"
#include "hosts/wayland/shm_buffers.h"
#include "hosts/wayland/wayland_display.h"
#include "screensaver/linux/loop_rules.h"
#include "screensaver/scene_views.h"
#include "screensaver/option_values.h"

struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_surface_v1;
struct zxdg_toplevel_decoration_v1;

namespace zelvato::wayland {

enum class SurfaceRole {
    Overlay,     // layer shell, above every window and panel, keyboard taken
    Background,  // layer shell, under every window, no input
    FullScreen,  // xdg_toplevel made full screen on its output
    Window,      // xdg_toplevel of its own
};

// What makes a view for a surface: the buffer's size and density in, the
// view out; end() ends the run (the screen saver's watch closed it).
using ViewMaker = std::function<std::unique_ptr<View>(int width, int height, int pixels_per_inch)>;

class SceneSurface final : private FrameEvents {
public:
    // output: the output the surface covers (null for a window);
    // window_size: a window's size until the compositor chooses one;
    // libdecor: what frames a window where the compositor draws no frames
    // (null: such a window goes without).
    SceneSurface(WaylandDisplay& display, SurfaceRole role, const Output* output, PixelSize window_size,
                 ViewMaker make_view, Libdecor* libdecor);
    ~SceneSurface() override;
    SceneSurface(const SceneSurface&) = delete;
    SceneSurface& operator=(const SceneSurface&) = delete;

    wl_surface* Surface() const { return surface_; }
    const Output* CoveredOutput() const { return output_; }
    // The compositor closed it (its output went, or the window's close).
    bool Closed() const { return closed_; }
    // The outputs' scales may have changed: laid out again if so.
    void OutputsChanged();
    void OutputGone(const Output& output);

    std::optional<std::int64_t> NextDeadline() const;
    // Runs the view's due timers and presents what changed.
    void Update(std::int64_t now);

    // Input in surface coordinates.
    void KeyDown();
    void Pointer(double x, double y, bool press);

private:
    friend struct SurfaceEvents;
    void MakeToplevel();
    void FrameConfigured(int width, int height) override { Configured(width, height); }
    void FrameClosed() override { closed_ = true; }
    void FrameCommitWanted() override { commit_wanted_ = true; }
    void Configured(int width, int height);
    int Scale() const;
    void Layout();

    WaylandDisplay& display_;
    SurfaceRole role_;
    const Output* output_;
    PixelSize window_size_;
    ViewMaker make_view_;
    wl_surface* surface_ = nullptr;
    zwlr_layer_surface_v1* layer_ = nullptr;
    xdg_surface* xdg_surface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    zxdg_toplevel_decoration_v1* decoration_ = nullptr;  // the compositor's frame
    std::unique_ptr<DecorFrame> decor_frame_;            // libdecor's frame
    bool commit_wanted_ = false;  // by a configure answered, or libdecor's frame
    PixelSize toplevel_size_;             // the last xdg_toplevel.configure
    std::vector<const Output*> entered_;  // the outputs it shows on
    bool closed_ = false;
    int width_ = 0;  // surface coordinates, as configured
    int height_ = 0;
    program::Settle settle_;  // a new size, laid out once it settles
    int laid_out_scale_ = 0;
    int laid_out_width_ = 0;
    int laid_out_height_ = 0;
    std::unique_ptr<ShmPresenter> presenter_;
    std::unique_ptr<View> view_;
};

}  // namespace zelvato::wayland
