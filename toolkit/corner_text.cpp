#include "toolkit/corner_text.h"

#include <algorithm>

#include "toolkit/text_layout.h"

namespace zelvato {

namespace {

// The box's distance from the frame's edges, and the text's from the box's.
constexpr int kMargin = 8;
constexpr int kPadding = 4;

TFont CornerFont() {
    TFont font;
    font.height = -13;
    font.color = colors::White;
    return font;
}

}  // namespace

CornerText::CornerText(const FontEngine& fonts, const std::string& widest) : form_(fonts) {
    label_ = form_.Create<TLabel>("Corner");
    label_->SetFont(CornerFont());
    label_->SetColor(colors::Black);
    label_->SetTransparent(false);
    const TextExtent extent =
        MeasureLines(fonts, CornerFont(), SplitCaption(fonts, CornerFont(), widest, false, 0));
    const int width = extent.width + 2 * kPadding;
    const int height = extent.height + 2 * kPadding;
    form_.SetColor(colors::Black);
    form_.SetBounds(0, 0, width, height);
    label_->SetBounds(kPadding, kPadding, extent.width, extent.height);
}

void CornerText::SetText(const std::string& text) {
    if (text == label_->Caption()) return;
    label_->SetCaption(text);
    changed_ = true;
}

Rect CornerText::Area(int width, int height) const {
    return Intersect(Rect{kMargin, height - kMargin - form_.Height(), form_.Width(), form_.Height()},
                     Rect{0, 0, width, height});
}

std::vector<Rect> CornerText::PaintOver(PixelView target, std::vector<Rect> redrawn) {
    const Rect box = Area(target.width, target.height);
    if (box.Empty()) return redrawn;
    compositor_.Compose(form_);
    const Pixmap& drawn = compositor_.Frame();
    // The box's top left in the frame; it may be clipped at the frame's top.
    const int origin_x = kMargin;
    const int origin_y = target.height - kMargin - form_.Height();
    const auto copy = [&](const Rect& r) {
        for (int y = r.top; y < r.Bottom(); ++y) {
            const Pixel* from = &drawn.pixels[static_cast<std::size_t>(y - origin_y) * static_cast<std::size_t>(drawn.width) +
                                              static_cast<std::size_t>(r.left - origin_x)];
            std::copy(from, from + r.width, target.Row(y) + r.left);
        }
    };
    if (changed_) {
        changed_ = false;
        copy(box);
        redrawn.push_back(box);
        return MergeRects(std::move(redrawn));
    }
    for (const Rect& r : redrawn) {
        const Rect part = Intersect(r, box);
        if (!part.Empty()) copy(part);
    }
    return redrawn;
}

}  // namespace zelvato
