#include "toolkit/controls.h"

#include "toolkit/form.h"
#include "toolkit/rounding.h"
#include "toolkit/text_layout.h"

namespace zelvato {

Control::Control(Form& owner, std::string name) : owner_(owner), name_(std::move(name)) {}

void Control::InvalidateSelf() {
    if (visible_) owner_.Invalidate(bounds_);
}

void Control::SetBounds(int left, int top, int width, int height) {
    const Rect next{left, top, width, height};
    if (next == bounds_) return;
    InvalidateSelf();
    bounds_ = next;
    InvalidateSelf();
}

void Control::SetVisible(bool v) {
    if (v == visible_) return;
    // Shown or hidden, the same area changes.
    owner_.Invalidate(bounds_);
    visible_ = v;
}

void Control::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    InvalidateSelf();
}

void Control::ScaleBy(int num, int den) {
    SetBounds(MulDiv(bounds_.left, num, den), MulDiv(bounds_.top, num, den), MulDiv(bounds_.width, num, den),
              MulDiv(bounds_.height, num, den));
}

void TImage::SetPicture(PicturePtr picture) {
    if (picture == picture_) return;
    picture_ = std::move(picture);
    InvalidateSelf();
}

void TImage::SetStretch(bool v) {
    if (v == stretch_) return;
    stretch_ = v;
    InvalidateSelf();
}

void TImage::SetProportional(bool v) {
    if (v == proportional_) return;
    proportional_ = v;
    InvalidateSelf();
}

void TImage::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    InvalidateSelf();
}

void TextControl::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    InvalidateSelf();
}

void TextControl::SetFont(const TFont& font) {
    if (font == font_) return;
    font_ = font;
    InvalidateSelf();
}

void TextControl::ScaleBy(int num, int den) {
    TFont scaled = font_;
    scaled.height = MulDiv(scaled.height, num, den);
    Control::ScaleBy(num, den);
    SetFont(scaled);
}

void TLabel::SetColor(Pixel v) {
    if (v == color_) return;
    color_ = v;
    InvalidateSelf();
}

void TLabel::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    InvalidateSelf();
}

void TLabel::SetAutoSize(bool v) {
    if (v == auto_size_) return;
    auto_size_ = v;
    AdjustSize();
}

void TLabel::SetAlignment(TAlignment v) {
    if (v == alignment_) return;
    alignment_ = v;
    InvalidateSelf();
}

void TLabel::SetWordWrap(bool v) {
    if (v == word_wrap_) return;
    word_wrap_ = v;
    InvalidateSelf();
    AdjustSize();
}

void TLabel::SetCaption(const std::string& caption) {
    TextControl::SetCaption(caption);
    AdjustSize();
}

void TLabel::SetFont(const TFont& font) {
    TextControl::SetFont(font);
    AdjustSize();
}

void TLabel::AdjustSize() {
    if (!auto_size_) return;
    const auto lines = SplitCaption(Owner().Fonts(), Font(), Caption(), word_wrap_, Width());
    const TextExtent extent = MeasureLines(Owner().Fonts(), Font(), lines);
    // A word-wrapped label keeps its width and grows downward.
    SetBounds(Left(), Top(), word_wrap_ ? Width() : extent.width, extent.height);
}

}  // namespace zelvato
