// The views hosts compose into pixels (the live scene, the preview still):
// which one a surface gets, and that the live scene keeps time by the clock
// the host passes in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screensaver/scene_views.h"
#include "tests/support/real_scene.h"

namespace zelvato {
namespace {

class FakeClock final : public Clock {
public:
    std::int64_t now = 5'000'000;
    std::uint32_t seed = 11;
    std::int64_t NowMillis() const override { return now; }
    std::int64_t CpuMicros() const override { return 0; }
    std::uint32_t Seed() const override { return seed; }
};

// The services and clock of a host that runs views on the repository's data.
struct ViewHost {
    StdFileReader files;
    testing::RecordingReporter errors;
    NullDesktop desktop;
    ToldFailures told;
    FakeClock clock;

    SceneSetup Setup(std::optional<std::uint32_t> seed = std::nullopt) {
        return SceneSetup{HostServices{testing::RealFonts(), files, errors, desktop},
                          clock,
                          testing::SourceDataFolder(),
                          &told,
                          96,
                          seed};
    }
};

std::vector<Pixel> Frame(View& view) {
    const PixelView pixels = view.Pixels();
    std::vector<Pixel> out;
    for (int y = 0; y < pixels.height; ++y) out.insert(out.end(), pixels.Row(y), pixels.Row(y) + pixels.width);
    return out;
}

TEST(ViewChoice, LowSurfacesShowTheStill) {
    const struct {
        int height;
        ViewKind view;
    } cases[] = {
        {1, ViewKind::Preview}, {225, ViewKind::Preview}, {479, ViewKind::Preview},
        {480, ViewKind::Live},  {768, ViewKind::Live},    {2160, ViewKind::Live},
    };
    for (const auto& c : cases) EXPECT_EQ(ViewFor(c.height), c.view) << c.height;
    ViewHost host;
    const SceneSetup setup = host.Setup();
    EXPECT_NE(dynamic_cast<PreviewView*>(MakeView(PixelView{}, 640, 479, setup, {}, false).get()), nullptr);
    EXPECT_NE(dynamic_cast<SceneView*>(MakeView(PixelView{}, 640, 480, setup, {}, false).get()), nullptr);
}

TEST(SceneViewClock, TimersRunOnTheHostsClockFromTheShow) {
    ViewHost host;
    const std::int64_t shown = host.clock.now;
    SceneView view(PixelView{}, 1024, 768, host.Setup(), false);
    // The elevator's first tick is 100 ms after the show, on the host's clock.
    EXPECT_EQ(view.NextDeadline(), shown + 100);
    const std::vector<Rect> first = view.Update(shown);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], (Rect{0, 0, 1024, 768}));
    view.Update(shown + 99);
    EXPECT_EQ(view.NextDeadline(), shown + 100) << "a tick ran before it was due";
    view.Update(shown + 100);
    EXPECT_EQ(view.NextDeadline(), shown + 200);
}

// A host whose turns must be short bounds the work of each Update: the next
// photograph is loaded ahead, a step a turn, from the Timer1 event before its
// change; the change a minute in then comes in bands of whole rows over
// several turns, each due at once; the frame is then the one an unbounded
// view of the same run shows, with the same photograph.
TEST(SceneViewRedrawLimit, AChangeOfPhotographComesInBandsAndEndsTheSame) {
    constexpr std::size_t kLimit = std::size_t{1} << 18;
    ViewHost bounded_host;
    ViewHost free_host;
    SceneView bounded(PixelView{}, 1280, 960, bounded_host.Setup(4), false);
    SceneView free(PixelView{}, 1280, 960, free_host.Setup(4), false);
    bounded.LimitRedraw(kLimit);
    const std::int64_t shown = bounded_host.clock.now;
    EXPECT_EQ(bounded.Update(shown).front(), (Rect{0, 0, 1280, 960})) << "the first frame is whole";
    free.Update(shown);
    std::size_t most = 0;
    int turns_due_at_once = 0;
    bool banded = false;
    int turns_loading = 0;
    for (std::int64_t t = shown + 100; t <= shown + 61'000;) {
        if (bounded.Run().Form().Preparing()) {
            ++turns_loading;
            EXPECT_GE(t - shown, 57'000) << "loading before the event before the change";
        }
        std::size_t drawn = 0;
        for (const Rect& r : bounded.Update(t)) drawn += static_cast<std::size_t>(r.width) * r.height;
        most = std::max(most, drawn);
        free.Update(t);
        const std::optional<std::int64_t> next = bounded.NextDeadline();
        ASSERT_TRUE(next.has_value());
        if (*next <= t) {
            ++turns_due_at_once;  // rows still to draw: the same time again
            banded = true;
            continue;
        }
        if (banded) {
            ASSERT_EQ(Frame(bounded), Frame(free)) << "once the bands were drawn, at " << t - shown << " ms";
            banded = false;
        }
        t = *next;
        bounded_host.clock.now = t;
    }
    EXPECT_EQ(Frame(bounded), Frame(free));
    EXPECT_EQ(bounded.Run().Form().BackdropNo, free.Run().Form().BackdropNo);
    EXPECT_GT(turns_loading, 1) << "the next photograph was not loaded ahead in steps";
    EXPECT_LE(most, kLimit);
    EXPECT_GE(turns_due_at_once, static_cast<int>(1280 * 960 / kLimit) - 1) << "the photograph was drawn at once";
}

TEST(SceneViewClock, TheSeedIsTheSetupsElseTheClocks) {
    ViewHost host;
    host.clock.seed = 1234;
    const std::int64_t shown = host.clock.now;
    SceneView from_clock(PixelView{}, 1024, 768, host.Setup(), false);
    SceneView given(PixelView{}, 1024, 768, host.Setup(1234), false);
    SceneView other(PixelView{}, 1024, 768, host.Setup(1235), false);
    for (View* view : std::vector<View*>{&from_clock, &given, &other}) view->Update(shown + 20'000);
    EXPECT_EQ(Frame(from_clock), Frame(given));
    EXPECT_NE(Frame(from_clock), Frame(other)) << "twenty seconds of two seeds look alike";
}

TEST(ViewInput, InputEndsTheRunOnlyOnceWatched) {
    for (const int height : {768, 300}) {
        SCOPED_TRACE(height);
        ViewHost host;
        const SceneSetup setup = host.Setup();
        auto view = MakeView(PixelView{}, 1024, height, setup, {}, false);
        view->Update(host.clock.now);
        int ended = 0;
        view->KeyDown();
        view->ButtonDown(3, 3);
        EXPECT_EQ(ended, 0);
        view->WatchInput([&] { ++ended; });
        view->KeyDown();
        EXPECT_EQ(ended, 1);
        view->KeyDown();
        if (height >= kLiveSceneMinHeight) {
            EXPECT_EQ(ended, 1) << "the live scene ends once";
            EXPECT_TRUE(view->Update(host.clock.now + 1000).empty()) << "an ended scene still draws";
        }
    }
}

}  // namespace
}  // namespace zelvato
