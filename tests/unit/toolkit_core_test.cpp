// Rounding rules, timer scheduling and invalidation of the control model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_fonts.h"
#include "toolkit/form.h"
#include "toolkit/rounding.h"
#include "toolkit/scheduler.h"

namespace zelvato {
namespace {

TEST(Rounding, HalfEvenAndMulDiv) {
    struct Case {
        double value;
        std::int64_t even;
    };
    for (const Case c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-0.5, 0}, Case{-1.5, -2}, Case{-2.5, -2},
                         Case{14062.5, 14062}, Case{87.4999, 87}, Case{-29.7, -30}, Case{7.031, 7}}) {
        EXPECT_EQ(RoundHalfEven(c.value), c.even) << c.value;
    }
    struct MulDivCase {
        int a, b, c, result;
    };
    for (const MulDivCase c : {MulDivCase{70, 120, 96, 88}, MulDivCase{50, 120, 96, 63}, MulDivCase{-12, 120, 96, -15},
                               MulDivCase{-2, 3, 4, -2}, MulDivCase{1, 1, 2, 1}, MulDivCase{25, 96, 96, 25}}) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
    }
}

struct Recorder {
    std::vector<std::string> events;
    std::vector<Millis> times;
};

TEST(Scheduler, EqualDueTimesFireInEnableOrder) {
    TimerScheduler s;
    Recorder r;
    TTimer elv(s, 100, true);
    TTimer scene(s, 3000, false);
    elv.OnTimer = [&] { r.events.push_back("E" + std::to_string(s.Now())); };
    scene.OnTimer = [&] { r.events.push_back("S" + std::to_string(s.Now())); };
    scene.SetEnabled(true);
    for (Millis t = 100; t <= 6000; t += 100) s.RunDue(t);
    ASSERT_EQ(r.events.size(), 62u);
    EXPECT_EQ(r.events[29], "E3000");
    EXPECT_EQ(r.events[30], "S3000");
    EXPECT_EQ(r.events.back(), "S6000");
}

TEST(Scheduler, LateTimerFiresOnceAndCountsFromThen) {
    TimerScheduler s;
    int fired = 0;
    TTimer t(s, 100, true);
    t.OnTimer = [&] { ++fired; };
    EXPECT_EQ(s.RunDue(60'000), 1);  // a minute asleep: one event, not six hundred
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(s.NextDue(), 60'100);
    EXPECT_EQ(s.RunDue(60'099), 0);
    EXPECT_EQ(s.RunDue(60'100), 1);
}

TEST(Scheduler, DisabledTimerNeverFiresAndReenablingRestartsTheCount) {
    TimerScheduler s;
    int fired = 0;
    TTimer t(s, 100, true);
    t.OnTimer = [&] {
        ++fired;
        t.SetEnabled(false);  // a handler may stop its own timer
    };
    s.RunDue(100);
    s.RunDue(1000);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(s.NextDue().has_value());
    t.SetEnabled(true);
    EXPECT_EQ(s.NextDue(), 1100);
}

class InvalidationTest : public ::testing::Test {
protected:
    testing::FixedMetricFonts fonts;
    Form form{fonts};
    void SetUp() override {
        form.SetBounds(0, 0, 200, 100);
        form.TakeInvalidRects();
    }
};

TEST_F(InvalidationTest, MoveInvalidatesOldAndNewBounds) {
    auto* img = form.Create<TImage>("img");
    img->SetBounds(10, 10, 20, 20);
    form.TakeInvalidRects();
    img->SetTop(50);
    const std::vector<Rect> expected{Rect{10, 10, 20, 20}, Rect{10, 50, 20, 20}};
    EXPECT_EQ(form.TakeInvalidRects(), expected);
}

TEST_F(InvalidationTest, UnchangedValuesAndHiddenControlsInvalidateNothing) {
    auto* label = form.Create<TLabel>("lbl");
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 30, 10);
    label->SetCaption("x");
    label->SetEnabled(false);
    form.TakeInvalidRects();
    label->SetBounds(0, 0, 30, 10);
    label->SetCaption("x");
    label->SetEnabled(false);
    EXPECT_TRUE(form.InvalidRects().empty());
    label->SetVisible(false);
    EXPECT_EQ(form.TakeInvalidRects(), std::vector<Rect>{Rect(0, 0, 30, 10)});
    label->SetTop(40);
    label->SetCaption("y");
    EXPECT_TRUE(form.InvalidRects().empty());
    label->SetVisible(true);
    EXPECT_EQ(form.TakeInvalidRects(), std::vector<Rect>{Rect(0, 40, 30, 10)});
}

TEST_F(InvalidationTest, RectanglesAreClippedToTheForm) {
    auto* img = form.Create<TImage>("img");
    img->SetBounds(190, -5, 20, 20);
    EXPECT_EQ(form.TakeInvalidRects(), std::vector<Rect>{Rect(190, 0, 10, 15)});
    img->SetBounds(300, 300, 5, 5);
    EXPECT_EQ(form.TakeInvalidRects(), std::vector<Rect>{Rect(190, 0, 10, 15)});
}

TEST_F(InvalidationTest, AutoSizeLabelFollowsItsTextAndDensityScaling) {
    auto* label = form.Create<TLabel>("lbl");
    TFont font;
    font.height = -20;
    label->SetFont(font);
    label->SetCaption("満員");
    EXPECT_EQ(label->Width(), 40);
    EXPECT_EQ(label->Height(), 20);
    label->SetCaption("ab\rcdef");
    EXPECT_EQ(label->Width(), 40);
    EXPECT_EQ(label->Height(), 40);
    form.ScaleForDensity(144);
    EXPECT_EQ(label->Font().height, -30);
    EXPECT_EQ(label->Height(), 60);
    EXPECT_EQ(form.PixelsPerInch(), 144);
}

}  // namespace
}  // namespace zelvato
