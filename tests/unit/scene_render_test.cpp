// The whole scene run headless with the real pictures and fonts: incremental
// redraws agree with full ones, the drawn frame agrees with the layout and the
// simulation, and two scenes side by side share nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screensaver/lab/trace_report.h"
#include "tests/support/real_scene.h"
#include "toolkit/compositor.h"

namespace zelvato {
namespace {

using testing::RealScene;

bool IsRed(Pixel p) { return RedOf(p) > 200 && GreenOf(p) < 80 && BlueOf(p) < 80; }
bool IsBlack(Pixel p) { return RedOf(p) < 40 && GreenOf(p) < 40 && BlueOf(p) < 40; }
bool IsLime(Pixel p) { return RedOf(p) < 60 && GreenOf(p) > 200 && BlueOf(p) < 60; }
bool IsShaftGrey(Pixel p) {
    return RedOf(p) > 35 && RedOf(p) < 67 && GreenOf(p) > 35 && GreenOf(p) < 67 && BlueOf(p) > 35 && BlueOf(p) < 67;
}

int RedPixelsIn(const Pixmap& frame, const Rect& r) {
    int n = 0;
    for (int y = r.top; y < r.Bottom(); ++y)
        for (int x = r.left; x < r.Right(); ++x) n += IsRed(frame.At(x, y)) ? 1 : 0;
    return n;
}

TEST(SceneRender, IncrementalRedrawsEqualFullRedrawsOverARealRun) {
    RealScene run(Screen{1024, 768, 96}, 11);
    ASSERT_TRUE(run.Errors().empty());
    Compositor incremental;
    incremental.Compose(run.Form());
    int events = 0;
    long long redrawn_area = 0;
    run.Run().RunUntil(40'000, [&](Millis, char) {
        for (const Rect& r : incremental.Compose(run.Form())) redrawn_area += static_cast<long long>(r.width) * r.height;
        if (++events % 25 == 0) {
            Compositor full;
            full.ComposeAll(run.Form());
            ASSERT_EQ(full.Frame().pixels, incremental.Frame().pixels) << "after event " << events;
        }
    });
    EXPECT_GT(events, 400);
    // Only what changed was redrawn: far less than a full screen per event.
    EXPECT_LT(redrawn_area / events, 1024 * 768 / 20);
}

TEST(SceneRender, FrameAgreesWithLayoutAndSimulation) {
    RealScene run(Screen{1024, 768, 96}, 5);
    run.Run().RunUntil(45'000);
    TElevatorScrForm& form = run.Form();
    Compositor compositor;
    compositor.Compose(form);
    const Pixmap& frame = compositor.Frame();

    // The car at the Top the simulation gives it: black frame, lime inside.
    const Rect car = form.ImgElv->Bounds();
    EXPECT_TRUE(IsBlack(frame.At(car.left + 1, car.top + 35)));
    EXPECT_TRUE(IsBlack(frame.At(car.Right() - 2, car.top + 35)));
    EXPECT_TRUE(IsLime(frame.At(car.left + 88, car.top + 12)));
    // The shaft away from the car.
    const int shaft_y = car.top > 500 ? form.FloorTop()[5] - 30 : form.FloorTop()[0] - 30;
    EXPECT_TRUE(IsShaftGrey(frame.At(car.left + 40, shaft_y)));

    // The building: its black edge line and the slab under floor 1.
    const Rect building = form.ImgHaikei->Bounds();
    EXPECT_EQ(building, (Rect{202, 278, 620, 515}));
    EXPECT_TRUE(IsBlack(frame.At(building.left + 20, form.FloorTop()[2] - 40)));
    EXPECT_TRUE(IsBlack(frame.At(building.left + 300, form.FloorTop()[1] + 1)));

    // Lit call buttons show their red arrow, unlit ones none.
    int lit = 0, unlit = 0;
    for (int f = 0; f <= 4; ++f) {
        const Rect button = form.BtnUpCall[f]->Bounds();
        if (form.BtnUpCall[f]->Enabled()) {
            ++lit;
            EXPECT_GT(RedPixelsIn(frame, button), 10) << "up call " << f;
        } else {
            ++unlit;
            EXPECT_EQ(RedPixelsIn(frame, button), 0) << "up call " << f;
        }
    }
    EXPECT_GT(lit + unlit, 0);

    // A waiting passenger's sprite covers part of its box and lets the room
    // show through the rest.
    TImage* sprite = nullptr;
    for (int f = 0; f < kFloors && !sprite; ++f)
        for (int s = 1; s <= kSlotsPerFloor && !sprite; ++s)
            if (form.Passenger[f][s].InUse && !form.Passenger[f][s].Riding) sprite = form.ImgPassenger[f][s];
    ASSERT_NE(sprite, nullptr);
    ASSERT_TRUE(sprite->Visible());
    const Pixmap with_sprite = frame;
    sprite->SetVisible(false);
    compositor.Compose(form);
    const Rect box = sprite->Bounds();
    int changed = 0;
    for (int y = box.top; y < box.Bottom(); ++y)
        for (int x = box.left; x < box.Right(); ++x) changed += with_sprite.At(x, y) != frame.At(x, y) ? 1 : 0;
    const int area = box.width * box.height;
    EXPECT_GT(changed, area / 10);
    EXPECT_LT(changed, area * 9 / 10);
}

TEST(SceneRender, TwoScenesSideBySideRunIdentically) {
    RealScene a(Screen{1280, 1024, 96}, 42);
    RealScene b(Screen{1280, 1024, 96}, 42);
    std::vector<std::string> trace_a, trace_b;
    // Interleave the two runs event by event: shared state would show here.
    for (Millis t = 0; t <= 120'000; t += 100) {
        a.Run().RunUntil(t, [&](Millis at, char kind) { trace_a.push_back(TraceLine(a.Form(), at, kind)); });
        b.Run().RunUntil(t, [&](Millis at, char kind) { trace_b.push_back(TraceLine(b.Form(), at, kind)); });
    }
    EXPECT_EQ(trace_a.size(), 1200u + 40u);
    EXPECT_EQ(trace_a, trace_b);
}

}  // namespace
}  // namespace zelvato
