// The controls the scene creates at start from its hidden templates, and the
// panel of lamps and labels that rides on the car.
#include <string>

#include "screensaver/scene_form.h"

namespace zelvato {

namespace {

TBitBtn* CopyButton(Form& form, const std::string& name, const TBitBtn& tmpl) {
    auto* button = form.Create<TBitBtn>(name);
    button->SetFont(tmpl.Font());
    button->SetCaption(tmpl.Caption());
    button->SetEnabled(false);
    return button;
}

}  // namespace

void TElevatorScrForm::CreateGeneratedControls() {
    for (int f = 0; f <= 4; ++f) {
        auto* b = CopyButton(*this, "BtnUpCall[" + std::to_string(f) + "]", *BitBtn1);
        b->SetBounds(BitBtn1->Left(), scale_.AboveFloor(floor_top_[f], 70), BitBtn1->Width(), BitBtn1->Height());
        BtnUpCall[f] = b;
    }
    for (int f = 1; f <= 5; ++f) {
        auto* b = CopyButton(*this, "BtnDownCall[" + std::to_string(f) + "]", *BitBtn2);
        b->SetBounds(BitBtn2->Left(), scale_.AboveFloor(floor_top_[f], 40), BitBtn2->Width(), BitBtn2->Height());
        BtnDownCall[f] = b;
    }
    BtnElvUp = CopyButton(*this, "BtnElvUp", *BitBtn1);
    BtnElvDown = CopyButton(*this, "BtnElvDown", *BitBtn2);

    for (int f = 0; f < kFloors; ++f) {
        const std::string index = "[" + std::to_string(f) + "]";

        auto* lamp = Create<TLabel>("LblElvFloor" + index);
        lamp->SetAutoSize(false);  // first, so the sizes set next hold
        lamp->SetWidth(Label1->Width());
        lamp->SetHeight(Label1->Height());
        lamp->SetColor(Label1->Color());
        lamp->SetFont(Label1->Font());
        lamp->SetCaption(f == 0 ? "B" : std::to_string(f));
        lamp->SetAlignment(TAlignment::Center);
        lamp->SetEnabled(false);
        LblElvFloor[f] = lamp;

        auto* full = Create<TLabel>("LblFloorFull" + index);
        full->SetAutoSize(false);
        full->SetWidth(LblManin->Width());
        full->SetHeight(LblManin->Height());
        full->SetFont(LblManin->Font());
        full->SetCaption(LblManin->Caption());
        full->SetColor(LblManin->Color());
        full->SetEnabled(false);
        // All up arrows share one column, so floor 1's stands for every floor.
        full->SetBounds(BtnUpCall[1]->Left() + BtnUpCall[1]->Width() + 2, scale_.AboveFloor(floor_top_[f], 70),
                        full->Width(), full->Height());
        LblFloorFull[f] = full;

        for (int s = 1; s <= kSlotsPerFloor; ++s) {
            auto* sprite = Create<TImage>("ImgPassenger[" + std::to_string(f) + "][" + std::to_string(s) + "]");
            sprite->SetHeight(ImgHito->Height());
            sprite->SetWidth(ImgHito->Width());
            sprite->SetStretch(true);
            sprite->SetTransparent(true);
            sprite->SetVisible(false);
            ImgPassenger[f][s] = sprite;
        }
    }
}

void TElevatorScrForm::PlaceElvIndicators() {
    const int L = ImgElv->Left();
    const int T = ImgElv->Top();
    const int W = ImgElv->Width();
    const int H = ImgElv->Height();

    for (int f = 0; f < kFloors; ++f) {
        LblElvFloor[f]->SetBounds(L + scale_.ScaleByHeight(10) + (Label1->Width() + 1) * f, T + scale_.ScaleByHeight(5),
                                  Label1->Width(), Label1->Height());
    }
    BtnElvUp->SetBounds(L + scale_.ScaleByHeight(5), T + scale_.ScaleByHeight(25), BitBtn1->Width(), BitBtn1->Height());
    BtnElvDown->SetBounds(BtnElvUp->Left() + BtnElvUp->Width() + 3, T + scale_.ScaleByHeight(25), BitBtn1->Width(),
                          BitBtn1->Height());
    LblKyakuCount->SetBounds(L + W - LblKyakuCount->Width() - 5, T + H - LblKyakuCount->Height() - 5,
                             LblKyakuCount->Width(), LblKyakuCount->Height());
    LblElvManin->SetBounds(L + scale_.ScaleByHeight(6), T + H - LblElvManin->Height() - 7, LblElvManin->Width(),
                           LblElvManin->Height());
}

}  // namespace zelvato
