// The software compositor: keeps one frame the size of a form and redraws only
// the rectangles the form reports as changed, so that a host presents a few
// small rectangles per tick instead of the whole screen.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/geometry.h"
#include "toolkit/picture_scaler.h"
#include "toolkit/pixmap.h"
#include "toolkit/text_cache.h"

namespace zelvato {

class Compositor {
public:
    // Redraws what changed since the last call and returns the rectangles a
    // host must present (form coordinates, not overlapping the frame's
    // outside). The first frame, a change of the form's size and a new
    // target redraw all.
    //
    // `budget` bounds the pixels one call redraws after the first frame (a
    // host whose every frame must be short, the page, sets it): a larger
    // change, a new photograph over the whole screen, is redrawn in bands
    // of whole rows over the next calls, and Pending() says so meanwhile.
    // Each band shows the form as it is when drawn; once none is pending the
    // frame equals an unbounded one.
    static constexpr std::size_t kNoBudget = std::numeric_limits<std::size_t>::max();
    std::vector<Rect> Compose(Form& form, std::size_t budget = kNoBudget);
    bool Pending() const { return !pending_.empty(); }
    // Redraws the whole form, whatever changed.
    void ComposeAll(Form& form);

    // Draws from now on into pixels the host presents from (a DIB section, a
    // shared-memory image) instead of a frame of its own, so the screen's
    // pixels are held once. The view must have the form's size and outlive
    // its use here; an empty view returns to a frame of the compositor's own.
    void SetTarget(PixelView target);
    // Where the form is drawn: the host's target or the compositor's frame.
    PixelView Target();

    // The compositor's own frame (empty while it draws into a target).
    const Pixmap& Frame() const { return frame_; }

    // Cached scaled pictures (for tests and measuring).
    std::size_t CachedPictures() const { return pictures_.Size(); }

private:
    // Makes the drawing surface the form's size; true when it was remade.
    bool FitToForm(const Form& form);
    void Redraw(const Form& form, const Rect& area);

    Pixmap frame_;
    PixelView target_;
    bool stale_ = true;  // the surface holds nothing of the form yet
    std::vector<Rect> pending_;  // changed, not yet redrawn (a bounded Compose)
    PictureCache pictures_;
    TextCache texts_;
};

// Joins rectangles wherever one covering rectangle is no larger than the two
// apart (a control moved by a few pixels becomes one rectangle).
std::vector<Rect> MergeRects(std::vector<Rect> rects);

}  // namespace zelvato
