// A run in the page's canvas: the view every composing host uses (the live
// scene, or the still on a canvas too low for it), laid out for the canvas's
// backing store on the page's clock, and its changed rectangles put into the
// canvas. Once the page runs as a screen saver (full screen), the user's
// input is handed to the view.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "hosts/web/canvas_image.h"
#include "screensaver/scene_views.h"

namespace zelvato::web {

class PageScene {
public:
    // Lays the view out for a canvas of width x height and shows it (time 0
    // is now).
    PageScene(int width, int height, const SceneSetup& setup);

    // From now on the screen saver's input rules apply: a key, a press on
    // the building or the backdrop, a movement after the first position end
    // the run.
    void WatchInput();
    bool Ended() const { return ended_; }

    // Delivers what is due, composes and puts the changed rectangles into the
    // canvas. Returns the milliseconds until the next timer event, if any.
    std::optional<std::int64_t> Update();

    // Input in the canvas's backing-store pixels.
    void KeyDown() { view_->KeyDown(); }
    void ButtonDown(int x, int y) { view_->ButtonDown(x, y); }
    void PointerAt(int x, int y) { view_->PointerAt(x, y); }

private:
    const Clock& clock_;
    std::unique_ptr<View> view_;
    CanvasImage canvas_;
    bool watched_ = false;
    bool ended_ = false;
};

}  // namespace zelvato::web
