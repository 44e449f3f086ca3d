// The live scene in the page's canvas: one SceneRun laid out for the canvas's
// backing store, its timers on the page's clock from the show, its changed
// rectangles composed and put into the canvas, and, once the page runs as a
// screen saver (full screen), the user's input handed to the scene's watch.
// The page's counterpart of screensaver/x11/scene_host.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "hosts/web/canvas_image.h"
#include "screensaver/input_watch.h"
#include "screensaver/scene_run.h"
#include "toolkit/compositor.h"

namespace zelvato::web {

class PageScene {
public:
    // Lays the scene out for `screen` and shows it (time 0 is now). told: the
    // failures the page has told already, shared by its runs.
    PageScene(const HostServices& services, const Screen& screen, const std::string& data_folder,
              ToldFailures& told, std::uint32_t seed);

    // From now on the screen saver's input rules apply: a key, a press on
    // the building or the backdrop, a movement after the first position end
    // the run.
    void WatchInput();
    bool Ended() const { return ended_; }

    // Delivers what is due, composes and puts the changed rectangles into the
    // canvas. Returns the milliseconds until the next timer event, if any.
    std::optional<std::int64_t> Update();

    // Input in the canvas's backing-store pixels.
    void KeyDown();
    void ButtonDown(int x, int y);
    void PointerAt(int x, int y);

private:
    std::int64_t shown_at_ = 0;
    SceneRun run_;
    Compositor compositor_;
    CanvasImage canvas_;
    DesktopShell& desktop_;
    std::unique_ptr<SceneInputWatch> watch_;
    bool ended_ = false;
};

}  // namespace zelvato::web
