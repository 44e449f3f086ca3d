// The controls a form is made of: pictures, labels and bitmap buttons. They hold
// exactly the properties the scene reads and writes; every change that alters
// what is seen invalidates the old and the new bounds on the owning form.
#pragma once

#include <string>

#include "toolkit/font.h"
#include "toolkit/geometry.h"
#include "toolkit/picture.h"

namespace zelvato {

class Form;

enum class ControlKind { Image, Label, BitBtn };
enum class TAlignment { LeftJustify, RightJustify, Center };

class Control {
public:
    Control(Form& owner, std::string name);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual ControlKind Kind() const = 0;
    // Windowed controls (the bitmap buttons) are drawn above every picture and label.
    bool IsWindowed() const { return Kind() == ControlKind::BitBtn; }

    const std::string& Name() const { return name_; }
    Form& Owner() const { return owner_; }

    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.width; }
    int Height() const { return bounds_.height; }
    const Rect& Bounds() const { return bounds_; }
    bool Visible() const { return visible_; }
    bool Enabled() const { return enabled_; }

    void SetLeft(int v) { SetBounds(v, bounds_.top, bounds_.width, bounds_.height); }
    void SetTop(int v) { SetBounds(bounds_.left, v, bounds_.width, bounds_.height); }
    virtual void SetWidth(int v) { SetBounds(bounds_.left, bounds_.top, v, bounds_.height); }
    virtual void SetHeight(int v) { SetBounds(bounds_.left, bounds_.top, bounds_.width, v); }
    void SetBounds(int left, int top, int width, int height);
    void SetVisible(bool v);
    void SetEnabled(bool v);

    // Multiplies the design bounds (and fonts, in subclasses) by num / den,
    // rounded like MulDiv: the load-time scaling for a screen's pixel density.
    virtual void ScaleBy(int num, int den);

protected:
    // Marks the current bounds for redrawing when the control is shown.
    void InvalidateSelf();

private:
    Form& owner_;
    std::string name_;
    Rect bounds_;
    bool visible_ = true;
    bool enabled_ = true;
};

class TImage final : public Control {
public:
    using Control::Control;
    ControlKind Kind() const override { return ControlKind::Image; }

    const PicturePtr& Picture() const { return picture_; }
    bool Stretch() const { return stretch_; }
    bool Proportional() const { return proportional_; }
    bool Transparent() const { return transparent_; }

    void SetPicture(PicturePtr picture);
    void SetStretch(bool v);
    void SetProportional(bool v);
    void SetTransparent(bool v);

private:
    PicturePtr picture_;
    bool stretch_ = false;
    bool proportional_ = false;
    bool transparent_ = false;
};

// A control that carries a caption in a font: labels and bitmap buttons.
class TextControl : public Control {
public:
    using Control::Control;
    const std::string& Caption() const { return caption_; }
    const TFont& Font() const { return font_; }
    virtual void SetCaption(const std::string& caption);
    virtual void SetFont(const TFont& font);
    void ScaleBy(int num, int den) override;

private:
    std::string caption_;
    TFont font_;
};

class TLabel final : public TextControl {
public:
    using TextControl::TextControl;
    ControlKind Kind() const override { return ControlKind::Label; }

    Pixel Color() const { return color_; }
    bool Transparent() const { return transparent_; }
    bool AutoSize() const { return auto_size_; }
    TAlignment Alignment() const { return alignment_; }
    bool WordWrap() const { return word_wrap_; }

    void SetColor(Pixel v);
    void SetTransparent(bool v);
    void SetAutoSize(bool v);
    void SetAlignment(TAlignment v);
    void SetWordWrap(bool v);
    void SetCaption(const std::string& caption) override;
    void SetFont(const TFont& font) override;

private:
    // With AutoSize on the label takes the size of its text.
    void AdjustSize();

    Pixel color_ = colors::ButtonFace;
    bool transparent_ = false;
    bool auto_size_ = true;
    TAlignment alignment_ = TAlignment::LeftJustify;
    bool word_wrap_ = false;
};

class TBitBtn final : public TextControl {
public:
    using TextControl::TextControl;
    ControlKind Kind() const override { return ControlKind::BitBtn; }
    int TabOrder() const { return tab_order_; }
    void SetTabOrder(int v) { tab_order_ = v; }

private:
    int tab_order_ = 0;
};

}  // namespace zelvato
