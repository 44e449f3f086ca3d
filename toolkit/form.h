// A form: a top-level window's model. It owns its controls in creation order
// (which is their drawing order) and collects the rectangles that changed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/font.h"
#include "toolkit/geometry.h"

namespace zelvato {

// The screen a form is laid out for.
struct Screen {
    int width = 0;
    int height = 0;
    int pixels_per_inch = 96;
};

class Form {
public:
    explicit Form(const FontEngine& fonts);
    virtual ~Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Creates a control owned by this form, placed last in the creation order.
    template <typename T>
    T* Create(std::string name) {
        auto control = std::make_unique<T>(*this, std::move(name));
        T* raw = control.get();
        controls_.push_back(std::move(control));
        return raw;
    }

    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
    Control* FindControl(const std::string& name) const;

    const FontEngine& Fonts() const { return fonts_; }

    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.width; }
    int Height() const { return bounds_.height; }
    // The forms here have no border, so the client area is the whole form.
    int ClientHeight() const { return bounds_.height; }
    int ClientWidth() const { return bounds_.width; }
    void SetBounds(int left, int top, int width, int height);

    Pixel Color() const { return color_; }
    void SetColor(Pixel color);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font) { font_ = font; }

    int PixelsPerInch() const { return pixels_per_inch_; }
    // The load-time scaling for a screen that is not 96 pixels per inch: every
    // design bound and font height multiplied by ppi / 96.
    void ScaleForDensity(int pixels_per_inch);

    // Rectangles (form coordinates) waiting to be redrawn.
    void Invalidate(const Rect& rect);
    void InvalidateAll();
    const std::vector<Rect>& InvalidRects() const { return invalid_; }
    std::vector<Rect> TakeInvalidRects();

private:
    const FontEngine& fonts_;
    std::vector<std::unique_ptr<Control>> controls_;
    Rect bounds_;
    Pixel color_ = colors::ButtonFace;
    TFont font_;
    int pixels_per_inch_ = 96;
    std::vector<Rect> invalid_;
};

}  // namespace zelvato
