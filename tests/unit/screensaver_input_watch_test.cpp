// What ends the full-screen run and what does not: keys, presses routed by the
// control under the mouse, the first-position rule of mouse movements, and
// the answer to the system's screen-saver request.
#include "screensaver/input_watch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/recording.h"
#include "tests/support/test_fonts.h"
#include "toolkit/hit_test.h"

namespace zelvato {
namespace {

struct Point {
    int x;
    int y;
};

Point CenterOf(const Control& c) { return {c.Left() + c.Width() / 2, c.Top() + c.Height() / 2}; }

class InputWatch : public ::testing::Test {
protected:
    InputWatch() {
        form = LoadSceneForm(fonts, timers, Screen{1024, 768, 96});
        // The car two floors up, standing, its panel placed on it.
        form->ImgElv->SetTop(form->FloorTop()[2] - form->ImgElv->Height());
        form->PlaceElvIndicators();
        watch = std::make_unique<SceneInputWatch>(*form, shell, [this] { ++terminations; });
    }

    // A point on the building picture that no other control covers.
    Point BareBuilding() const {
        const Control& h = *form->ImgHaikei;
        return {h.Left() + h.Width() - 3, h.Top() + h.Height() / 2};
    }

    testing::FixedMetricFonts fonts;
    TimerScheduler timers;
    std::unique_ptr<TElevatorScrForm> form;
    testing::RecordingDesktop shell;
    std::unique_ptr<SceneInputWatch> watch;
    int terminations = 0;
};

TEST_F(InputWatch, AnyKeyCloses) {
    watch->FormKeyDown();
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(shell.cursor_count, 1);
}

TEST_F(InputWatch, PressOnBackdropOrBuildingCloses) {
    const Point building = BareBuilding();
    ASSERT_EQ(ControlAt(*form, building.x, building.y), form->ImgHaikei);
    ASSERT_EQ(ControlAt(*form, 2, 2), form->ImgBillding);
    for (Point p : {building, Point{2, 2}}) {
        int before = terminations;
        watch->MouseDown(p.x, p.y);
        EXPECT_EQ(terminations, before + 1) << p.x << "," << p.y;
    }
}

struct Target {
    std::string name;
    // Prepares the control (lit or unlit, shown) and says where to press.
    std::function<Point(TElevatorScrForm&)> place;
    bool closes;
};

class PressOn : public InputWatch, public ::testing::WithParamInterface<Target> {};

TEST_P(PressOn, ClosesOnlyWhereTheSceneSaysSo) {
    const Point p = GetParam().place(*form);
    watch->MouseDown(p.x, p.y);
    EXPECT_EQ(terminations, GetParam().closes ? 1 : 0);
    EXPECT_EQ(shell.cursor_count, GetParam().closes ? 1 : 0);
}

Point OnBuildingFloor(TElevatorScrForm& f, Control& c, int floor) {
    // Somewhere over the building, right of the shaft, on the given floor.
    c.SetBounds(f.ImgHaikei->Left() + f.ImgHaikei->Width() / 2, f.FloorTop()[floor] - c.Height() - 2, c.Width(),
                c.Height());
    return CenterOf(c);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PressOn,
    ::testing::Values(
        Target{"car", [](TElevatorScrForm& f) { return Point{f.ImgElv->Left() + 2, f.ImgElv->Top() + f.ImgElv->Height() / 2}; }, false},
        Target{"load count", [](TElevatorScrForm& f) { return CenterOf(*f.LblKyakuCount); }, false},
        Target{"unlit destination lamp over the car",
               [](TElevatorScrForm& f) { f.LblElvFloor[3]->SetEnabled(false); return CenterOf(*f.LblElvFloor[3]); }, false},
        Target{"lit destination lamp",
               [](TElevatorScrForm& f) { f.LblElvFloor[3]->SetEnabled(true); return CenterOf(*f.LblElvFloor[3]); }, false},
        Target{"unlit car lamp over the car",
               [](TElevatorScrForm& f) { f.BtnElvUp->SetEnabled(false); return CenterOf(*f.BtnElvUp); }, false},
        Target{"waiting passenger",
               [](TElevatorScrForm& f) {
                   TImage& s = *f.ImgPassenger[1][1];
                   s.SetVisible(true);
                   return OnBuildingFloor(f, s, 1);
               }, false},
        Target{"hidden passenger slot over the building",
               [](TElevatorScrForm& f) {
                   TImage& s = *f.ImgPassenger[1][1];
                   const Point p = OnBuildingFloor(f, s, 1);
                   s.SetVisible(false);
                   return p;
               }, true},
        Target{"lit hall call",
               [](TElevatorScrForm& f) { f.BtnUpCall[1]->SetEnabled(true); return CenterOf(*f.BtnUpCall[1]); }, false},
        Target{"unlit hall call over the building",
               [](TElevatorScrForm& f) { f.BtnUpCall[1]->SetEnabled(false); return CenterOf(*f.BtnUpCall[1]); }, true},
        Target{"lit full notice",
               [](TElevatorScrForm& f) { f.LblFloorFull[4]->SetEnabled(true); return CenterOf(*f.LblFloorFull[4]); }, false},
        Target{"unlit full notice over the building",
               [](TElevatorScrForm& f) { f.LblFloorFull[4]->SetEnabled(false); return CenterOf(*f.LblFloorFull[4]); }, true},
        Target{"rooftop figure", [](TElevatorScrForm& f) { return CenterOf(*f.ImgOkujo); }, false},
        Target{"signboard", [](TElevatorScrForm& f) { return CenterOf(*f.ImgKanban); }, false},
        Target{"credit line", [](TElevatorScrForm& f) { return CenterOf(*f.Label2); }, false}),
    [](const auto& info) {
        std::string name;
        for (char c : info.param.name) name += c == ' ' ? '_' : c;
        return name;
    });

TEST_F(InputWatch, FirstMovementOnlyRecordsInTheReceivingControlsCoordinates) {
    const Point p = BareBuilding();
    watch->MouseMove(p.x, p.y);
    EXPECT_EQ(terminations, 0);
    EXPECT_EQ(form->MouseX0, p.x - form->ImgHaikei->Left());
    EXPECT_EQ(form->MouseY0, p.y - form->ImgHaikei->Top());
    for (int i = 0; i < 50; ++i) watch->MouseMove(p.x, p.y);
    EXPECT_EQ(terminations, 0);
    watch->MouseMove(p.x, p.y + 1);
    EXPECT_EQ(terminations, 1);
}

TEST_F(InputWatch, OnePixelEitherWayCloses) {
    for (Point d : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}}) {
        form->MouseX0 = form->MouseY0 = -1;
        const int before = terminations;
        watch->MouseMove(5, 5);
        watch->MouseMove(5 + d.x, 5 + d.y);
        EXPECT_EQ(terminations, before + 1) << d.x << "," << d.y;
    }
}

TEST_F(InputWatch, MovementOverTheCarIsNotSeen) {
    watch->MouseMove(5, 5);
    const Point car = {form->ImgElv->Left() + 2, form->ImgElv->Top() + form->ImgElv->Height() / 2};
    watch->MouseMove(car.x, car.y);
    watch->MouseMove(car.x, car.y + 1);
    EXPECT_EQ(terminations, 0);
    EXPECT_EQ(form->MouseX0, 5);
}

TEST_F(InputWatch, PositionsOfDifferentControlsAreComparedAsTheyCome) {
    // Three pixels into the backdrop, then three pixels into the building:
    // the same numbers, so nothing ends, although the mouse moved far.
    const Control& h = *form->ImgHaikei;
    ASSERT_EQ(ControlAt(*form, 3, 3), form->ImgBillding);
    ASSERT_EQ(ControlAt(*form, h.Left() + 3, h.Top() + 20), form->ImgHaikei);
    watch->MouseMove(3, 20);
    watch->MouseMove(h.Left() + 3, h.Top() + 20);
    EXPECT_EQ(terminations, 0);
}

TEST_F(InputWatch, EveryCloseShowsTheCursorAgain) {
    watch->Close();
    watch->FormKeyDown();
    EXPECT_EQ(shell.cursor_count, 2);
    EXPECT_EQ(terminations, 2);
}

TEST(SysCommand, OnlyTheExactScreenSaveRequestIsAnswered) {
    testing::FixedMetricFonts fonts;
    TimerScheduler timers;
    auto form = LoadSceneForm(fonts, timers, Screen{800, 600, 96});
    testing::RecordingDesktop shell;
    SceneInputWatch watch(*form, shell, nullptr);
    struct Case {
        std::uint32_t command;
        bool answered;
    };
    for (Case c : {Case{0xF140, true}, Case{0xF141, false}, Case{0xF14F, false}, Case{0xF060, false},
                   Case{0xF100, false}, Case{0xF170, false}, Case{0, false}, Case{0x1F140, false}}) {
        EXPECT_EQ(watch.WMSysCommand(c.command), c.answered) << std::hex << c.command;
    }
    EXPECT_EQ(shell.cursor_count, 0);
}

}  // namespace
}  // namespace zelvato
