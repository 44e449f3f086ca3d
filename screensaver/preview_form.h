// The preview form: one still picture of the scene, stretched over the small
// preview area that the display settings give the screen saver. It has no
// timer, reads no file and watches no input.
#pragma once

#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace zelvato {

class TPrvForm : public Form {
public:
    // The stored layout: borderless, 353 x 329 at 349, 214, with Image1
    // covering it and showing the stored still.
    explicit TPrvForm(const FontEngine& fonts);

    // Keeps Image1 exactly as large as the form; the host calls it after
    // every change of the window's size.
    void FormResize();

    const char* Caption() const { return "PrvForm"; }

    TImage* Image1;
};

}  // namespace zelvato
