// A few lines of text in a box in the lower left corner of a composed frame,
// above the form (the frame rate of -fps). The box is a label of a small
// form of its own, drawn by a compositor of its own; it is copied into the
// frame over whatever the form's compositor redrew beneath it, so the
// host still presents only the changed rectangles: those, and the box when
// its text changed.
#pragma once

#include <string>
#include <vector>

#include "toolkit/compositor.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace zelvato {

class CornerText {
public:
    // The box is made wide and high enough for `widest`, so its size stays
    // as the text changes.
    CornerText(const FontEngine& fonts, const std::string& widest);

    void SetText(const std::string& text);
    const std::string& Text() const { return label_->Caption(); }

    // Where the box lies in a frame of width x height.
    Rect Area(int width, int height) const;

    // After the form's compositor drew `redrawn` into `target`: paints the
    // box over its part of them and returns the rectangles to present.
    std::vector<Rect> PaintOver(PixelView target, std::vector<Rect> redrawn);

private:
    Form form_;
    TLabel* label_;
    Compositor compositor_;
    bool changed_ = true;
};

}  // namespace zelvato
