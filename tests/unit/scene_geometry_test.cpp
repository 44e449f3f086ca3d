// The worked layouts of the scene form: scale factors, the placed designed
// components, the floor lines, the generated controls and the car's panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <ostream>
#include <string>

#include "screensaver/scene_form.h"
#include "tests/support/test_fonts.h"

namespace zelvato {
namespace {

struct Loaded {
    testing::FixedMetricFonts fonts;
    TimerScheduler timers;
    std::unique_ptr<TElevatorScrForm> form;
    explicit Loaded(Screen screen) { form = LoadSceneForm(fonts, timers, screen); }
};

Rect R(int l, int t, int w, int h) { return Rect{l, t, w, h}; }

struct GeometryRow {
    int width, height;
    std::int64_t scale_y;
    int elv_step;
    Rect haikei;
    int elv_left, elv_w, elv_h;
    int btn_left;
    Rect okujo, kanban;
    std::array<int, 6> floor_top;
};

// Names the row by its screen in test names and failure messages.
void PrintTo(const GeometryRow& row, std::ostream* os) { *os << row.width << "x" << row.height; }

class SceneGeometry : public ::testing::TestWithParam<GeometryRow> {};

TEST_P(SceneGeometry, MatchesWorkedLayout) {
    const GeometryRow& row = GetParam();
    Loaded l(Screen{row.width, row.height, 96});
    const auto& f = *l.form;
    EXPECT_EQ(f.Scale().ScaleY, row.scale_y);
    EXPECT_EQ(f.Scale().ScaleDpi, 10000);
    EXPECT_EQ(f.ElvStep(), row.elv_step);
    EXPECT_EQ(f.ImgHaikei->Bounds(), row.haikei);
    EXPECT_EQ(f.ImgElv->Left(), row.elv_left);
    EXPECT_EQ(f.ImgElv->Width(), row.elv_w);
    EXPECT_EQ(f.ImgElv->Height(), row.elv_h);
    EXPECT_EQ(f.BitBtn1->Left(), row.btn_left);
    EXPECT_EQ(f.BitBtn2->Left(), row.btn_left);
    EXPECT_EQ(f.BitBtn1->TabOrder(), 0);
    EXPECT_EQ(f.BitBtn2->TabOrder(), 1);
    EXPECT_EQ(f.ImgOkujo->Bounds(), row.okujo);
    EXPECT_EQ(f.ImgKanban->Bounds(), row.kanban);
    EXPECT_EQ(f.FloorTop(), row.floor_top);
    EXPECT_EQ(f.ImgBillding->Bounds(), R(0, 0, row.width, row.height));
    EXPECT_EQ(R(f.Left(), f.Top(), f.Width(), f.Height()), R(0, 0, row.width, row.height));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SceneGeometry,
    ::testing::Values(
        GeometryRow{1024, 768, 10000, 5, R(202, 278, 620, 515), 225, 95, 70, 330, R(227, 183, 100, 100),
                    R(332, 175, 450, 103), {763, 683, 603, 523, 443, 363}},
        GeometryRow{800, 600, 10000, 5, R(90, 110, 620, 515), 113, 95, 70, 218, R(115, 15, 100, 100),
                    R(220, 7, 450, 103), {595, 515, 435, 355, 275, 195}},
        GeometryRow{640, 480, 10000, 5, R(10, -10, 620, 515), 33, 95, 70, 138, R(35, -105, 100, 100),
                    R(140, -113, 450, 103), {475, 395, 315, 235, 155, 75}},
        GeometryRow{1280, 960, 12500, 6, R(252, 348, 775, 644), 281, 119, 88, 412, R(283, 229, 125, 125),
                    R(413, 219, 562, 129), {954, 854, 754, 654, 554, 454}},
        GeometryRow{1280, 1024, 13333, 7, R(226, 371, 827, 687), 257, 127, 93, 397, R(259, 245, 133, 133),
                    R(397, 234, 600, 137), {1018, 911, 804, 698, 591, 484}},
        GeometryRow{1920, 1080, 14062, 7, R(524, 391, 872, 724), 556, 134, 98, 704, R(559, 257, 141, 141),
                    R(705, 246, 633, 145), {1073, 961, 848, 736, 623, 511}},
        GeometryRow{1920, 1200, 15625, 8, R(475, 434, 969, 805), 511, 148, 109, 675, R(514, 286, 156, 156),
                    R(675, 273, 703, 161), {1192, 1067, 942, 817, 692, 567}}),
    [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

// The form laid out at exactly `ppi`, with no choice of density: how the
// scene was laid out before densities were fitted to the screen.
std::unique_ptr<TElevatorScrForm> LoadAtDensity(const FontEngine& fonts, TimerScheduler& timers, Screen screen,
                                                int ppi) {
    auto form = std::make_unique<TElevatorScrForm>(fonts, timers);
    form->ScaleForDensity(ppi);
    form->FormCreate(screen);
    return form;
}

TEST(SceneScaleEdges, HeightFactorAtTheBoundaries) {
    struct Case {
        int height;
        std::int64_t scale_y;
    };
    // 1080 / 768 is 1.40625 exactly: the tie goes to the even 14062.
    for (const Case c : {Case{767, 10000}, Case{768, 10000}, Case{769, 10013}, Case{1080, 14062}, Case{480, 10000}}) {
        EXPECT_EQ(SceneScale::For(c.height, 96).ScaleY, c.scale_y) << c.height;
    }
}

TEST(SceneScaleEdges, NarrowScreenTruncatesNegativeLeftTowardZero) {
    // FormCreate itself at 96 dpi; the scene as loaded picks a density at
    // which this building fits (SceneWidthFit).
    testing::FixedMetricFonts fonts;
    TimerScheduler timers;
    const auto form = LoadAtDensity(fonts, timers, Screen{768, 1024, 96}, 96);
    EXPECT_EQ(form->ImgHaikei->Width(), 827);
    EXPECT_EQ(form->ImgHaikei->Left(), -29);
    EXPECT_EQ(form->ImgElv->Left(), 2);
    EXPECT_EQ(form->BitBtn1->Left(), 142);
}

TEST(SceneScaleEdges, HighDensityScalesDesignLengthsAndLoadedComponents) {
    Loaded l(Screen{1024, 768, 120});
    const auto& f = *l.form;
    EXPECT_EQ(f.Scale().ScaleDpi, 12500);
    EXPECT_EQ(f.ElvStep(), 6);
    EXPECT_EQ(f.ImgHaikei->Width(), 775);
    EXPECT_EQ(f.ImgHaikei->Height(), 644);
    // Loaded sizes already carry the density factor (MulDiv, halves away from zero).
    EXPECT_EQ(f.ImgElv->Width(), 119);  // 95 * 120 / 96 = 118.75
    EXPECT_EQ(f.ImgElv->Height(), 88);  // 87.5 rounds up
    EXPECT_EQ(f.BitBtn1->Width(), 31);  // 31.25
    EXPECT_EQ(f.BitBtn1->Font().height, -25);
    EXPECT_EQ(f.ImgHito->Width(), 56);   // 56.25
    EXPECT_EQ(f.ImgHito->Height(), 63);  // 62.5 rounds away from zero
}

TEST(SceneScaleEdges, CreditLineEndsFivePixelsFromTheCorner) {
    Loaded l(Screen{1920, 1080, 96});
    const auto& label = *l.form->Label2;
    EXPECT_GT(label.Width(), 0);
    EXPECT_EQ(label.Left() + label.Width(), 1920 - 5);
    EXPECT_EQ(label.Top() + label.Height(), 1080 - 5);
}


struct DensityRow {
    Screen screen;
    int density;  // the density the scene is laid out for
    int kanban_top, okujo_top, floor5;
};

void PrintTo(const DensityRow& row, std::ostream* os) {
    *os << row.screen.width << "x" << row.screen.height << "@" << row.screen.pixels_per_inch;
}

class SceneDensityFit : public ::testing::TestWithParam<DensityRow> {};

TEST_P(SceneDensityFit, LaysTheSceneOutAtTheLargestDensityThatFits) {
    const DensityRow& row = GetParam();
    EXPECT_EQ(SceneDensity(row.screen), row.density);
    Loaded l(row.screen);
    const auto& f = *l.form;
    EXPECT_EQ(f.PixelsPerInch(), row.density);
    EXPECT_EQ(f.Scale().ScaleDpi, SceneScale::For(row.screen.height, row.density).ScaleDpi);
    EXPECT_EQ(f.ImgKanban->Top(), row.kanban_top);
    EXPECT_EQ(f.ImgOkujo->Top(), row.okujo_top);
    EXPECT_EQ(f.FloorTop()[5], row.floor5);
    // Largest: one density more, short of the screen's own, puts the roof
    // above the screen.
    if (row.density > 96 && row.density < row.screen.pixels_per_inch) {
        TimerScheduler timers;
        const auto over = LoadAtDensity(l.fonts, timers, row.screen, row.density + 1);
        EXPECT_LT(std::min(over->ImgKanban->Top(), over->ImgOkujo->Top()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SceneDensityFit,
    ::testing::Values(DensityRow{{1920, 1080, 96}, 96, 246, 257, 511},
                      DensityRow{{1920, 1080, 120}, 120, 38, 50, 368},
                      DensityRow{{1366, 768, 120}, 120, 27, 36, 262},
                      DensityRow{{1920, 1080, 144}, 124, 3, 16, 344},
                      DensityRow{{1920, 1080, 168}, 124, 3, 16, 344},
                      DensityRow{{3840, 2160, 192}, 124, 6, 31, 689},
                      DensityRow{{2880, 1800, 192}, 124, 5, 27, 574},
                      DensityRow{{1024, 768, 144}, 124, 2, 11, 245},
                      DensityRow{{1440, 900, 72}, 72, 379, 387, 544},
                      // Too low for the roof even at 96: laid out at 96 as it is.
                      DensityRow{{640, 480, 120}, 96, -113, -105, 75}),
    [](const auto& info) {
        const Screen& s = info.param.screen;
        return std::to_string(s.width) + "x" + std::to_string(s.height) + "at" + std::to_string(s.pixels_per_inch);
    });

// Every control's bounds, font and caption, in creation order.
std::string Snapshot(const TElevatorScrForm& form) {
    std::string out;
    for (const auto& c : form.Controls()) {
        const Rect b = c->Bounds();
        out += c->Name() + " " + std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.width) +
               "," + std::to_string(b.height);
        if (const auto* text = dynamic_cast<const TextControl*>(c.get())) {
            out += " " + std::to_string(text->Font().height) + " " + text->Caption();
        }
        out += "\n";
    }
    return out;
}

TEST(SceneDensityFit, RoofStandsWithinEveryScreenAndFittingLayoutsAreUnchanged) {
    testing::FixedMetricFonts fonts;
    for (const int height : {768, 900, 1050, 1080, 1440, 2160}) {
        const int width = height * 16 / 9;
        for (const int ppi : {96, 120, 121, 124, 125, 144, 168, 192, 240, 288}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + "@" + std::to_string(ppi));
            TimerScheduler timers;
            const auto form = LoadSceneForm(fonts, timers, Screen{width, height, ppi});
            EXPECT_GE(form->ImgKanban->Top(), 0);
            EXPECT_GE(form->ImgOkujo->Top(), 0);
            EXPECT_GE(form->FloorTop()[5] - form->ImgElv->Height(), 0) << "the car at floor 5 is cut off";
            EXPECT_GE(form->PixelsPerInch(), 96);
            EXPECT_LE(form->PixelsPerInch(), ppi);
            if (ppi == 96 || ppi == 120) {
                TimerScheduler unfitted_timers;
                EXPECT_EQ(Snapshot(*form), Snapshot(*LoadAtDensity(fonts, unfitted_timers, Screen{width, height, ppi}, ppi)));
            }
        }
    }
}

// Where the scene stands across a screen narrower than its building: the
// parts named are those that must be seen for the scene to be about an
// elevator.
struct Across {
    int figure_left, shaft_left, car_left, building_right;
};

Across AcrossOf(const TElevatorScrForm& form) {
    const Rect building = form.ImgHaikei->Bounds();
    // The shaft's left edge line starts 18 design pixels into the picture.
    const int shaft_left = form.Scale().OffsetFrom(building.left, 18);
    return Across{form.ImgOkujo->Left(), shaft_left, form.ImgElv->Left(), building.Right()};
}

void ExpectWithinWidth(const TElevatorScrForm& form, int width) {
    const Across a = AcrossOf(form);
    EXPECT_GE(a.figure_left, 0) << "the rooftop figure is cut off";
    EXPECT_GE(a.shaft_left, 0) << "the shaft is cut off";
    EXPECT_GE(a.car_left, 0) << "the car is cut off";
    EXPECT_LE(a.building_right, width) << "the building's right part is cut off";
    EXPECT_LE(form.ImgElv->Bounds().Right(), width);
}

// The car's face at floor f: its bounds standing on that floor line.
Rect CarAt(const TElevatorScrForm& form, int floor) {
    const Rect car = form.ImgElv->Bounds();
    return Rect{car.left, form.FloorTop()[floor] - car.height, car.width, car.height};
}

struct ShapeRow {
    Screen screen;
    int density;  // the density the scene is laid out for
    bool roof_on_screen;
};

void PrintTo(const ShapeRow& row, std::ostream* os) {
    *os << row.screen.width << "x" << row.screen.height << "@" << row.screen.pixels_per_inch;
}

class SceneWidthFit : public ::testing::TestWithParam<ShapeRow> {};

TEST_P(SceneWidthFit, TheWholeBuildingStandsWithinTheScreen) {
    const ShapeRow& row = GetParam();
    const Screen& screen = row.screen;
    ASSERT_EQ(SceneDensity(screen), row.density);
    Loaded l(screen);
    const auto& f = *l.form;
    EXPECT_EQ(f.PixelsPerInch(), row.density);
    ExpectWithinWidth(f, screen.width);
    // Largest: one density more puts the building beyond the screen's width.
    TimerScheduler timers;
    const auto over = LoadAtDensity(l.fonts, timers, screen, row.density + 1);
    EXPECT_GT(over->ImgHaikei->Bounds().Right(), screen.width);
    // Placed as before, only smaller: centred across, the backdrop the whole
    // screen, and standing on the bottom edge as it does at every size.
    const Rect building = f.ImgHaikei->Bounds();
    EXPECT_EQ(building.left, (screen.width - building.width) / 2);
    EXPECT_EQ(building.top, screen.height - f.Scale().ScaleDesign(490));
    EXPECT_EQ(f.ImgBillding->Bounds(), R(0, 0, screen.width, screen.height));
    EXPECT_GE(f.ElvStep(), 1) << "the car would never move";
    if (row.roof_on_screen) {
        EXPECT_GE(f.ImgKanban->Top(), 0);
        EXPECT_GE(f.ImgOkujo->Top(), 0);
    }
    // The car's face whole at the top floor and in the basement.
    const Rect on_screen{0, 0, screen.width, screen.height};
    for (const int floor : {0, 5}) {
        if (floor == 5 && !row.roof_on_screen) continue;  // a screen too short for the design
        EXPECT_EQ(Intersect(CarAt(f, floor), on_screen), CarAt(f, floor)) << "the car at floor " << floor;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SceneWidthFit,
    ::testing::Values(ShapeRow{{1080, 1920, 96}, 66, true},   // a monitor turned to portrait
                      ShapeRow{{1200, 1920, 144}, 74, true},  // a portrait tablet
                      ShapeRow{{1170, 2532, 288}, 54, true},  // a phone held upright
                      ShapeRow{{800, 1280, 96}, 74, true},
                      ShapeRow{{390, 844, 96}, 55, true},
                      ShapeRow{{390, 844, 288}, 55, true},
                      ShapeRow{{320, 240, 96}, 49, false},  // the roof above the screen by design
                      ShapeRow{{160, 1080, 96}, 17, true},  // a tiled window
                      ShapeRow{{1440, 2560, 192}, 66, true},
                      ShapeRow{{768, 1024, 96}, 89, true},
                      ShapeRow{{600, 800, 96}, 89, true}),
    [](const auto& info) {
        const Screen& s = info.param.screen;
        return std::to_string(s.width) + "x" + std::to_string(s.height) + "at" + std::to_string(s.pixels_per_inch);
    });

// Over a grid of screens of every shape and density: wherever the building
// and its roof already stood within the screen, the layout is the same
// control for control; everywhere the building stands within the width.
TEST(SceneWidthFit, LayoutsThatFittedAreUnchangedAndEveryOtherFitsTheWidth) {
    testing::FixedMetricFonts fonts;
    int changed = 0;
    for (int width = 320; width <= 3840; width += 320) {
        for (int height = 240; height <= 2160; height += 240) {
            for (const int ppi : {96, 144, 192, 288}) {
                const Screen screen{width, height, ppi};
                SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + "@" + std::to_string(ppi));
                TimerScheduler timers;
                const auto form = LoadSceneForm(fonts, timers, screen);
                ExpectWithinWidth(*form, width);
                // The layout as it was with the roof fit alone: on a screen
                // wide enough for any building only the roof picks a density.
                TimerScheduler roof_timers;
                const int roof_density =
                    ppi == 96 ? 96 : SceneDensity(Screen{std::numeric_limits<int>::max() / 2, height, ppi});
                const auto roof_only = LoadAtDensity(fonts, roof_timers, screen, roof_density);
                const bool fitted = roof_only->ImgHaikei->Left() >= 0 &&
                                    roof_only->ImgHaikei->Bounds().Right() <= width &&
                                    roof_only->ImgKanban->Top() >= 0 && roof_only->ImgOkujo->Top() >= 0;
                if (fitted) {
                    EXPECT_EQ(Snapshot(*form), Snapshot(*roof_only));
                } else {
                    changed += Snapshot(*form) != Snapshot(*roof_only);
                }
                if (HasFailure()) return;
            }
        }
    }
    EXPECT_GT(changed, 0);
}

struct ButtonRow {
    int width, height;
    std::array<int, 5> up_tops;    // floors 0..4
    std::array<int, 5> down_tops;  // floors 1..5
    std::array<int, 6> full_tops;  // floors 0..5
};

TEST(GeneratedControls, CallButtonAndNoticeTops) {
    const ButtonRow rows[] = {
        {1024, 768, {693, 613, 533, 453, 373}, {643, 563, 483, 403, 323}, {693, 613, 533, 453, 373, 293}},
        // 70 x 1.25 = 87.5: every up button's top is a tie, rounded to even.
        {1280, 960, {866, 766, 666, 566, 466}, {804, 704, 604, 504, 404}, {866, 766, 666, 566, 466, 366}},
        // 40 x 1.5625 = 62.5: the down buttons' tops are ties.
        {1920, 1200, {1083, 958, 833, 708, 583}, {1004, 880, 754, 630, 504}, {1083, 958, 833, 708, 583, 458}},
    };
    for (const ButtonRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        Loaded l(Screen{row.width, row.height, 96});
        const auto& f = *l.form;
        for (int fl = 0; fl <= 4; ++fl) {
            EXPECT_EQ(f.BtnUpCall[fl]->Top(), row.up_tops[fl]) << "up " << fl;
            EXPECT_EQ(f.BtnUpCall[fl]->Left(), f.BitBtn1->Left());
            EXPECT_EQ(f.BtnUpCall[fl]->Width(), 25);
            EXPECT_FALSE(f.BtnUpCall[fl]->Enabled());
            EXPECT_TRUE(f.BtnUpCall[fl]->Visible());
        }
        for (int fl = 1; fl <= 5; ++fl) {
            EXPECT_EQ(f.BtnDownCall[fl]->Top(), row.down_tops[fl - 1]) << "down " << fl;
            EXPECT_FALSE(f.BtnDownCall[fl]->Enabled());
        }
        for (int fl = 0; fl <= 5; ++fl) {
            EXPECT_EQ(f.LblFloorFull[fl]->Top(), row.full_tops[fl]) << "full " << fl;
            EXPECT_EQ(f.LblFloorFull[fl]->Left(), f.BitBtn1->Left() + 25 + 2);
        }
        EXPECT_EQ(f.BtnUpCall[5], nullptr);
        EXPECT_EQ(f.BtnDownCall[0], nullptr);
    }
}

TEST(GeneratedControls, CountsCaptionsAndInitialState) {
    Loaded l(Screen{1024, 768, 96});
    const auto& f = *l.form;
    EXPECT_EQ(f.Controls().size(), 13u + 5 + 5 + 2 + 6 + 6 + 60);
    const char* captions[] = {"B", "1", "2", "3", "4", "5"};
    for (int fl = 0; fl < 6; ++fl) {
        EXPECT_EQ(f.LblElvFloor[fl]->Caption(), captions[fl]);
        EXPECT_FALSE(f.LblElvFloor[fl]->Enabled());
        EXPECT_FALSE(f.LblElvFloor[fl]->Transparent());
        EXPECT_EQ(f.LblElvFloor[fl]->Color(), colors::Gray);
        EXPECT_EQ(f.LblElvFloor[fl]->Width(), 11);
        EXPECT_EQ(f.LblFloorFull[fl]->Caption(), "満員");
        EXPECT_EQ(f.LblFloorFull[fl]->Color(), colors::Silver);
        EXPECT_EQ(f.LblFloorFull[fl]->Font().color, colors::Fuchsia);
        for (int s = 1; s <= 10; ++s) {
            const TImage& sprite = *f.ImgPassenger[fl][s];
            EXPECT_FALSE(sprite.Visible());
            EXPECT_EQ(sprite.Picture(), nullptr);
            EXPECT_TRUE(sprite.Stretch());
            EXPECT_TRUE(sprite.Transparent());
            EXPECT_EQ(sprite.Width(), 45);
            EXPECT_EQ(sprite.Height(), 50);
        }
    }
    EXPECT_EQ(f.BtnElvUp->Caption(), "↑");
    EXPECT_EQ(f.BtnElvDown->Caption(), "↓");
    // Creation order is drawing order: each floor's lamp, notice and sprites.
    EXPECT_EQ(f.Controls()[13]->Name(), "BtnUpCall[0]");
    EXPECT_EQ(f.Controls()[25]->Name(), "LblElvFloor[0]");
    EXPECT_EQ(f.Controls()[27]->Name(), "ImgPassenger[0][1]");
    EXPECT_EQ(f.Controls().back()->Name(), "ImgPassenger[5][10]");
}

TEST(CarPanel, OffsetsAtFloorFiveOn1024x768) {
    Loaded l(Screen{1024, 768, 96});
    auto& f = *l.form;
    f.ImgElv->SetTop(293);
    f.PlaceElvIndicators();
    const int lamp_lefts[] = {235, 247, 259, 271, 283, 295};
    for (int fl = 0; fl < 6; ++fl) EXPECT_EQ(f.LblElvFloor[fl]->Bounds(), R(lamp_lefts[fl], 298, 11, 16));
    EXPECT_EQ(f.LblElvFloor[5]->Bounds().Right(), 306);
    EXPECT_EQ(f.BtnElvUp->Bounds(), R(230, 318, 25, 25));
    EXPECT_EQ(f.BtnElvDown->Bounds(), R(258, 318, 25, 25));
    EXPECT_EQ(f.LblKyakuCount->Bounds(), R(285, 317, 30, 41));
    EXPECT_EQ(f.LblElvManin->Left(), 231);
    EXPECT_EQ(f.LblElvManin->Top(), 293 + 70 - f.LblElvManin->Height() - 7);
    EXPECT_EQ(f.LblElvManin->Height(), 15);
    EXPECT_EQ(f.LblElvManin->Top(), 341);
}

TEST(CarPanel, OffsetsOn1920x1080AreTheSameAtEveryFloor) {
    Loaded l(Screen{1920, 1080, 96});
    auto& f = *l.form;
    for (int fl = 0; fl < 6; ++fl) {
        const int top = f.FloorTop()[fl] - f.ImgElv->Height();
        f.ImgElv->SetTop(top);
        f.PlaceElvIndicators();
        const int left = f.ImgElv->Left();
        EXPECT_EQ(f.ImgElv->Width(), 134);
        EXPECT_EQ(f.ImgElv->Height(), 98);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(f.LblElvFloor[k]->Left() - left, 14 + 12 * k);
            EXPECT_EQ(f.LblElvFloor[k]->Top() - top, 7);
        }
        EXPECT_EQ(f.BtnElvUp->Left() - left, 7);
        EXPECT_EQ(f.BtnElvUp->Top() - top, 35);
        EXPECT_EQ(f.BtnElvDown->Left() - left, 35);
        EXPECT_EQ(f.BtnElvDown->Top() - top, 35);
        EXPECT_EQ(f.LblKyakuCount->Left() - left, 99);
        EXPECT_EQ(f.LblKyakuCount->Top() - top, 52);
        EXPECT_EQ(f.LblElvManin->Left() - left, 8);
        EXPECT_EQ(f.LblElvManin->Top() - top, 76);
    }
}

}  // namespace
}  // namespace zelvato
