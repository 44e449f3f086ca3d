// How each kind of control looks: pictures scaled into their bounds, labels
// with their background and text, bitmap buttons as raised 3D faces. Lit and
// unlit lamps of the scene are enabled and disabled captions.
#pragma once

#include <cstdint>

#include "toolkit/controls.h"
#include "toolkit/painter.h"
#include "toolkit/picture_scaler.h"
#include "toolkit/text_cache.h"

namespace zelvato {

namespace bevel {
// The classic raised button: white outer highlight, a lighter inner one, a
// dark grey inner shadow and a black outer edge at the bottom and right.
constexpr Pixel Face = colors::ButtonFace;
constexpr Pixel Highlight = colors::White;
constexpr Pixel Light = MakePixel(227, 227, 227);
constexpr Pixel Shadow = MakePixel(160, 160, 160);
constexpr Pixel DarkShadow = colors::Black;
}  // namespace bevel

// A disabled caption is drawn embossed: once in white one pixel down and to
// the right, then in this grey at its place.
constexpr Pixel kGrayTextColor = colors::Gray;

// The part of the control's bounds (form coordinates) that its painting
// covers completely, hiding whatever lies below: empty for controls that let
// something show through.
Rect OpaqueArea(const Control& control);

class ControlPainter {
public:
    // Pictures resampled to more than keep_limit pixels are not kept in the
    // cache but resampled where they are drawn.
    ControlPainter(const FontEngine& fonts, PictureCache& pictures, TextCache& texts, std::int64_t keep_limit)
        : fonts_(fonts), pictures_(pictures), texts_(texts), keep_limit_(keep_limit) {}

    // Paints `control` with `painter`'s origin at the control's top-left and
    // its clip inside the control's bounds.
    void Paint(const Control& control, Painter& painter);

private:
    void PaintImage(const TImage& image, Painter& painter);
    void PaintLabel(const TLabel& label, Painter& painter);
    void PaintButton(const TBitBtn& button, Painter& painter);
    // The lines of `text`, each placed by `line_x`, from `top` downward.
    template <typename LineX>
    void PaintText(const RenderedText& text, int top, LineX line_x, bool enabled, Pixel color, Painter& painter);

    const FontEngine& fonts_;
    PictureCache& pictures_;
    TextCache& texts_;
    std::int64_t keep_limit_;
};

}  // namespace zelvato
