// The elevator simulation driven through prepared states of a shown scene:
// car motion and levelling, stops and dwell, alighting and boarding, the
// empty car's choice of direction, arrivals and the picture cycle, and how the
// scene carries on when a data picture cannot be loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "screensaver/data_set.h"
#include "tests/support/scene_fixture.h"

namespace zelvato {
namespace {

using testing::SceneFixture;

constexpr Screen kScreen800{800, 600, 96};
constexpr Screen kScreen1024{1024, 768, 96};
constexpr Screen kScreen1920{1920, 1080, 96};

struct Trip {
    int from;
    int to;
};

std::string ScreenName(const Screen& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// The bounds of everything that rides on the car, relative to the car.
std::vector<Rect> RidingOffsets(TElevatorScrForm& f) {
    std::vector<Control*> riding(f.LblElvFloor.begin(), f.LblElvFloor.end());
    riding.insert(riding.end(), {f.BtnElvUp, f.BtnElvDown, f.LblKyakuCount, f.LblElvManin});
    std::vector<Rect> out;
    for (Control* c : riding) {
        out.push_back(Rect{c->Left() - f.ImgElv->Left(), c->Top() - f.ImgElv->Top(), c->Width(), c->Height()});
    }
    return out;
}

bool UpLamp(const TElevatorScrForm& f) { return f.BtnElvUp->Enabled() && !f.BtnElvDown->Enabled(); }
bool DownLamp(const TElevatorScrForm& f) { return f.BtnElvDown->Enabled() && !f.BtnElvUp->Enabled(); }

bool AllFullNotices(const TElevatorScrForm& f, bool lit) {
    return std::all_of(f.LblFloorFull.begin(), f.LblFloorFull.end(), [&](TLabel* l) { return l->Enabled() == lit; });
}

// --- Reset --------------------------------------------------------------

// The first seed whose first draw of Random(6) is `floor`: FormShow seeds the
// generator with it and the reset draws the car's floor first.
std::uint32_t SeedForStartFloor(int floor) {
    for (std::uint32_t seed = 0;; ++seed) {
        if (RandomGenerator(seed).Random(kFloors) == floor) return seed;
    }
}

class ResetFloor : public ::testing::TestWithParam<int> {};

TEST_P(ResetFloor, StartsLevelWithTheDrawnFloorAndTheLampOfItsOnlyWay) {
    const int floor = GetParam();
    const std::uint32_t seed = SeedForStartFloor(floor);
    SceneFixture fx(kScreen1024, seed);
    TElevatorScrForm& f = fx.Form();

    EXPECT_EQ(f.ElvFloor, floor);
    EXPECT_EQ(f.ImgElv->Top(), fx.Level(floor));
    EXPECT_TRUE(f.ElvAtFloor);
    EXPECT_EQ(f.ElvDir, 0);
    EXPECT_EQ(f.ElvCount, 0);
    EXPECT_EQ(f.IdleTicks, 0);
    EXPECT_FALSE(f.Boarding);
    // Only floor 5 has no way up.
    EXPECT_EQ(f.BtnElvUp->Enabled(), floor != 5);
    EXPECT_EQ(f.BtnElvDown->Enabled(), floor == 5);
    EXPECT_EQ(f.LblKyakuCount->Caption(), "0人");
    EXPECT_EQ(f.LblElvManin->Caption(), "");
    EXPECT_TRUE(AllFullNotices(f, false));
    for (int fl = 0; fl < kFloors; ++fl) {
        EXPECT_EQ(f.WaitCount[fl], 0);
        EXPECT_FALSE(f.LblElvFloor[fl]->Enabled());
        if (fl <= 4) {
            EXPECT_FALSE(f.BtnUpCall[fl]->Enabled());
        }
        if (fl >= 1) {
            EXPECT_FALSE(f.BtnDownCall[fl]->Enabled());
        }
        for (int s = 1; s <= kSlotsPerFloor; ++s) {
            EXPECT_FALSE(f.ImgPassenger[fl][s]->Visible());
            EXPECT_FALSE(f.Passenger[fl][s].InUse);
            EXPECT_EQ(f.Passenger[fl][s].DestFloor, -1);
        }
    }
    // The lamps and labels ride on the car where PlaceElvIndicators puts them.
    const auto before = RidingOffsets(f);
    f.PlaceElvIndicators();
    EXPECT_EQ(RidingOffsets(f), before);

    // After the reset the generator gives the backdrop, then the figure.
    RandomGenerator g(seed);
    g.Random(kFloors);
    const int backdrop = g.Random(kBackdropCount);
    const int figure = g.Random(kFigureCount);
    EXPECT_EQ(f.BackdropNo, backdrop);
    EXPECT_EQ(fx.BackdropShown(), backdrop);
    EXPECT_EQ(fx.FigureShown(), figure);
    EXPECT_EQ(fx.Random().RandSeed, g.RandSeed);
    EXPECT_EQ(f.SceneTicks, 0);
    EXPECT_TRUE(f.Timer1->Enabled());
    EXPECT_EQ(f.Timer1->Interval(), 3000);
    EXPECT_TRUE(f.ElvTimer->Enabled());
    EXPECT_TRUE(fx.Errors().empty());

    // The first tick's shaft-end phase keeps the lamp the reset chose.
    fx.Tick();
    EXPECT_EQ(f.BtnElvUp->Enabled(), floor != 5);
    EXPECT_EQ(f.BtnElvDown->Enabled(), floor == 5);
    EXPECT_EQ(f.ImgElv->Top(), fx.Level(floor));
    EXPECT_EQ(f.IdleTicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Floors, ResetFloor, ::testing::Range(0, kFloors));

// --- Standing ------------------------------------------------------------

struct StandRow {
    int floor;
    bool up;
};

void PrintTo(const StandRow& r, std::ostream* os) { *os << "floor " << r.floor << (r.up ? " up" : " down"); }

class EmptyCarWithoutCalls : public ::testing::TestWithParam<StandRow> {};

TEST_P(EmptyCarWithoutCalls, StandsStillIndefinitelyCountingIdleTicks) {
    const StandRow row = GetParam();
    SceneFixture fx(kScreen1024, 1);
    TElevatorScrForm& f = fx.Form();
    fx.PlaceCar(row.floor, row.up, 0, 0);
    const auto offsets = RidingOffsets(f);
    const Rect car = f.ImgElv->Bounds();

    constexpr int kTicks = 3000;  // five minutes
    for (int i = 1; i <= kTicks; ++i) {
        fx.Tick();
        ASSERT_EQ(f.ElvDir, 0) << "tick " << i;
        ASSERT_EQ(f.ImgElv->Bounds(), car) << "tick " << i;
        ASSERT_EQ(RidingOffsets(f), offsets) << "tick " << i;
        ASSERT_TRUE(f.ElvAtFloor);
        ASSERT_EQ(f.BtnElvUp->Enabled(), row.up);
        ASSERT_EQ(f.BtnElvDown->Enabled(), !row.up);
    }
    EXPECT_EQ(f.IdleTicks, kTicks);
    EXPECT_EQ(f.ElvFloor, row.floor);
}

INSTANTIATE_TEST_SUITE_P(Floors, EmptyCarWithoutCalls,
                         ::testing::Values(StandRow{0, true}, StandRow{1, true}, StandRow{2, false}, StandRow{3, true},
                                           StandRow{4, false}, StandRow{5, false}),
                         [](const auto& info) {
                             return "Floor" + std::to_string(info.param.floor) + (info.param.up ? "Up" : "Down");
                         });

// --- Motion between floors -------------------------------------------------

struct HopRow {
    Screen screen;
    Trip trip;
};

void PrintTo(const HopRow& r, std::ostream* os) {
    *os << ScreenName(r.screen) << " " << r.trip.from << " to " << r.trip.to;
}

class HopAtStepFive : public ::testing::TestWithParam<HopRow> {};

// Floor lines 80 pixels apart and 5 pixels a tick: 16 ticks a floor, landing
// exactly on the line with nothing to snap.
TEST_P(HopAtStepFive, LevelOnTheSixteenthTickAndExactlyOnTheLine) {
    const HopRow row = GetParam();
    SceneFixture fx(row.screen, 2);
    TElevatorScrForm& f = fx.Form();
    ASSERT_EQ(f.ElvStep(), 5);
    ASSERT_EQ(f.FloorTop()[std::min(row.trip.from, row.trip.to)] - f.FloorTop()[std::max(row.trip.from, row.trip.to)], 80);

    const bool up = row.trip.to > row.trip.from;
    fx.PlaceCar(row.trip.from, up, up ? -1 : 1, 0);
    const auto offsets = RidingOffsets(f);
    for (int k = 1; k <= 15; ++k) {
        fx.Tick();
        ASSERT_FALSE(f.ElvAtFloor) << "tick " << k;
        ASSERT_EQ(f.ImgElv->Top(), fx.Level(row.trip.from) + (up ? -5 : 5) * k) << "tick " << k;
        // Going up the car still counts as at the floor it left; going down
        // it heads for the next one from the first tick on.
        ASSERT_EQ(f.ElvFloor, up ? row.trip.from : row.trip.to) << "tick " << k;
        ASSERT_EQ(RidingOffsets(f), offsets) << "tick " << k;
    }
    fx.Tick();
    EXPECT_TRUE(f.ElvAtFloor);
    EXPECT_EQ(f.ElvFloor, row.trip.to);
    EXPECT_EQ(f.ImgElv->Top(), fx.Level(row.trip.to));
    EXPECT_EQ(RidingOffsets(f), offsets);
    if (row.trip.to == 0 || row.trip.to == 5) {
        // The ends of the shaft stop the car and set the only lamp possible.
        EXPECT_EQ(f.ElvDir, 0);
        EXPECT_EQ(f.BtnElvUp->Enabled(), row.trip.to == 0);
        EXPECT_EQ(f.BtnElvDown->Enabled(), row.trip.to == 5);
    } else {
        // An empty car with nothing to do passes the floor.
        EXPECT_EQ(f.ElvDir, up ? -1 : 1);
        fx.Tick();
        EXPECT_FALSE(f.ElvAtFloor);
        EXPECT_EQ(f.ImgElv->Top(), fx.Level(row.trip.to) + (up ? -5 : 5));
    }
}

INSTANTIATE_TEST_SUITE_P(Trips, HopAtStepFive,
                         ::testing::Values(HopRow{kScreen1024, {0, 1}}, HopRow{kScreen1024, {2, 3}},
                                           HopRow{kScreen1024, {4, 5}}, HopRow{kScreen1024, {3, 2}},
                                           HopRow{kScreen1024, {1, 0}}, HopRow{kScreen800, {1, 2}},
                                           HopRow{kScreen800, {5, 4}}, HopRow{kScreen800, {2, 1}}),
                         [](const auto& info) {
                             return ScreenName(info.param.screen) + "_" + std::to_string(info.param.trip.from) + "to" +
                                    std::to_string(info.param.trip.to);
                         });

// Floor spacings that are not a multiple of the step. Going up the car becomes
// level in the first tick that takes its bottom edge onto or past the line:
// ceil(spacing / step) ticks, overshooting by step * ticks - spacing. Going
// down it is level once it is less than a step above the line:
// floor(spacing / step) ticks, short by spacing - step * ticks.
struct OvershootRow {
    Screen screen;
    int lower;  // the pair of floors lower, lower + 1
    int spacing;
    int step;
    int up_ticks;
    int overshoot;
    int down_ticks;
    int shortfall;
};

void PrintTo(const OvershootRow& r, std::ostream* os) {
    *os << ScreenName(r.screen) << " floors " << r.lower << " and " << r.lower + 1;
}

class UnevenSpacing : public ::testing::TestWithParam<OvershootRow> {};

// The rows of invalidated screen that a tick produced, top and bottom.
std::pair<int, int> InvalidatedRows(TElevatorScrForm& f) {
    int top = 1 << 30;
    int bottom = -1;
    for (const Rect& r : f.TakeInvalidRects()) {
        top = std::min(top, r.top);
        bottom = std::max(bottom, r.top + r.height);
    }
    return {top, bottom};
}

TEST_P(UnevenSpacing, GoingUpOvershootsAndIsPulledBackGoingDownFallsShortAndIsPutOn) {
    const OvershootRow row = GetParam();
    SceneFixture fx(row.screen, 3);
    TElevatorScrForm& f = fx.Form();
    ASSERT_EQ(f.ElvStep(), row.step);
    ASSERT_EQ(f.FloorTop()[row.lower] - f.FloorTop()[row.lower + 1], row.spacing);
    const int lower = row.lower;
    const int upper = row.lower + 1;
    const int h = f.ImgElv->Height();

    // Up.
    fx.PlaceCar(lower, true, -1, 0);
    for (int k = 1; k < row.up_ticks; ++k) {
        fx.Tick();
        ASSERT_FALSE(f.ElvAtFloor) << "tick " << k;
        ASSERT_EQ(f.ElvFloor, lower);
    }
    ASSERT_EQ(f.ImgElv->Top(), fx.Level(upper) + row.step - row.overshoot);
    f.TakeInvalidRects();
    fx.Tick();
    EXPECT_TRUE(f.ElvAtFloor);
    EXPECT_EQ(f.ElvFloor, upper);
    EXPECT_EQ(f.ImgElv->Top(), fx.Level(upper));
    // The move of that tick took the car `overshoot` pixels past the level
    // position before the snap put it back: the screen it covered says so.
    EXPECT_EQ(InvalidatedRows(f).first, fx.Level(upper) - row.overshoot);

    // Down.
    fx.PlaceCar(upper, false, 1, 0);
    for (int k = 1; k < row.down_ticks; ++k) {
        fx.Tick();
        ASSERT_FALSE(f.ElvAtFloor) << "tick " << k;
        ASSERT_EQ(f.ElvFloor, lower);
    }
    // One more step would leave it `shortfall` pixels above the line.
    ASSERT_EQ(f.ImgElv->Top() + row.step, fx.Level(lower) - row.shortfall);
    f.TakeInvalidRects();
    fx.Tick();
    EXPECT_TRUE(f.ElvAtFloor);
    EXPECT_EQ(f.ElvFloor, lower);
    EXPECT_EQ(f.ImgElv->Top(), fx.Level(lower));
    EXPECT_EQ(InvalidatedRows(f).second, fx.Level(lower) + h);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, UnevenSpacing,
    ::testing::Values(
        // 1920x1080: lines 112 and 113 apart, 7 pixels a tick.
        OvershootRow{kScreen1920, 0, 112, 7, 16, 0, 16, 0}, OvershootRow{kScreen1920, 1, 113, 7, 17, 6, 16, 1},
        OvershootRow{kScreen1920, 2, 112, 7, 16, 0, 16, 0}, OvershootRow{kScreen1920, 3, 113, 7, 17, 6, 16, 1},
        // 1280x1024: 107 = 15 * 7 + 2 and 106 = 15 * 7 + 1.
        OvershootRow{Screen{1280, 1024, 96}, 0, 107, 7, 16, 5, 15, 2},
        OvershootRow{Screen{1280, 1024, 96}, 2, 106, 7, 16, 6, 15, 1},
        // 1280x960: 100 = 16 * 6 + 4.
        OvershootRow{Screen{1280, 960, 96}, 2, 100, 6, 17, 2, 16, 4},
        // 1920x1200: 125 = 15 * 8 + 5.
        OvershootRow{Screen{1920, 1200, 96}, 3, 125, 8, 16, 3, 15, 5}),
    [](const auto& info) { return ScreenName(info.param.screen) + "_floors" + std::to_string(info.param.lower) + "and" +
                                  std::to_string(info.param.lower + 1); });

// --- Dwell -----------------------------------------------------------------

struct Person {
    int floor;
    int dest;
};

struct DwellRow {
    const char* name;
    int start;
    int stop;
    std::vector<Person> riders;
    std::vector<Person> waiting;
    bool fills;  // the stop fills the car, and that tick is not counted
};

void PrintTo(const DwellRow& r, std::ostream* os) { *os << r.name; }

class Dwell : public ::testing::TestWithParam<DwellRow> {};

// A loaded car counts IdleTicks at every floor it passes and at the stop, and
// leaves once the count passes 10: after passing n floors it stands level for
// 11 - n ticks, the arrival and departure ticks included.
TEST_P(Dwell, StandsElevenTicksLessOnePerFloorPassed) {
    const DwellRow& row = GetParam();
    SceneFixture fx(kScreen1024, 4);
    TElevatorScrForm& f = fx.Form();
    const bool up = row.stop > row.start;
    const int dir = up ? -1 : 1;
    const int ticks_per_floor = (f.FloorTop()[0] - f.FloorTop()[1]) / f.ElvStep();
    ASSERT_EQ(ticks_per_floor * f.ElvStep(), 80);

    fx.PlaceCar(row.start, up, 0, 10);
    for (const Person& p : row.riders) fx.AddRider(p.floor, p.dest);
    for (const Person& p : row.waiting) fx.AddWaiting(p.floor, p.dest);

    fx.Tick();  // the departure tick
    ASSERT_EQ(f.ElvDir, dir);
    ASSERT_EQ(f.IdleTicks, 0);

    const int passed = std::abs(row.stop - row.start) - 1;
    const int expected_level = 11 - passed + (row.fills ? 1 : 0);
    const int arrival_tick = ticks_per_floor * (passed + 1);
    int level_ticks = 0;
    int first = 0;
    for (int t = 1; t <= arrival_tick + 20; ++t) {
        fx.Tick();
        const bool here = f.ElvAtFloor && f.ElvFloor == row.stop;
        if (here) {
            ASSERT_EQ(f.ImgElv->Top(), fx.Level(row.stop));
            if (first == 0) first = t;
            ++level_ticks;
        } else if (first != 0) {
            // The tick after the last level one moves the car on its way.
            EXPECT_EQ(f.ImgElv->Top(), fx.Level(row.stop) + dir * f.ElvStep());
            break;
        }
    }
    EXPECT_EQ(first, arrival_tick);
    EXPECT_EQ(level_ticks, expected_level);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, Dwell,
    ::testing::Values(
        DwellRow{"UpOneFloorRiderOff", 0, 1, {{0, 1}, {0, 5}}, {}, false},
        DwellRow{"UpTwoFloorsRiderOff", 0, 2, {{0, 2}, {0, 5}}, {}, false},
        DwellRow{"UpFourFloorsRiderOff", 0, 4, {{0, 4}, {0, 5}}, {}, false},
        DwellRow{"UpThreeFloorsBoarder", 0, 3, {{0, 5}}, {{3, 5}}, false},
        DwellRow{"DownOneFloorRiderOff", 5, 4, {{5, 4}, {5, 0}}, {}, false},
        DwellRow{"DownFourFloorsRiderOff", 5, 1, {{5, 1}, {5, 0}}, {}, false},
        DwellRow{"DownThreeFloorsBoarder", 5, 2, {{5, 0}}, {{2, 1}}, false},
        DwellRow{"UpTwoFloorsFillingUp",
                 0,
                 2,
                 {{0, 5}, {0, 5}, {0, 5}, {0, 4}, {0, 4}, {0, 3}, {0, 3}, {0, 5}},
                 {{2, 4}, {2, 5}, {2, 3}},
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Alighting and boarding ------------------------------------------------

struct QueueRow {
    const char* name;
    bool up;
    int slot_a, slot_b, slot_c;  // A, B, C arrive in this order, in these slots
};

void PrintTo(const QueueRow& r, std::ostream* os) { *os << r.name; }

class QueueOnFloorTwo : public ::testing::TestWithParam<QueueRow> {};

// Floor 2 holds A (bound up), B (bound down), C (bound up), in queue order.
TEST_P(QueueOnFloorTwo, BoardersLeaveTheQueueAndTheRestCloseUp) {
    const QueueRow& row = GetParam();
    SceneFixture fx(kScreen1024, 5);
    TElevatorScrForm& f = fx.Form();
    fx.ApproachCar(2, row.up);
    // One rider already aboard, bound for a floor none of A, B, C wants.
    if (row.up) {
        fx.AddRider(0, 3);
    } else {
        fx.AddRider(4, 1);
    }
    const int a = fx.AddWaiting(2, 4, row.slot_a);
    const int b = fx.AddWaiting(2, 0, row.slot_b);
    const int c = fx.AddWaiting(2, 5, row.slot_c);
    ASSERT_EQ(f.Passenger[2][a].QueuePos, 1);
    ASSERT_EQ(f.Passenger[2][b].QueuePos, 2);
    ASSERT_EQ(f.Passenger[2][c].QueuePos, 3);
    ASSERT_TRUE(f.BtnUpCall[2]->Enabled());
    ASSERT_TRUE(f.BtnDownCall[2]->Enabled());

    fx.Tick();
    ASSERT_TRUE(f.ElvAtFloor);
    ASSERT_EQ(f.ElvFloor, 2);
    EXPECT_EQ(f.ElvDir, 0);  // it stopped for them
    EXPECT_FALSE(f.Boarding);

    // Who boards: those going the car's way. Who stays: the others, closed up
    // to the front of the queue in their order.
    std::vector<int> boarded = row.up ? std::vector<int>{a, c} : std::vector<int>{b};
    std::vector<int> staying = row.up ? std::vector<int>{b} : std::vector<int>{a, c};
    for (int s : boarded) {
        const TPassenger& p = f.Passenger[2][s];
        EXPECT_TRUE(p.InUse && p.Riding) << "slot " << s;
        EXPECT_EQ(p.QueuePos, 0);
        EXPECT_EQ(p.BoardRank, 0);
        EXPECT_FALSE(f.ImgPassenger[2][s]->Visible());
        EXPECT_TRUE(f.LblElvFloor[p.DestFloor]->Enabled());
    }
    for (std::size_t i = 0; i < staying.size(); ++i) {
        const int s = staying[i];
        const TPassenger& p = f.Passenger[2][s];
        EXPECT_TRUE(p.InUse && !p.Riding) << "slot " << s;
        EXPECT_EQ(p.QueuePos, static_cast<int>(i) + 1) << "slot " << s;
        EXPECT_EQ(p.BoardRank, 0);
        EXPECT_TRUE(f.ImgPassenger[2][s]->Visible());
        EXPECT_EQ(f.ImgPassenger[2][s]->Left(), fx.QueueLeft(static_cast<int>(i) + 1)) << "slot " << s;
        EXPECT_EQ(f.ImgPassenger[2][s]->Top(), f.FloorTop()[2] - f.ImgHito->Height());
    }
    EXPECT_EQ(f.WaitCount[2], static_cast<int>(staying.size()));
    EXPECT_EQ(f.ElvCount, 1 + static_cast<int>(boarded.size()));
    EXPECT_EQ(f.LblKyakuCount->Caption(), std::to_string(f.ElvCount) + "人");
    // The call of the car's way goes out; the other way's stays lit.
    EXPECT_EQ(f.BtnUpCall[2]->Enabled(), !row.up);
    EXPECT_EQ(f.BtnDownCall[2]->Enabled(), row.up);
    EXPECT_TRUE(AllFullNotices(f, false));
}

INSTANTIATE_TEST_SUITE_P(Ways, QueueOnFloorTwo,
                         ::testing::Values(QueueRow{"UpInSlotOrder", true, 1, 2, 3},
                                           QueueRow{"UpSlotsOutOfQueueOrder", true, 3, 1, 2},
                                           QueueRow{"DownInSlotOrder", false, 1, 2, 3},
                                           QueueRow{"DownSlotsOutOfQueueOrder", false, 2, 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The slots that a down-bound passenger and then four up-bound ones take on
// floor 2, in that order of arrival.
struct FillRow {
    const char* name;
    std::array<int, 5> slots;
};

void PrintTo(const FillRow& r, std::ostream* os) { *os << r.name; }

class CarOfEight : public ::testing::TestWithParam<FillRow> {};

TEST_P(CarOfEight, TakesTheFirstTwoOfFourInQueueOrderAndFillsUp) {
    const FillRow& row = GetParam();
    SceneFixture fx(kScreen1024, 6);
    TElevatorScrForm& f = fx.Form();
    fx.ApproachCar(2, true);
    f.IdleTicks = 3;
    for (int i = 0; i < 8; ++i) fx.AddRider(i < 5 ? 0 : 1, 5);
    const int down = fx.AddWaiting(2, 0, row.slots[0]);
    const int w1 = fx.AddWaiting(2, 3, row.slots[1]);
    const int w2 = fx.AddWaiting(2, 4, row.slots[2]);
    const int w3 = fx.AddWaiting(2, 5, row.slots[3]);
    const int w4 = fx.AddWaiting(2, 4, row.slots[4]);

    fx.Tick();
    ASSERT_TRUE(f.ElvAtFloor);
    EXPECT_EQ(f.ElvCount, 10);
    EXPECT_TRUE(f.Passenger[2][w1].Riding);
    EXPECT_TRUE(f.Passenger[2][w2].Riding);
    EXPECT_TRUE(f.LblElvFloor[3]->Enabled());
    EXPECT_TRUE(f.LblElvFloor[4]->Enabled());
    EXPECT_TRUE(AllFullNotices(f, true));
    EXPECT_EQ(f.LblElvManin->Caption(), "満員");
    EXPECT_EQ(f.LblKyakuCount->Caption(), "10人");
    // The two left behind keep waiting, closed up behind the down-bound one,
    // their rank cleared and their call still lit.
    const std::vector<std::pair<int, int>> queue{{down, 1}, {w3, 2}, {w4, 3}};
    for (auto [s, pos] : queue) {
        const TPassenger& p = f.Passenger[2][s];
        EXPECT_TRUE(p.InUse && !p.Riding) << "slot " << s;
        EXPECT_EQ(p.BoardRank, 0) << "slot " << s;
        EXPECT_EQ(p.QueuePos, pos) << "slot " << s;
        EXPECT_EQ(f.ImgPassenger[2][s]->Left(), fx.QueueLeft(pos)) << "slot " << s;
        EXPECT_TRUE(f.ImgPassenger[2][s]->Visible());
    }
    EXPECT_EQ(f.WaitCount[2], 3);
    EXPECT_TRUE(f.BtnUpCall[2]->Enabled());
    EXPECT_TRUE(f.BtnDownCall[2]->Enabled());
    EXPECT_FALSE(f.Boarding);
    EXPECT_EQ(f.ElvDir, 0);
    // The tick that filled the car is not counted.
    EXPECT_EQ(f.IdleTicks, 3);

    // The next tick counts again and takes nobody more.
    fx.Tick();
    EXPECT_EQ(f.IdleTicks, 4);
    EXPECT_EQ(f.ElvCount, 10);
    EXPECT_EQ(f.WaitCount[2], 3);
}

INSTANTIATE_TEST_SUITE_P(Slots, CarOfEight,
                         ::testing::Values(FillRow{"InQueueOrder", {1, 2, 3, 4, 5}},
                                           FillRow{"Reversed", {5, 4, 3, 2, 1}},
                                           FillRow{"Scattered", {7, 2, 9, 1, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneBoarding, FullCarPassesAFloorWhereNobodyIsBound) {
    SceneFixture fx(kScreen1024, 7);
    TElevatorScrForm& f = fx.Form();
    fx.ApproachCar(2, true);
    for (int i = 0; i < 10; ++i) fx.AddRider(0, 5);
    const int w1 = fx.AddWaiting(2, 3);
    const int w2 = fx.AddWaiting(2, 4);

    fx.Tick();
    ASSERT_TRUE(f.ElvAtFloor);
    ASSERT_EQ(f.ElvFloor, 2);
    EXPECT_EQ(f.ElvDir, -1);
    EXPECT_EQ(f.ElvCount, 10);
    EXPECT_EQ(f.WaitCount[2], 2);
    EXPECT_EQ(f.Passenger[2][w1].QueuePos, 1);
    EXPECT_EQ(f.Passenger[2][w2].QueuePos, 2);
    EXPECT_EQ(f.Passenger[2][w1].BoardRank, 0);
    EXPECT_TRUE(f.BtnUpCall[2]->Enabled());
    EXPECT_TRUE(AllFullNotices(f, true));
    fx.Tick();
    EXPECT_FALSE(f.ElvAtFloor);
    EXPECT_EQ(f.ImgElv->Top(), fx.Level(2) - f.ElvStep());
}

TEST(SceneBoarding, FullCarStopsWhereRidersGetOffAndBoardsInTheSameTick) {
    SceneFixture fx(kScreen1024, 8);
    TElevatorScrForm& f = fx.Form();
    fx.ApproachCar(2, true);
    for (int i = 0; i < 8; ++i) fx.AddRider(0, 5);
    const int off1 = fx.AddRider(1, 2);
    const int off2 = fx.AddRider(1, 2);
    ASSERT_TRUE(AllFullNotices(f, true));
    const int w = fx.AddWaiting(2, 4);

    fx.Tick();
    EXPECT_EQ(f.ElvDir, 0);
    EXPECT_FALSE(f.Passenger[1][off1].InUse);
    EXPECT_FALSE(f.Passenger[1][off2].InUse);
    EXPECT_FALSE(f.LblElvFloor[2]->Enabled());
    EXPECT_TRUE(f.Passenger[2][w].Riding);
    EXPECT_TRUE(f.LblElvFloor[4]->Enabled());
    EXPECT_EQ(f.ElvCount, 9);
    EXPECT_EQ(f.LblKyakuCount->Caption(), "9人");
    EXPECT_TRUE(AllFullNotices(f, false));
    EXPECT_EQ(f.LblElvManin->Caption(), "");
    EXPECT_FALSE(f.BtnUpCall[2]->Enabled());
}

struct AlightRow {
    const char* name;
    bool up;
    int stop;
    std::vector<Person> getting_off;  // origin floors differ, one destination
    std::vector<Person> staying;
};

void PrintTo(const AlightRow& r, std::ostream* os) { *os << r.name; }

class AlightTogether : public ::testing::TestWithParam<AlightRow> {};

TEST_P(AlightTogether, RidersFromDifferentFloorsGetOffInOneTick) {
    const AlightRow& row = GetParam();
    SceneFixture fx(kScreen1024, 9);
    TElevatorScrForm& f = fx.Form();
    fx.ApproachCar(row.stop, row.up);
    struct Slot {
        int floor;
        int slot;
    };
    std::vector<Slot> off_slots;
    for (const Person& p : row.getting_off) off_slots.push_back({p.floor, fx.AddRider(p.floor, p.dest)});
    std::vector<Slot> stay_slots;
    for (const Person& p : row.staying) stay_slots.push_back({p.floor, fx.AddRider(p.floor, p.dest)});
    const int load = static_cast<int>(row.staying.size());
    ASSERT_EQ(f.ElvCount, static_cast<int>(row.getting_off.size()) + load);

    fx.Tick();
    ASSERT_TRUE(f.ElvAtFloor);
    EXPECT_EQ(f.ElvDir, 0);
    for (const Slot& o : off_slots) {
        const TPassenger& p = f.Passenger[o.floor][o.slot];
        EXPECT_FALSE(p.InUse) << "floor " << o.floor;
        EXPECT_FALSE(p.Riding);
        EXPECT_EQ(p.DestFloor, -1);
        EXPECT_EQ(p.QueuePos, 0);
        EXPECT_FALSE(f.ImgPassenger[o.floor][o.slot]->Visible());
    }
    for (const Slot& o : stay_slots) EXPECT_TRUE(f.Passenger[o.floor][o.slot].Riding);
    EXPECT_EQ(f.ElvCount, load);
    EXPECT_EQ(f.LblKyakuCount->Caption(), std::to_string(load) + "人");
    EXPECT_FALSE(f.LblElvFloor[row.stop]->Enabled());
    for (const Person& p : row.staying) EXPECT_TRUE(f.LblElvFloor[p.dest]->Enabled());
    // The car is no longer full, whatever it was before.
    EXPECT_TRUE(AllFullNotices(f, false));
    EXPECT_EQ(f.LblElvManin->Caption(), "");
    for (int fl = 0; fl < kFloors; ++fl) EXPECT_EQ(f.WaitCount[fl], 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, AlightTogether,
                         ::testing::Values(AlightRow{"Up", true, 4, {{0, 4}, {1, 4}, {3, 4}}, {{0, 5}}},
                                           AlightRow{"Down", false, 1, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}, {{2, 0}}},
                                           AlightRow{"FullCarUp",
                                                     true,
                                                     3,
                                                     {{0, 3}, {2, 3}},
                                                     {{0, 5}, {0, 5}, {0, 4}, {1, 4}, {1, 5}, {2, 5}, {2, 4}, {0, 5}}},
                                           AlightRow{"FullCarDownAllOff",
                                                     false,
                                                     0,
                                                     {{5, 0}, {5, 0}, {5, 0}, {4, 0}, {4, 0}, {3, 0}, {3, 0}, {2, 0}, {1, 0}, {1, 0}},
                                                     {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Direction control -----------------------------------------------------

// An empty car at floor 0 that has stood past its dwell, and a passenger on
// floor 3 bound down. Returns the fixture ready for the first tick.
struct CallFromFloorZero {
    explicit CallFromFloorZero(bool call_on_four) : fx(kScreen1024, 10) {
        fx.PlaceCar(0, true, 0, 11);
        three = fx.AddWaiting(3, 1);
        if (call_on_four) four = fx.AddWaiting(4, 2);
        ticks_per_floor = (fx.Form().FloorTop()[0] - fx.Form().FloorTop()[1]) / fx.Form().ElvStep();
    }
    SceneFixture fx;
    int three = 0;
    int four = 0;
    int ticks_per_floor = 0;
};

TEST(SceneDirection, EmptyCarAtFloorZeroGoesUpToADownCallOnThreeAndTurnsThere) {
    CallFromFloorZero s(false);
    TElevatorScrForm& f = s.fx.Form();
    s.fx.Tick();
    ASSERT_EQ(f.ElvDir, -1);
    ASSERT_EQ(f.IdleTicks, 0);
    for (int t = 1; t <= 3 * s.ticks_per_floor; ++t) {
        s.fx.Tick();
        if (t % s.ticks_per_floor != 0) {
            ASSERT_FALSE(f.ElvAtFloor) << "tick " << t;
            continue;
        }
        const int floor = t / s.ticks_per_floor;
        ASSERT_TRUE(f.ElvAtFloor);
        ASSERT_EQ(f.ElvFloor, floor);
        if (floor < 3) {
            // Passes 1 and 2 without stopping, counting them.
            EXPECT_EQ(f.ElvDir, -1) << "floor " << floor;
            EXPECT_EQ(f.IdleTicks, floor);
            EXPECT_TRUE(UpLamp(f));
        }
    }
    // At 3 it stops, turns to down (nothing lit above) and takes the
    // passenger on in that same tick.
    EXPECT_EQ(f.ElvDir, 0);
    EXPECT_TRUE(DownLamp(f));
    EXPECT_TRUE(f.Passenger[3][s.three].Riding);
    EXPECT_EQ(f.ElvCount, 1);
    EXPECT_EQ(f.WaitCount[3], 0);
    EXPECT_FALSE(f.BtnDownCall[3]->Enabled());
    EXPECT_TRUE(f.LblElvFloor[1]->Enabled());
}

TEST(SceneDirection, WithACallOnFourTheCarPassesThreeGoingUpAndPicksItUpOnTheWayDown) {
    CallFromFloorZero s(true);
    TElevatorScrForm& f = s.fx.Form();
    const int tpf = s.ticks_per_floor;
    s.fx.Tick();
    ASSERT_EQ(f.ElvDir, -1);
    s.fx.Tick(3 * tpf);
    ASSERT_TRUE(f.ElvAtFloor);
    ASSERT_EQ(f.ElvFloor, 3);
    EXPECT_EQ(f.ElvDir, -1);  // the down passenger is not going its way
    EXPECT_TRUE(UpLamp(f));
    EXPECT_EQ(f.WaitCount[3], 1);
    EXPECT_TRUE(f.BtnDownCall[3]->Enabled());

    s.fx.Tick(tpf);
    ASSERT_TRUE(f.ElvAtFloor);
    ASSERT_EQ(f.ElvFloor, 4);
    EXPECT_EQ(f.ElvDir, 0);
    EXPECT_TRUE(DownLamp(f));  // nothing above 4: it turns and takes 4's passenger
    EXPECT_TRUE(f.Passenger[4][s.four].Riding);
    EXPECT_EQ(f.IdleTicks, 4);  // floors 1, 2, 3 passed, and the arrival

    // 11 - 3 = 8 level ticks at 4, then one floor down to 3.
    s.fx.Tick(7);
    ASSERT_EQ(f.ElvDir, 1);
    s.fx.Tick(tpf - 1);
    EXPECT_FALSE(f.ElvAtFloor);
    EXPECT_EQ(f.WaitCount[3], 1);
    s.fx.Tick();
    ASSERT_TRUE(f.ElvAtFloor);
    ASSERT_EQ(f.ElvFloor, 3);
    EXPECT_EQ(f.ElvDir, 0);
    EXPECT_TRUE(f.Passenger[3][s.three].Riding);
    EXPECT_EQ(f.ElvCount, 2);
    EXPECT_EQ(f.WaitCount[3], 0);
    EXPECT_FALSE(f.BtnDownCall[3]->Enabled());
}

struct TurnRow {
    const char* name;
    int floor;
    bool up;
    std::vector<Person> waiting;
    int dir;        // ElvDir after the tick
    bool up_after;  // the lamp lit after the tick
    int boarded;
};

void PrintTo(const TurnRow& r, std::ostream* os) { *os << r.name; }

class EmptyCarPastItsDwell : public ::testing::TestWithParam<TurnRow> {};

TEST_P(EmptyCarPastItsDwell, LeavesTowardTheCallsKeepingItsWayWhenCallsLieBothSides) {
    const TurnRow& row = GetParam();
    SceneFixture fx(kScreen1024, 11);
    TElevatorScrForm& f = fx.Form();
    fx.PlaceCar(row.floor, row.up, 0, 11);
    for (const Person& p : row.waiting) fx.AddWaiting(p.floor, p.dest);

    fx.Tick();
    EXPECT_EQ(f.ElvDir, row.dir);
    EXPECT_EQ(f.IdleTicks, 0);
    EXPECT_EQ(f.BtnElvUp->Enabled(), row.up_after);
    EXPECT_EQ(f.BtnElvDown->Enabled(), !row.up_after);
    EXPECT_EQ(f.ElvCount, row.boarded);
    fx.Tick();
    EXPECT_EQ(f.ImgElv->Top(), fx.Level(row.floor) + row.dir * f.ElvStep());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyCarPastItsDwell,
    ::testing::Values(TurnRow{"UpLampCallsOnZeroAndFourLeavesUp", 2, true, {{0, 3}, {4, 5}}, -1, true, 0},
                      TurnRow{"UpLampCallOnZeroOnlyTurnsDown", 2, true, {{0, 3}}, 1, false, 0},
                      TurnRow{"DownLampCallOnFourOnlyTurnsUp", 2, false, {{4, 5}}, -1, true, 0},
                      TurnRow{"DownLampCallsOnZeroAndFourLeavesDown", 2, false, {{0, 4}, {4, 1}}, 1, false, 0},
                      TurnRow{"UpLampCallAboveOnlyLeavesUp", 2, true, {{4, 1}}, -1, true, 0},
                      TurnRow{"DownLampCallBelowOnlyLeavesDown", 2, false, {{1, 5}}, 1, false, 0},
                      TurnRow{"FloorZeroCallAbove", 0, true, {{3, 1}}, -1, true, 0},
                      TurnRow{"FloorFiveCallBelow", 5, false, {{1, 0}}, 1, false, 0},
                      // A passenger at the car's own floor: it boards and the car
                      // leaves in the same tick.
                      TurnRow{"OwnFloorGoingItsWay", 3, true, {{3, 5}}, -1, true, 1},
                      TurnRow{"OwnFloorOnlyTheOtherWayTurns", 2, true, {{2, 0}}, 1, false, 1},
                      TurnRow{"OwnFloorBothWaysKeepsItsWay", 3, true, {{3, 5}, {3, 0}}, -1, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneDirection, CallsOnBothWaysAtItsFloorDoNotTurnTheCar) {
    SceneFixture fx(kScreen1024, 12);
    TElevatorScrForm& f = fx.Form();
    fx.PlaceCar(3, true, 0, 11);
    const int down = fx.AddWaiting(3, 0);
    const int up = fx.AddWaiting(3, 5);
    fx.Tick();
    EXPECT_TRUE(f.Passenger[3][up].Riding);
    EXPECT_FALSE(f.Passenger[3][down].Riding);
    EXPECT_EQ(f.Passenger[3][down].QueuePos, 1);
    EXPECT_TRUE(f.BtnDownCall[3]->Enabled());
    EXPECT_FALSE(f.BtnUpCall[3]->Enabled());
    EXPECT_TRUE(UpLamp(f));
}

TEST(SceneDirection, QueriesLookOnlyAtTheirRangeOfFloors) {
    SceneFixture fx(kScreen1024, 13);
    TElevatorScrForm& f = fx.Form();
    EXPECT_FALSE(f.HasCallBelow(0, 4));
    EXPECT_FALSE(f.HasCallAbove(1, 5));
    fx.AddWaiting(2, 0);  // a down call on floor 2
    EXPECT_TRUE(f.HasCallBelow(0, 2));
    EXPECT_FALSE(f.HasCallBelow(0, 1));
    EXPECT_TRUE(f.HasCallAbove(2, 5));
    EXPECT_FALSE(f.HasCallAbove(3, 5));
    EXPECT_FALSE(f.HasCallAbove(3, 2));  // an empty range
    fx.AddWaiting(0, 1);                 // the up call of floor 0
    EXPECT_TRUE(f.HasCallBelow(0, 0));
    fx.AddWaiting(5, 4);  // the down call of floor 5
    EXPECT_TRUE(f.HasCallAbove(5, 5));
}

// --- Arrivals --------------------------------------------------------------

// What one arrival step draws, by the order of draws: the floor, the batch
// size, then for each passenger taken in its picture digit and its
// destination draws.
struct ArrivalDraws {
    int floor = 0;
    int batch = 0;
    int added = 0;
    std::vector<int> digits;
    std::vector<int> dests;
    std::uint32_t seed_after = 0;
};

ArrivalDraws PredictArrival(RandomGenerator g, const TElevatorScrForm& f, int backdrop) {
    ArrivalDraws a;
    a.floor = g.Random(kFloors);
    a.batch = g.Random(backdrop + 6);
    int free = 0;
    for (int s = 1; s <= kSlotsPerFloor; ++s) free += f.Passenger[a.floor][s].InUse ? 0 : 1;
    a.added = std::min(a.batch, free);
    for (int i = 0; i < a.added; ++i) {
        a.digits.push_back(g.Random(4));
        int d = 0;
        do {
            d = g.Random(kFloors);
        } while (d == a.floor);
        a.dests.push_back(d);
    }
    a.seed_after = g.RandSeed;
    return a;
}

class BatchSize : public ::testing::TestWithParam<int> {};

TEST_P(BatchSize, RangesOverZeroToBackdropPlusFive) {
    const int backdrop = GetParam();
    SceneFixture fx(kScreen1024, 100 + static_cast<std::uint32_t>(backdrop));
    TElevatorScrForm& f = fx.Form();
    f.BackdropNo = backdrop;
    std::set<int> sizes;
    for (int round = 0; round < 400; ++round) {
        f.ResetScene();
        const ArrivalDraws a = PredictArrival(fx.Random(), f, backdrop);
        f.ArrivePassengers();
        ASSERT_EQ(fx.Random().RandSeed, a.seed_after);
        ASSERT_EQ(f.WaitCount[a.floor], a.batch);
        ASSERT_EQ(f.FloorCount[a.floor], a.batch);
        sizes.insert(a.batch);
        // An empty floor takes the batch in slots 1..n, in queue order.
        for (int s = 1; s <= kSlotsPerFloor; ++s) {
            const TPassenger& p = f.Passenger[a.floor][s];
            ASSERT_EQ(p.InUse, s <= a.batch);
            if (s > a.batch) continue;
            ASSERT_EQ(p.QueuePos, s);
            ASSERT_EQ(p.DestFloor, a.dests[static_cast<std::size_t>(s - 1)]);
            ASSERT_EQ(SceneFixture::PictureNumber(*f.ImgPassenger[a.floor][s], testing::FigureWidth, 4),
                      a.digits[static_cast<std::size_t>(s - 1)]);
        }
    }
    std::set<int> all;
    for (int n = 0; n <= backdrop + 5; ++n) all.insert(n);
    EXPECT_EQ(sizes, all);
}

INSTANTIATE_TEST_SUITE_P(Backdrops, BatchSize, ::testing::Range(0, kBackdropCount));

// A seed from which an arrival draws `floor` and a batch of `batch` with the
// given backdrop.
std::uint32_t SeedForBatch(int floor, int batch, int backdrop) {
    for (std::uint32_t seed = 0;; ++seed) {
        RandomGenerator g(seed);
        if (g.Random(kFloors) == floor && g.Random(backdrop + 6) == batch) return seed;
    }
}

struct Occupant {
    int slot;
    bool riding;
};

struct PlacementRow {
    const char* name;
    std::vector<Occupant> before;
    int batch;
    std::vector<int> new_slots;  // in the order they join the queue
};

void PrintTo(const PlacementRow& r, std::ostream* os) { *os << r.name; }

class BatchPlacement : public ::testing::TestWithParam<PlacementRow> {};

TEST_P(BatchPlacement, FillsTheLowestFreeSlotsAtTheEndOfTheQueue) {
    const PlacementRow& row = GetParam();
    constexpr int kFloor = 3;
    SceneFixture fx(kScreen1024, 14);
    TElevatorScrForm& f = fx.Form();
    f.BackdropNo = 5;
    int waiting_before = 0;
    int taken_before = 0;
    for (const Occupant& o : row.before) {
        ++taken_before;
        if (o.riding) {
            fx.AddRider(kFloor, 5, o.slot);
        } else {
            fx.AddWaiting(kFloor, 1, o.slot);
            ++waiting_before;
        }
    }
    f.FloorCount[kFloor] = 0;  // stale: the step recounts it before use
    const std::uint32_t seed = SeedForBatch(kFloor, row.batch, 5);
    fx.Random().Seed(seed);
    const ArrivalDraws a = PredictArrival(fx.Random(), f, 5);
    ASSERT_EQ(a.floor, kFloor);
    ASSERT_EQ(a.added, static_cast<int>(row.new_slots.size()));

    f.ArrivePassengers();
    EXPECT_EQ(fx.Random().RandSeed, a.seed_after);
    EXPECT_EQ(f.WaitCount[kFloor], waiting_before + a.added);
    EXPECT_EQ(f.FloorCount[kFloor], taken_before + a.added);
    bool up_call = false;
    bool down_call = waiting_before > 0;  // those waiting before are bound for 1
    for (std::size_t i = 0; i < row.new_slots.size(); ++i) {
        const int s = row.new_slots[i];
        const TPassenger& p = f.Passenger[kFloor][s];
        const int pos = waiting_before + static_cast<int>(i) + 1;
        EXPECT_TRUE(p.InUse && !p.Riding) << "slot " << s;
        EXPECT_EQ(p.QueuePos, pos) << "slot " << s;
        EXPECT_EQ(p.DestFloor, a.dests[i]);
        EXPECT_EQ(f.ImgPassenger[kFloor][s]->Left(), fx.QueueLeft(pos)) << "slot " << s;
        EXPECT_EQ(f.ImgPassenger[kFloor][s]->Top(), f.FloorTop()[kFloor] - f.ImgHito->Height());
        EXPECT_TRUE(f.ImgPassenger[kFloor][s]->Visible());
        (p.DestFloor > kFloor ? up_call : down_call) = true;
    }
    EXPECT_EQ(f.BtnUpCall[kFloor]->Enabled(), up_call);
    EXPECT_EQ(f.BtnDownCall[kFloor]->Enabled(), down_call);
    for (int s = 1; s <= kSlotsPerFloor; ++s) {
        const bool was = std::any_of(row.before.begin(), row.before.end(), [&](const Occupant& o) { return o.slot == s; });
        const bool added = std::count(row.new_slots.begin(), row.new_slots.end(), s) > 0;
        EXPECT_EQ(f.Passenger[kFloor][s].InUse, was || added) << "slot " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchPlacement,
    ::testing::Values(
        PlacementRow{"SlotOneBehindThreeWaiting", {{2, false}, {3, false}, {4, false}}, 1, {1}},
        PlacementRow{"GapsBetweenRidersAndWaiting", {{1, true}, {3, true}, {4, false}}, 2, {2, 5}},
        PlacementRow{"LargerThanTheFreeSlots",
                     {{1, true}, {2, false}, {3, true}, {4, false}, {5, true}, {6, false}, {7, true}},
                     5,
                     {8, 9, 10}},
        PlacementRow{"ExactlyTheFreeSlots", {{1, true}, {2, true}, {4, false}, {6, false}}, 6, {3, 5, 7, 8, 9, 10}},
        PlacementRow{"EmptyBatchStillRecounts", {{2, true}, {5, false}, {9, false}}, 0, {}},
        PlacementRow{"FloorFullOfRiders",
                     {{1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {6, true}, {7, true}, {8, true},
                      {9, true}, {10, true}},
                     10,
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneArrivals, BoardingInProgressSkipsTheWholeStep) {
    SceneFixture fx(kScreen1024, 15);
    TElevatorScrForm& f = fx.Form();
    fx.AddRider(2, 5);
    for (int fl = 0; fl < kFloors; ++fl) f.FloorCount[fl] = 7;  // stale on purpose
    f.Boarding = true;
    const std::uint32_t seed = fx.Random().RandSeed;
    for (int i = 0; i < 5; ++i) f.ArrivePassengers();
    EXPECT_EQ(fx.Random().RandSeed, seed);
    for (int fl = 0; fl < kFloors; ++fl) {
        EXPECT_EQ(f.FloorCount[fl], 7);
        EXPECT_EQ(f.WaitCount[fl], 0);
        for (int s = 1; s <= kSlotsPerFloor; ++s) EXPECT_FALSE(f.ImgPassenger[fl][s]->Visible());
    }
    // Cleared, the same step draws and recounts.
    f.Boarding = false;
    const ArrivalDraws a = PredictArrival(fx.Random(), f, f.BackdropNo);
    f.ArrivePassengers();
    EXPECT_EQ(fx.Random().RandSeed, a.seed_after);
    EXPECT_EQ(f.FloorCount[a.floor], (a.floor == 2 ? 1 : 0) + a.added);
}

// --- The picture cycle -----------------------------------------------------

TEST(ScenePictureCycle, TwentiethEventChangesBothPicturesThenArrives) {
    SceneFixture fx(kScreen1024, 16);
    TElevatorScrForm& f = fx.Form();
    for (int cycle = 0; cycle < 2; ++cycle) {
        const int backdrop = f.BackdropNo;
        const PicturePtr photo = f.ImgBillding->Picture();
        const PicturePtr figure = f.ImgOkujo->Picture();
        for (int i = 1; i <= 19; ++i) {
            const ArrivalDraws a = PredictArrival(fx.Random(), f, backdrop);
            const int waiting = f.WaitCount[a.floor];
            f.Timer1Timer();
            ASSERT_EQ(f.SceneTicks, i);
            ASSERT_EQ(f.BackdropNo, backdrop);
            ASSERT_EQ(f.ImgBillding->Picture(), photo);
            ASSERT_EQ(f.ImgOkujo->Picture(), figure);
            ASSERT_EQ(fx.Random().RandSeed, a.seed_after);
            ASSERT_EQ(f.WaitCount[a.floor], waiting + a.added);
        }
        // The 20th: a new photograph (redrawn while it equals the old one),
        // a figure, and then the arrival with the new backdrop's batch size.
        RandomGenerator g = fx.Random();
        int next = backdrop;
        while (next == backdrop) next = g.Random(kBackdropCount);
        const int next_figure = g.Random(kFigureCount);
        const ArrivalDraws a = PredictArrival(g, f, next);
        const int waiting = f.WaitCount[a.floor];
        f.Timer1Timer();
        EXPECT_EQ(f.SceneTicks, 0);
        EXPECT_EQ(f.BackdropNo, next);
        EXPECT_EQ(fx.BackdropShown(), next);
        EXPECT_EQ(fx.FigureShown(), next_figure);
        EXPECT_NE(f.ImgOkujo->Picture(), figure);
        EXPECT_EQ(fx.Random().RandSeed, a.seed_after);
        EXPECT_EQ(f.WaitCount[a.floor], waiting + a.added);
    }
    EXPECT_TRUE(fx.Errors().empty());
}

TEST(ScenePictureCycle, APhotographFarLargerThanTheScreenIsDecodedOnlyAsLargeAsTheScreen) {
    // Eight times the screen each way: libjpeg's smallest scale meets the
    // screen exactly; one pixel less would need the next larger scale.
    const Screen screen{320, 240, 96};
    for (const auto& [width, height, decoded_width] : {std::tuple{2560, 1920, 320}, std::tuple{2552, 1920, 638}}) {
        SceneFixture fx(screen, 22, {}, false);
        for (int n = 0; n < kBackdropCount; ++n) fx.WriteBackdrop(n, testing::TinyJpeg(width, height, 30, 60, 90));
        fx.Show();
        ASSERT_TRUE(fx.Errors().empty());
        const Pixmap& shown = fx.Form().ImgBillding->Picture()->pixels;
        EXPECT_EQ(shown.width, decoded_width) << width;
        EXPECT_GE(shown.height, screen.height) << width;
    }
}

TEST(ScenePictureCycle, ANewPhotographIsNeverTheOneBefore) {
    SceneFixture fx(kScreen1024, 17);
    TElevatorScrForm& f = fx.Form();
    std::map<int, int> after_three;
    std::map<int, int> shown;
    for (int change = 0; change < 300; ++change) {
        // Every other change starts from photograph 3.
        if (change % 2 == 0) f.BackdropNo = 3;
        const int before = f.BackdropNo;
        f.SceneTicks = kPictureCycle - 1;
        f.ResetScene();  // keeps the floors from filling up
        f.Timer1Timer();
        ASSERT_NE(f.BackdropNo, before);
        ASSERT_EQ(fx.BackdropShown(), f.BackdropNo);
        ++shown[f.BackdropNo];
        if (before == 3) ++after_three[f.BackdropNo];
    }
    EXPECT_EQ(after_three.size(), 5u);
    EXPECT_EQ(after_three.count(3), 0u);
    EXPECT_EQ(shown.size(), 6u);
}

// --- Pictures that cannot be loaded ----------------------------------------

std::string CannotOpen(const std::string& path) { return "ファイル " + path + " は開けません."; }
// A bitmap that cannot be decoded, as a line tells it: the file first, then
// the product's text unchanged (which is all a Windows box shows).
std::string InvalidBitmap(const std::string& path) { return path + ": ビットマップイメージが不正です."; }

const testing::Bytes kNotAPicture{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};

// What FormShow draws after seeding: the car's floor, the backdrop, the figure.
std::pair<int, int> ShowDraws(std::uint32_t seed) {
    RandomGenerator g(seed);
    g.Random(kFloors);
    const int backdrop = g.Random(kBackdropCount);
    return {backdrop, g.Random(kFigureCount)};
}

enum class Damage { Missing, Garbage, WrongFormat };

struct ShowFailureRow {
    const char* name;
    bool backdrop;  // which picture fails: the backdrop, or the figure
    Damage damage;
};

void PrintTo(const ShowFailureRow& r, std::ostream* os) { *os << r.name; }

class ShowWithBadPicture : public ::testing::TestWithParam<ShowFailureRow> {};

TEST_P(ShowWithBadPicture, ReportsOnceLoadsTheOtherPictureAndStartsTheSceneTimer) {
    const ShowFailureRow& row = GetParam();
    constexpr std::uint32_t kSeed = 18;
    const auto [backdrop, figure] = ShowDraws(kSeed);
    SceneFixture fx(kScreen1024, kSeed, {}, false);
    std::string expected;
    if (row.backdrop) {
        if (row.damage == Damage::Missing) fx.RemoveBackdrop(backdrop);
        if (row.damage == Damage::Garbage) fx.WriteBackdrop(backdrop, kNotAPicture);
        if (row.damage == Damage::WrongFormat) fx.WriteBackdrop(backdrop, testing::TinyBmp(4, 4, 1, 2, 3));
    } else {
        if (row.damage == Damage::Missing) fx.RemoveFigure(figure);
        if (row.damage == Damage::Garbage) fx.WriteFigure(figure, kNotAPicture);
        if (row.damage == Damage::WrongFormat) fx.WriteFigure(figure, testing::TinyJpeg(8, 8, 1, 2, 3));
    }
    TElevatorScrForm& f = fx.Form();
    const PicturePtr design_photo = f.ImgBillding->Picture();
    const PicturePtr design_figure = f.ImgOkujo->Picture();
    fx.Show();

    ASSERT_EQ(fx.Errors().size(), 1u);
    const std::string& error = fx.Errors()[0];
    const std::string path = row.backdrop ? fx.BackdropPath(backdrop) : fx.FigurePath(figure);
    if (row.damage == Damage::Missing) {
        EXPECT_EQ(error, CannotOpen(path));
        EXPECT_EQ(fx.Failures()[0].file, "");
    } else if (row.backdrop) {
        EXPECT_EQ(error.rfind(path + ": JPEG エラー #", 0), 0u) << error;
        EXPECT_EQ(fx.Failures()[0].text.rfind("JPEG エラー #", 0), 0u) << fx.Failures()[0].text;
    } else {
        EXPECT_EQ(error, InvalidBitmap(path));
        EXPECT_EQ(fx.Failures()[0].text, "ビットマップイメージが不正です");
    }
    EXPECT_EQ(f.BackdropNo, backdrop);
    if (row.backdrop) {
        EXPECT_EQ(f.ImgBillding->Picture(), design_photo);
        EXPECT_EQ(fx.FigureShown(), figure);
    } else {
        EXPECT_EQ(fx.BackdropShown(), backdrop);
        EXPECT_EQ(f.ImgOkujo->Picture(), design_figure);
    }
    EXPECT_TRUE(f.Timer1->Enabled());
    EXPECT_EQ(f.Timer1->Interval(), 3000);
    EXPECT_TRUE(f.ElvTimer->Enabled());

    // The scene timer really runs: its first event at 3000 ms is an arrival.
    fx.RestoreBackdrop(backdrop);
    fx.RestoreFigure(figure);
    const ArrivalDraws a = PredictArrival(fx.Random(), f, backdrop);
    int scene_events = 0;
    fx.Timers().AfterEvent = [&](const TTimer& t) { scene_events += &t == f.Timer1.get() ? 1 : 0; };
    fx.Timers().RunDue(3000);
    fx.Timers().AfterEvent = nullptr;
    EXPECT_EQ(scene_events, 1);
    EXPECT_EQ(f.SceneTicks, 1);
    EXPECT_EQ(f.FloorCount[a.floor], a.added);
    EXPECT_EQ(fx.Errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShowWithBadPicture,
                         ::testing::Values(ShowFailureRow{"BackdropMissing", true, Damage::Missing},
                                           ShowFailureRow{"BackdropGarbage", true, Damage::Garbage},
                                           ShowFailureRow{"BackdropIsABitmap", true, Damage::WrongFormat},
                                           ShowFailureRow{"FigureMissing", false, Damage::Missing},
                                           ShowFailureRow{"FigureGarbage", false, Damage::Garbage},
                                           ShowFailureRow{"FigureIsAJpeg", false, Damage::WrongFormat}),
                         [](const auto& info) { return std::string(info.param.name); });

class ChangeWithBadPicture : public ::testing::TestWithParam<ShowFailureRow> {};

TEST_P(ChangeWithBadPicture, KeepsThePhotographOnScreenNamedRestartsTheCycleAndStillArrives) {
    const ShowFailureRow& row = GetParam();
    SceneFixture fx(kScreen1024, 19);
    TElevatorScrForm& f = fx.Form();
    for (int i = 1; i < kPictureCycle; ++i) f.Timer1Timer();
    ASSERT_EQ(f.SceneTicks, kPictureCycle - 1);
    const int old_backdrop = f.BackdropNo;
    const PicturePtr old_photo = f.ImgBillding->Picture();
    const PicturePtr old_figure = f.ImgOkujo->Picture();

    // A seed for this event under which the arrival adds someone, draws no
    // sprite from a broken file, and would draw a different batch size for
    // the old and the new photograph, so the test sees which one it used.
    int next = 0;
    int next_figure = 0;
    ArrivalDraws a;
    for (std::uint32_t seed = 1;; ++seed) {
        RandomGenerator g(seed);
        next = old_backdrop;
        while (next == old_backdrop) next = g.Random(kBackdropCount);
        next_figure = g.Random(kFigureCount);
        RandomGenerator other = g;
        // The arrival counts its batch by the photograph actually on screen.
        a = PredictArrival(g, f, row.backdrop ? old_backdrop : next);
        const ArrivalDraws b = PredictArrival(other, f, row.backdrop ? next : old_backdrop);
        const bool hits_broken_figure =
            !row.backdrop && std::count(a.digits.begin(), a.digits.end(), next_figure) > 0;
        if (a.added > 0 && a.batch != b.batch && !hits_broken_figure) {
            fx.Random().Seed(seed);
            break;
        }
    }
    std::string path = row.backdrop ? fx.BackdropPath(next) : fx.FigurePath(next_figure);
    if (row.backdrop) {
        if (row.damage == Damage::Missing) fx.RemoveBackdrop(next);
        if (row.damage == Damage::Garbage) fx.WriteBackdrop(next, kNotAPicture);
    } else {
        if (row.damage == Damage::Missing) fx.RemoveFigure(next_figure);
        if (row.damage == Damage::Garbage) fx.WriteFigure(next_figure, kNotAPicture);
    }
    const int waiting = f.WaitCount[a.floor];

    f.Timer1Timer();
    ASSERT_EQ(fx.Errors().size(), 1u);
    if (row.damage == Damage::Missing) {
        EXPECT_EQ(fx.Errors()[0], CannotOpen(path));
    }
    EXPECT_EQ(f.SceneTicks, 0);
    if (row.backdrop) {
        EXPECT_EQ(f.BackdropNo, old_backdrop);
        EXPECT_EQ(f.ImgBillding->Picture(), old_photo);
        EXPECT_EQ(fx.FigureShown(), next_figure);
        EXPECT_NE(f.ImgOkujo->Picture(), old_figure);
    } else {
        EXPECT_EQ(f.BackdropNo, next);
        EXPECT_EQ(fx.BackdropShown(), next);
        EXPECT_EQ(f.ImgOkujo->Picture(), old_figure);
    }
    EXPECT_EQ(fx.Random().RandSeed, a.seed_after);
    EXPECT_EQ(f.WaitCount[a.floor], waiting + a.added);

    // The cycle goes on from 0: nineteen quiet events, then a change again.
    fx.RestoreBackdrop(next);
    fx.RestoreFigure(next_figure);
    const int backdrop = f.BackdropNo;
    for (int i = 1; i < kPictureCycle; ++i) {
        f.Timer1Timer();
        ASSERT_EQ(f.BackdropNo, backdrop);
    }
    f.Timer1Timer();
    EXPECT_NE(f.BackdropNo, backdrop);
    EXPECT_EQ(fx.BackdropShown(), f.BackdropNo);
    EXPECT_EQ(f.SceneTicks, 0);
    EXPECT_EQ(fx.Errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeWithBadPicture,
                         ::testing::Values(ShowFailureRow{"BackdropMissing", true, Damage::Missing},
                                           ShowFailureRow{"BackdropGarbage", true, Damage::Garbage},
                                           ShowFailureRow{"FigureMissing", false, Damage::Missing},
                                           ShowFailureRow{"FigureGarbage", false, Damage::Garbage}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SpriteFailureRow {
    const char* name;
    int bad_digit;
    Damage damage;
    int fails_at;   // index in the batch of the passenger whose picture fails
    int waiting;    // passengers already waiting on the floor
};

// The first seed whose arrival, with backdrop 5, draws a batch that reaches
// its passenger number `fails_at` with that one's digit `bad` and the earlier
// ones' digits other than `bad`, with at least one passenger after it.
std::uint32_t SeedForSpriteFailure(int bad, int fails_at, int free_slots, int& floor) {
    for (std::uint32_t seed = 0;; ++seed) {
        RandomGenerator g(seed);
        floor = g.Random(kFloors);
        const int batch = g.Random(11);
        if (std::min(batch, free_slots) < fails_at + 2) continue;
        bool ok = true;
        for (int i = 0; i <= fails_at && ok; ++i) {
            const int digit = g.Random(4);
            if ((digit == bad) != (i == fails_at)) ok = false;
            if (i < fails_at) {
                int d = 0;
                do {
                    d = g.Random(kFloors);
                } while (d == floor);
            }
        }
        if (ok) return seed;
    }
}

void PrintTo(const SpriteFailureRow& r, std::ostream* os) { *os << r.name; }

class SpriteFailure : public ::testing::TestWithParam<SpriteFailureRow> {};

TEST_P(SpriteFailure, LeavesTheSlotFreeAndEndsTheBatch) {
    const SpriteFailureRow& row = GetParam();
    SceneFixture fx(kScreen1024, 20);
    TElevatorScrForm& f = fx.Form();
    f.BackdropNo = 5;
    int floor = 0;
    const std::uint32_t seed = SeedForSpriteFailure(row.bad_digit, row.fails_at, kSlotsPerFloor - row.waiting, floor);
    std::vector<int> before_slots;
    for (int i = 0; i < row.waiting; ++i) before_slots.push_back(fx.AddWaiting(floor, floor == 0 ? 1 : 0));
    std::vector<int> before_lefts;
    for (int s : before_slots) before_lefts.push_back(f.ImgPassenger[floor][s]->Left());
    if (row.damage == Damage::Missing) fx.RemoveFigure(row.bad_digit);
    if (row.damage == Damage::Garbage) fx.WriteFigure(row.bad_digit, kNotAPicture);
    fx.Random().Seed(seed);

    f.ArrivePassengers();

    ASSERT_EQ(fx.Errors().size(), 1u);
    if (row.damage == Damage::Missing) {
        EXPECT_EQ(fx.Errors()[0], CannotOpen(fx.FigurePath(row.bad_digit)));
    } else {
        EXPECT_EQ(fx.Errors()[0], InvalidBitmap(fx.FigurePath(row.bad_digit)));
    }
    // The passengers before the failing one are in; it and the rest are not.
    const int added = row.fails_at;
    EXPECT_EQ(f.WaitCount[floor], row.waiting + added);
    EXPECT_EQ(f.FloorCount[floor], row.waiting + added);
    for (std::size_t i = 0; i < before_slots.size(); ++i) {
        EXPECT_EQ(f.Passenger[floor][before_slots[i]].QueuePos, static_cast<int>(i) + 1);
        EXPECT_EQ(f.ImgPassenger[floor][before_slots[i]]->Left(), before_lefts[i]);
    }
    int in_use = 0;
    for (int s = 1; s <= kSlotsPerFloor; ++s) {
        const TPassenger& p = f.Passenger[floor][s];
        if (p.InUse) {
            ++in_use;
            EXPECT_LE(s, row.waiting + added) << "slot " << s;
            EXPECT_GE(p.DestFloor, 0);
            EXPECT_LE(p.DestFloor, 5);
            EXPECT_TRUE(f.ImgPassenger[floor][s]->Visible());
        } else {
            EXPECT_EQ(p.DestFloor, -1) << "slot " << s;
            EXPECT_EQ(p.QueuePos, 0) << "slot " << s;
            EXPECT_EQ(p.BoardRank, 0) << "slot " << s;
            EXPECT_FALSE(p.Riding) << "slot " << s;
            EXPECT_FALSE(f.ImgPassenger[floor][s]->Visible()) << "slot " << s;
        }
    }
    EXPECT_EQ(in_use, row.waiting + added);

    // A car standing there later takes on only real passengers.
    fx.RestoreFigure(row.bad_digit);
    fx.PlaceCar(floor, floor != 5, 0, 0);
    fx.Tick();
    for (int s = 1; s <= kSlotsPerFloor; ++s) {
        const TPassenger& p = f.Passenger[floor][s];
        if (p.Riding) {
            EXPECT_TRUE(p.DestFloor >= 0 && p.DestFloor <= 5 && p.DestFloor != floor);
        }
    }
    // The freed slot takes the next arrival like any other.
    const int free_slot = fx.FreeSlot(floor);
    fx.Random().Seed(SeedForBatch(floor, 1, 5));
    f.ArrivePassengers();
    EXPECT_TRUE(f.Passenger[floor][free_slot].InUse);
    EXPECT_EQ(f.Passenger[floor][free_slot].QueuePos, f.WaitCount[floor]);
    EXPECT_TRUE(f.ImgPassenger[floor][free_slot]->Visible());
    EXPECT_EQ(fx.Errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpriteFailure,
                         ::testing::Values(SpriteFailureRow{"FirstOfTheBatchMissing", 1, Damage::Missing, 0, 0},
                                           SpriteFailureRow{"ThirdOfTheBatchMissing", 2, Damage::Missing, 2, 0},
                                           SpriteFailureRow{"SecondBehindTwoWaiting", 0, Damage::Missing, 1, 2},
                                           SpriteFailureRow{"SecondDamaged", 3, Damage::Garbage, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Which failures reach the user: each file the first time it fails in a run.
TEST(SceneFailureReports, EachFileIsToldOnceInAnHourWithTheDataFolderMissing) {
    testing::DataSet nothing;
    for (int n = 0; n < kBackdropCount; ++n) nothing.missing_backdrops.insert(n);
    for (int m = 0; m < kFigureCount; ++m) nothing.missing_figures.insert(m);
    SceneFixture fx(kScreen1024, 23, nothing);
    fx.Run().RunUntil(3'600'000);
    std::set<std::string> every_file;
    for (int n = 0; n < kBackdropCount; ++n) every_file.insert(CannotOpen(fx.BackdropPath(n)));
    for (int m = 0; m < kFigureCount; ++m) every_file.insert(CannotOpen(fx.FigurePath(m)));
    const std::vector<std::string>& told = fx.Errors();
    EXPECT_EQ(std::set<std::string>(told.begin(), told.end()), every_file);
    EXPECT_EQ(told.size(), every_file.size());
}

TEST(SceneFailureReports, AFilePutRightIsUsedAndItsNextFailureIsNotToldAgain) {
    testing::DataSet no_figures;
    for (int m = 0; m < kFigureCount; ++m) no_figures.missing_figures.insert(m);
    SceneFixture fx(kScreen1024, 24, no_figures);
    TElevatorScrForm& f = fx.Form();
    fx.Run().RunUntil(30'000);  // ten arrival steps, each failing at its first sprite
    const std::size_t told = fx.Errors().size();
    ASSERT_GE(told, 1u);
    for (const std::string& e : fx.Errors()) EXPECT_NE(e.find("Hito"), std::string::npos) << e;
    EXPECT_EQ(std::accumulate(f.WaitCount.begin(), f.WaitCount.end(), 0), 0);

    for (int m = 0; m < kFigureCount; ++m) fx.RestoreFigure(m);
    fx.Run().RunUntil(60'000);
    EXPECT_GT(std::accumulate(f.FloorCount.begin(), f.FloorCount.end(), 0), 0) << "nobody arrived";
    EXPECT_EQ(fx.Errors().size(), told);

    for (int m = 0; m < kFigureCount; ++m) fx.WriteFigure(m, kNotAPicture);
    const int waiting = std::accumulate(f.WaitCount.begin(), f.WaitCount.end(), 0);
    fx.Run().RunUntil(120'000);
    EXPECT_LE(std::accumulate(f.WaitCount.begin(), f.WaitCount.end(), 0), waiting) << "a damaged figure arrived";
    // Files that failed before stay untold; any other one is told once.
    std::set<std::string> distinct(fx.Errors().begin(), fx.Errors().end());
    EXPECT_EQ(distinct.size(), fx.Errors().size());
}

// A program that runs the scene more than once (a monitor each, again at a
// new size) shares one log of failures told: each file is told once in all.
TEST(SceneFailureReports, RunsSharingALogTellEachFileOnceInAll) {
    testing::TempFolder folder("zelvato-told");
    const std::string missing = testing::Utf8(folder.Path() / "nowhere") + "/";
    testing::FixedMetricFonts fonts;
    StdFileReader files;
    NullDesktop desktop;
    const auto told_in = [&](ToldFailures* shared) {
        testing::RecordingReporter errors;
        const HostServices host{fonts, files, errors, desktop};
        for (int run = 0; run < 3; ++run) {
            SceneRun scene(host, kScreen1024, missing, shared);
            scene.Show(static_cast<std::uint32_t>(40 + run));
            scene.RunUntil(90'000);
        }
        return errors.messages;
    };
    ToldFailures shared;
    const std::vector<std::string> once = told_in(&shared);
    EXPECT_FALSE(once.empty());
    EXPECT_EQ(std::set<std::string>(once.begin(), once.end()).size(), once.size());
    // Each run with a log of its own tells them again.
    const std::vector<std::string> each = told_in(nullptr);
    EXPECT_GT(each.size(), once.size());
}

}  // namespace
}  // namespace zelvato
