#include "screensaver/preview_form.h"

#include "screensaver/stored_pictures.h"

namespace zelvato {

TPrvForm::TPrvForm(const FontEngine& fonts) : Form(fonts) {
    SetBounds(349, 214, 353, 329);
    SetColor(colors::ButtonFace);
    Image1 = Create<TImage>("Image1");
    Image1->SetBounds(0, 0, 353, 329);
    // Stretched without keeping the proportion: the preview area is never
    // quite the still's shape, and it must be filled edge to edge.
    Image1->SetStretch(true);
    Image1->SetPicture(StoredPicture("Image1.jpg"));
}

void TPrvForm::FormResize() {
    Image1->SetWidth(Width());
    Image1->SetHeight(Height());
}

}  // namespace zelvato
