#include "toolkit/control_painter.h"

namespace zelvato {

void ControlPainter::Paint(const Control& control, Painter& painter) {
    switch (control.Kind()) {
        case ControlKind::Image:
            PaintImage(static_cast<const TImage&>(control), painter);
            break;
        case ControlKind::Label:
            PaintLabel(static_cast<const TLabel&>(control), painter);
            break;
        case ControlKind::BitBtn:
            PaintButton(static_cast<const TBitBtn&>(control), painter);
            break;
    }
}

Rect OpaqueArea(const Control& control) {
    const Rect bounds = control.Bounds();
    switch (control.Kind()) {
        case ControlKind::Image: {
            const auto& image = static_cast<const TImage&>(control);
            if (!image.Picture() || IsKeyed(*image.Picture(), image.Transparent())) return {};
            const Rect area = PictureArea(image);
            return Intersect(bounds, Rect{bounds.left + area.left, bounds.top + area.top, area.width, area.height});
        }
        case ControlKind::Label:
            return static_cast<const TLabel&>(control).Transparent() ? Rect{} : bounds;
        case ControlKind::BitBtn:
            return bounds;
    }
    return {};
}

void ControlPainter::PaintImage(const TImage& image, Painter& painter) {
    const Rect area = PictureArea(image);
    if (area.Empty()) return;
    const PicturePtr& picture = image.Picture();
    const bool keyed = IsKeyed(*picture, image.Transparent());
    const bool resampled = area.width != picture->pixels.width || area.height != picture->pixels.height;
    if (!keyed && resampled && std::int64_t{area.width} * area.height > keep_limit_) {
        // A backdrop stretched over the screen would cost a second screenful
        // of memory if kept; its visible part is resampled where it is drawn
        // instead, which is seldom, as the controls above hide it from most
        // of what a tick redraws.
        const Painter::Exposed exposed = painter.Expose(area);
        ScaleRegionInto(*picture, area.width, area.height, exposed.within, exposed.pixels);
        return;
    }
    const ScaledImage& scaled = pictures_.Get(picture, area.width, area.height, keyed);
    painter.DrawPicture(ScaledPicture{scaled.pixels.get(), &scaled.mask}, area.left, area.top);
}

template <typename LineX>
void ControlPainter::PaintText(const RenderedText& text, int top, LineX line_x, bool enabled, Pixel color,
                               Painter& painter) {
    int y = top;
    for (const RenderedLine& line : text.lines) {
        const int x = line_x(line.mask.width);
        if (enabled) {
            painter.DrawCoverage(line.mask, x, y, color);
        } else {
            painter.DrawCoverage(line.mask, x + 1, y + 1, colors::White);
            painter.DrawCoverage(line.mask, x, y, kGrayTextColor);
        }
        y += line.height;
    }
}

void ControlPainter::PaintLabel(const TLabel& label, Painter& painter) {
    const int width = label.Width();
    if (!label.Transparent()) painter.FillRect(Rect{0, 0, width, label.Height()}, label.Color());
    const RenderedText& text =
        texts_.Get(fonts_, label.Caption(), label.Font(), WrapWidthOf(label.WordWrap(), width));
    const TAlignment alignment = label.Alignment();
    auto line_x = [width, alignment](int line_width) {
        switch (alignment) {
            case TAlignment::Center:
                return (width - line_width) / 2;
            case TAlignment::RightJustify:
                return width - line_width;
            case TAlignment::LeftJustify:
                break;
        }
        return 0;
    };
    PaintText(text, 0, line_x, label.Enabled(), label.Font().color, painter);
}

void ControlPainter::PaintButton(const TBitBtn& button, Painter& painter) {
    const int w = button.Width();
    const int h = button.Height();
    painter.FillRect(Rect{0, 0, w, h}, bevel::Face);
    // Outer ring, then the inner one; bottom and right are drawn last so
    // that they own the corners, as a raised edge does.
    painter.FillRect(Rect{0, 0, w, 1}, bevel::Highlight);
    painter.FillRect(Rect{0, 0, 1, h}, bevel::Highlight);
    painter.FillRect(Rect{1, 1, w - 2, 1}, bevel::Light);
    painter.FillRect(Rect{1, 1, 1, h - 2}, bevel::Light);
    painter.FillRect(Rect{1, h - 2, w - 2, 1}, bevel::Shadow);
    painter.FillRect(Rect{w - 2, 1, 1, h - 2}, bevel::Shadow);
    painter.FillRect(Rect{0, h - 1, w, 1}, bevel::DarkShadow);
    painter.FillRect(Rect{w - 1, 0, 1, h}, bevel::DarkShadow);

    const RenderedText& text = texts_.Get(fonts_, button.Caption(), button.Font(), -1);
    auto line_x = [w](int line_width) { return (w - line_width) / 2; };
    PaintText(text, (h - text.height) / 2, line_x, button.Enabled(), button.Font().color, painter);
}

}  // namespace zelvato
