// The software compositor: keeps one frame the size of a form and redraws only
// the rectangles the form reports as changed, so that a host presents a few
// small rectangles per tick instead of the whole screen.
#pragma once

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
    // outside). The first frame and a change of the form's size redraw all.
    std::vector<Rect> Compose(Form& form);
    // Redraws the whole form, whatever changed.
    void ComposeAll(Form& form);

    const Pixmap& Frame() const { return frame_; }

    // Cached scaled pictures and rendered captions (for tests and measuring).
    std::size_t CachedPictures() const { return pictures_.Size(); }
    std::size_t CachedTexts() const { return texts_.Size(); }

private:
    void Redraw(const Form& form, const Rect& area);

    Pixmap frame_;
    PictureCache pictures_;
    TextCache texts_;
};

// Joins rectangles wherever one covering rectangle is no larger than the two
// apart (a control moved by a few pixels becomes one rectangle).
std::vector<Rect> MergeRects(std::vector<Rect> rects);

}  // namespace zelvato
