#include "screensaver/scene_form.h"

#include <algorithm>

#include "screensaver/stored_pictures.h"
#include "toolkit/rounding.h"

namespace zelvato {

namespace {

// The design bounds of the two pictures on the roof: the density the scene is
// laid out for is chosen so that both stand within the screen.
constexpr Rect kImgOkujoDesign{272, 8, 100, 100};
constexpr Rect kImgKanbanDesign{408, 16, 450, 103};
// The building's design width: the density is also chosen so that the
// building stands within the screen's width.
constexpr int kImgHaikeiDesignWidth = 620;
// The lowest density the scene is laid out at, however narrow the screen:
// below it the car's step (ScaleDesign(5)) rounds to 0 pixels on a short
// screen and the car would never move.
constexpr int kLowestSceneDensity = 10;

// The roof line. PlaceDesignedComponents places the building, the figure and
// the signboard with these, and SceneDensity tries densities with them.
int BuildingTop(const SceneScale& scale, int client_height) { return client_height - scale.ScaleDesign(490); }
int FigureTop(const SceneScale& scale, int building_top, int figure_height) {
    return scale.ScaleByHeight(5) + building_top - figure_height;
}
int SignboardTop(int building_top, int signboard_height) { return building_top - signboard_height; }

// Whether the figure and the signboard stand at Top >= 0 when the scene is
// laid out at `ppi`: the same load-time scaling (MulDiv) and the same steps.
bool RoofWithinScreen(int screen_height, int ppi) {
    const SceneScale scale = SceneScale::For(screen_height, ppi);
    const int building_top = BuildingTop(scale, screen_height);
    const int figure_height = scale.ScaleByHeight(MulDiv(kImgOkujoDesign.height, ppi, 96));
    const int signboard_height = scale.ScaleByHeight(MulDiv(kImgKanbanDesign.height, ppi, 96));
    return FigureTop(scale, building_top, figure_height) >= 0 && SignboardTop(building_top, signboard_height) >= 0;
}

// Whether the building stands within the screen's width when the scene is
// laid out at `ppi`. The building is centred, so when it is no wider than the
// screen its Left is >= 0 and its right edge <= the width, and everything
// placed at offsets from its Left (the rooftop figure, the shaft, the car,
// the call buttons) lies within the screen too.
bool BuildingWithinWidth(const Screen& screen, int ppi) {
    return SceneScale::For(screen.height, ppi).ScaleDesign(kImgHaikeiDesignWidth) <= screen.width;
}

// The largest density from `ppi` down to `lowest` at which `fits`, else `lowest`.
template <typename Fits>
int LargestDensityThatFits(int ppi, int lowest, Fits fits) {
    for (int d = ppi; d > lowest; --d) {
        if (fits(d)) return d;
    }
    return lowest;
}

TFont SceneFont(int height, bool bold, Pixel color) {
    TFont font;
    font.height = height;
    font.bold = bold;
    font.color = color;
    return font;
}

}  // namespace

TElevatorScrForm::TElevatorScrForm(const FontEngine& fonts, TimerScheduler& timers) : Form(fonts) {
    SetBounds(0, 0, 700, 550);
    SetColor(colors::Maroon);
    CreateDesignedComponents();
    Timer1 = std::make_unique<TTimer>(timers, 3000, false);
    // Enabled in the form itself, so the car runs even if showing stops early.
    ElvTimer = std::make_unique<TTimer>(timers, 100, true);
    Timer1->OnTimer = [this] { Timer1Timer(); };
    ElvTimer->OnTimer = [this] { ElvTimerTimer(); };
}

void TElevatorScrForm::CreateDesignedComponents() {
    ImgBillding = Create<TImage>("ImgBillding");
    ImgBillding->SetPicture(StoredPicture("ImgBillding.jpg"));
    ImgBillding->SetBounds(0, 0, 700, 550);
    ImgBillding->SetStretch(true);

    LblManin = Create<TLabel>("LblManin");
    LblManin->SetBounds(298, 232, 42, 20);
    LblManin->SetFont(SceneFont(-20, true, colors::Fuchsia));
    LblManin->SetColor(colors::Silver);
    LblManin->SetCaption("満員");
    LblManin->SetEnabled(false);
    LblManin->SetVisible(false);

    ImgHaikei = Create<TImage>("ImgHaikei");
    ImgHaikei->SetPicture(StoredPicture("ImgHaikei.jpg"));
    ImgHaikei->SetBounds(128, 56, 620, 515);
    ImgHaikei->SetStretch(true);

    ImgElv = Create<TImage>("ImgElv");
    ImgElv->SetPicture(StoredPicture("ImgElv.jpg"));
    ImgElv->SetBounds(151, 200, 95, 70);
    ImgElv->SetStretch(true);

    Label1 = Create<TLabel>("Label1");
    Label1->SetAutoSize(false);
    Label1->SetBounds(160, 208, 11, 16);
    Label1->SetAlignment(TAlignment::Center);
    Label1->SetFont(SceneFont(-19, true, colors::Red));
    Label1->SetColor(colors::Gray);
    Label1->SetCaption("B");
    Label1->SetEnabled(false);
    Label1->SetVisible(false);

    LblKyakuCount = Create<TLabel>("LblKyakuCount");
    LblKyakuCount->SetAutoSize(false);
    LblKyakuCount->SetBounds(216, 224, 30, 41);
    LblKyakuCount->SetAlignment(TAlignment::Center);
    LblKyakuCount->SetWordWrap(true);
    LblKyakuCount->SetTransparent(true);
    LblKyakuCount->SetFont(SceneFont(-20, true, colors::Purple));
    LblKyakuCount->SetCaption("0人");

    LblElvManin = Create<TLabel>("LblElvManin");
    LblElvManin->SetBounds(160, 248, 32, 15);
    LblElvManin->SetTransparent(true);
    LblElvManin->SetFont(SceneFont(-15, true, colors::Purple));
    LblElvManin->SetCaption("満員");

    ImgHito = Create<TImage>("ImgHito");
    ImgHito->SetPicture(StoredPicture("ImgHito.bmp"));
    ImgHito->SetBounds(320, 248, 45, 50);
    ImgHito->SetTransparent(true);
    ImgHito->SetVisible(false);

    ImgOkujo = Create<TImage>("ImgOkujo");
    ImgOkujo->SetPicture(StoredPicture("ImgOkujo.bmp"));
    ImgOkujo->SetBounds(kImgOkujoDesign.left, kImgOkujoDesign.top, kImgOkujoDesign.width, kImgOkujoDesign.height);
    ImgOkujo->SetStretch(true);
    ImgOkujo->SetProportional(true);
    ImgOkujo->SetTransparent(true);

    ImgKanban = Create<TImage>("ImgKanban");
    ImgKanban->SetPicture(StoredPicture("ImgKanban.jpg"));
    ImgKanban->SetBounds(kImgKanbanDesign.left, kImgKanbanDesign.top, kImgKanbanDesign.width, kImgKanbanDesign.height);
    ImgKanban->SetStretch(true);

    Label2 = Create<TLabel>("Label2");
    Label2->SetBounds(320, 408, 226, 13);
    Label2->SetFont(SceneFont(-13, false, colors::White));
    Label2->SetColor(colors::Black);
    Label2->SetCaption("Zelvato 1.0  (c) 2026 The Zelvato developers");

    BitBtn1 = Create<TBitBtn>("BitBtn1");
    BitBtn1->SetBounds(264, 224, 25, 25);
    BitBtn1->SetFont(SceneFont(-20, true, colors::Red));
    BitBtn1->SetCaption("↑");
    BitBtn1->SetTabOrder(0);
    BitBtn1->SetEnabled(false);
    BitBtn1->SetVisible(false);

    BitBtn2 = Create<TBitBtn>("BitBtn2");
    BitBtn2->SetBounds(264, 264, 25, 25);
    BitBtn2->SetFont(SceneFont(-20, true, colors::Red));
    BitBtn2->SetCaption("↓");
    BitBtn2->SetTabOrder(1);
    BitBtn2->SetEnabled(false);
    BitBtn2->SetVisible(false);
}

void TElevatorScrForm::FormCreate(const Screen& screen) {
    MouseX0 = -1;
    MouseY0 = -1;
    PlaceDesignedComponents(screen);
    CreateGeneratedControls();
}

void TElevatorScrForm::PlaceDesignedComponents(const Screen& screen) {
    SetBounds(0, 0, screen.width, screen.height);
    ImgBillding->SetWidth(screen.width);
    ImgBillding->SetHeight(screen.height);

    scale_ = SceneScale::For(screen.height, PixelsPerInch());
    elv_step_ = scale_.ScaleDesign(5);

    ImgHaikei->SetHeight(scale_.ScaleDesign(515));
    ImgHaikei->SetWidth(scale_.ScaleDesign(kImgHaikeiDesignWidth));
    ImgHaikei->SetLeft((Width() - ImgHaikei->Width()) / 2);  // C++ division truncates toward zero
    ImgHaikei->SetTop(BuildingTop(scale_, ClientHeight()));

    ImgElv->SetWidth(scale_.ScaleByHeight(ImgElv->Width()));
    ImgElv->SetHeight(scale_.ScaleByHeight(ImgElv->Height()));
    ImgElv->SetLeft(scale_.OffsetFrom(ImgHaikei->Left(), 23));

    // The arrow templates keep their loaded size on every screen height.
    BitBtn1->SetLeft(scale_.OffsetFrom(ImgHaikei->Left(), 128));
    BitBtn2->SetLeft(BitBtn1->Left());

    ImgOkujo->SetWidth(scale_.ScaleByHeight(ImgOkujo->Width()));
    ImgOkujo->SetHeight(scale_.ScaleByHeight(ImgOkujo->Height()));
    ImgOkujo->SetLeft(scale_.ScaleByHeight(25) + ImgHaikei->Left());
    ImgOkujo->SetTop(FigureTop(scale_, ImgHaikei->Top(), ImgOkujo->Height()));

    ImgHito->SetWidth(scale_.ScaleByHeight(ImgHito->Width()));
    ImgHito->SetHeight(scale_.ScaleByHeight(ImgHito->Height()));

    ImgKanban->SetWidth(scale_.ScaleByHeight(ImgKanban->Width()));
    ImgKanban->SetHeight(scale_.ScaleByHeight(ImgKanban->Height()));
    ImgKanban->SetLeft(ImgOkujo->Left() + ImgOkujo->Width() + 5);
    ImgKanban->SetTop(SignboardTop(ImgHaikei->Top(), ImgKanban->Height()));

    Label2->SetLeft(Width() - Label2->Width() - 5);
    Label2->SetTop(Height() - Label2->Height() - 5);

    for (int f = 0; f < kFloors; ++f) {
        floor_top_[f] = scale_.ScaleDesign(485 - 80 * f) + ImgHaikei->Top();
    }
}

int SceneDensity(const Screen& screen) {
    const int ppi = screen.pixels_per_inch;
    // The roof first: a lower density only, never below 96, which is how the
    // scene is designed (a short screen keeps it and its roof above the top).
    const int roof_fits =
        ppi <= 96 ? ppi : LargestDensityThatFits(ppi, 96, [&](int d) { return RoofWithinScreen(screen.height, d); });
    // Then the width, on screens narrower than the building (portrait, tiles):
    // lower still, below 96 if need be, so that the shaft and the car are on
    // screen. A lower density only moves the roof down the screen, so the
    // roof rule still holds wherever it held.
    return LargestDensityThatFits(roof_fits, std::min(roof_fits, kLowestSceneDensity),
                                  [&](int d) { return BuildingWithinWidth(screen, d); });
}

std::unique_ptr<TElevatorScrForm> LoadSceneForm(const FontEngine& fonts, TimerScheduler& timers, const Screen& screen) {
    auto form = std::make_unique<TElevatorScrForm>(fonts, timers);
    form->ScaleForDensity(SceneDensity(screen));
    form->FormCreate(screen);
    return form;
}

}  // namespace zelvato
