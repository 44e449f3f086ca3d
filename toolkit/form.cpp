#include "toolkit/form.h"

#include "toolkit/rounding.h"

namespace zelvato {

namespace {
// Past this many separate rectangles one covering rectangle is cheaper to
// track and hardly more to redraw.
constexpr std::size_t kMaxInvalidRects = 64;
}  // namespace

Form::Form(const FontEngine& fonts) : fonts_(fonts) {}

Control* Form::FindControl(const std::string& name) const {
    for (const auto& control : controls_) {
        if (control->Name() == name) return control.get();
    }
    return nullptr;
}

void Form::SetBounds(int left, int top, int width, int height) {
    const Rect next{left, top, width, height};
    if (next == bounds_) return;
    bounds_ = next;
    InvalidateAll();
}

void Form::SetColor(Pixel color) {
    if (color == color_) return;
    color_ = color;
    InvalidateAll();
}

void Form::ScaleForDensity(int pixels_per_inch) {
    if (pixels_per_inch != 96) {
        font_.height = MulDiv(font_.height, pixels_per_inch, 96);
        for (auto& control : controls_) control->ScaleBy(pixels_per_inch, 96);
    }
    pixels_per_inch_ = pixels_per_inch;
}

void Form::Invalidate(const Rect& rect) {
    const Rect clipped = Intersect(rect, Rect{0, 0, bounds_.width, bounds_.height});
    if (clipped.Empty()) return;
    for (Rect& existing : invalid_) {
        if (Intersect(existing, clipped) == clipped) return;
        if (Intersect(existing, clipped) == existing) {
            existing = clipped;
            return;
        }
    }
    if (invalid_.size() >= kMaxInvalidRects) {
        Rect all = clipped;
        for (const Rect& existing : invalid_) all = Union(all, existing);
        invalid_.assign(1, all);
        return;
    }
    invalid_.push_back(clipped);
}

void Form::InvalidateAll() {
    invalid_.clear();
    Invalidate(Rect{0, 0, bounds_.width, bounds_.height});
}

std::vector<Rect> Form::TakeInvalidRects() {
    std::vector<Rect> taken;
    taken.swap(invalid_);
    return taken;
}

}  // namespace zelvato
