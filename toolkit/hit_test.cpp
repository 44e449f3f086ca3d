#include "toolkit/hit_test.h"

namespace zelvato {

namespace {

Control* TopmostIn(const Form& form, bool windowed, int x, int y) {
    const auto& controls = form.Controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        Control& control = **it;
        if (control.IsWindowed() != windowed || !control.Visible() || !control.Enabled()) continue;
        if (control.Bounds().Contains(x, y)) return &control;
    }
    return nullptr;
}

}  // namespace

Control* ControlAt(const Form& form, int x, int y) {
    if (Control* button = TopmostIn(form, true, x, y)) return button;
    return TopmostIn(form, false, x, y);
}

}  // namespace zelvato
