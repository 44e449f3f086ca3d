#include "toolkit/compositor.h"

#include <algorithm>
#include <cstdint>

#include "toolkit/control_painter.h"

namespace zelvato {

namespace {

std::int64_t Area(const Rect& r) { return r.Empty() ? 0 : std::int64_t{r.width} * r.height; }

}  // namespace

std::vector<Rect> MergeRects(std::vector<Rect> rects) {
    std::erase_if(rects, [](const Rect& r) { return r.Empty(); });
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const Rect u = Union(rects[i], rects[j]);
                if (Area(u) <= Area(rects[i]) + Area(rects[j])) {
                    rects[i] = u;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    return rects;
}

void Compositor::SetTarget(PixelView target) {
    target_ = target;
    if (!target_.Empty()) frame_ = Pixmap();
    stale_ = true;
}

PixelView Compositor::Target() { return target_.Empty() ? PixelView(frame_) : target_; }

bool Compositor::FitToForm(const Form& form) {
    const int width = std::max(0, form.ClientWidth());
    const int height = std::max(0, form.ClientHeight());
    if (!target_.Empty()) return false;  // the host sizes its own pixels
    if (frame_.width == width && frame_.height == height) return false;
    frame_ = Pixmap(width, height);
    return true;
}

std::vector<Rect> Compositor::Compose(Form& form, std::size_t budget) {
    if (FitToForm(form) || stale_) {
        ComposeAll(form);
        const PixelView out = Target();
        if (out.Empty()) return {};
        return {Rect{0, 0, out.width, out.height}};
    }
    // Pictures replaced since the last frame are released before any new one
    // is scaled, so a change of backdrop never holds two at once.
    pictures_.Prune(form);
    texts_.Prune(form);
    // What changed now comes first: the car's few pixels do not wait behind
    // the rest of a photograph.
    std::vector<Rect> changed = form.TakeInvalidRects();
    changed.insert(changed.end(), pending_.begin(), pending_.end());
    pending_ = MergeRects(std::move(changed));
    std::vector<Rect> drawn;
    std::size_t left = budget;
    while (!pending_.empty()) {
        const Rect r = pending_.front();
        const auto area = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
        if (area <= left) {
            Redraw(form, r);
            drawn.push_back(r);
            left -= area;
            pending_.erase(pending_.begin());
            continue;
        }
        // Whole rows of it, at least one row a call so that every change is
        // drawn in the end.
        int rows = static_cast<int>(left / static_cast<std::size_t>(r.width));
        if (rows == 0 && drawn.empty()) rows = 1;
        if (rows == 0) break;
        const Rect band{r.left, r.top, r.width, rows};
        Redraw(form, band);
        drawn.push_back(band);
        pending_.front() = Rect{r.left, r.top + rows, r.width, r.height - rows};
        break;
    }
    return drawn;
}

void Compositor::ComposeAll(Form& form) {
    form.TakeInvalidRects();
    pending_.clear();
    FitToForm(form);
    pictures_.Prune(form);
    texts_.Prune(form);
    const PixelView out = Target();
    stale_ = out.Empty();
    if (out.Empty()) return;
    Redraw(form, Rect{0, 0, out.width, out.height});
}

void Compositor::Redraw(const Form& form, const Rect& area) {
    // Pictures and labels in creation order, then the windowed controls,
    // which lie above all of them, in their own creation order.
    std::vector<const Control*> shown;
    for (const bool windowed : {false, true}) {
        for (const auto& control : form.Controls()) {
            if (control->IsWindowed() != windowed || !control->Visible()) continue;
            if (!Intersect(control->Bounds(), area).Empty()) shown.push_back(control.get());
        }
    }
    // What lies under a control that covers the whole area would only be
    // painted over: drawing starts at the topmost such control.
    std::size_t first = shown.size();
    while (first > 0 && Intersect(OpaqueArea(*shown[first - 1]), area) != area) --first;
    const PixelView out = Target();
    if (first == 0) {
        Painter(out, area, 0, 0).FillRect(area, form.Color());
    } else {
        --first;
    }
    // A picture resampled to half the frame or more is not worth keeping.
    const std::int64_t keep_limit = std::int64_t{out.width} * out.height / 2;
    ControlPainter painter(form.Fonts(), pictures_, texts_, keep_limit);
    for (std::size_t i = first; i < shown.size(); ++i) {
        Painter local = Painter(out, area, 0, 0).Sub(shown[i]->Bounds());
        painter.Paint(*shown[i], local);
    }
}

}  // namespace zelvato
