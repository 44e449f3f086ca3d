// The frame-rate corner: what the meter says when, and that the box drawn
// over a composed frame leaves the rest of the frame as the compositor drew
// it and asks to present only what changed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_fonts.h"
#include "toolkit/compositor.h"
#include "toolkit/corner_text.h"
#include "toolkit/form.h"
#include "toolkit/frame_rate_meter.h"

namespace zelvato {
namespace {

TEST(FrameRateMeter, OnceASecondFramesAndLoad) {
    const struct {
        std::int64_t now_ms, cpu_us;
        bool drew;
        std::optional<std::string> text;
    } turns[] = {
        {1000, 0, true, std::nullopt},  // the count starts
        {1100, 4000, true, std::nullopt},
        {1200, 8000, false, std::nullopt},
        {1999, 9000, true, std::nullopt},
        {2000, 50000, true, "FPS: 3.0\rLoad: 5.0%"},
        // Seconds with no frame: none, and nothing used.
        {3000, 50000, false, "FPS: 0.0\rLoad: 0.0%"},
        {3999, 50000, false, std::nullopt},
        {4000, 50000, false, "FPS: 0.0\rLoad: 0.0%"},
        {4100, 60000, true, std::nullopt},
        // 2 frames in 1.25 s, 1.1 s of processor time in them.
        {5250, 1150000, true, "FPS: 1.6\rLoad: 88.0%"},
    };
    FrameRateMeter meter;
    for (const auto& t : turns) {
        SCOPED_TRACE(t.now_ms);
        EXPECT_EQ(meter.Turn(t.now_ms, t.cpu_us, t.drew), t.text);
    }
    EXPECT_EQ(FrameRateMeter::FirstText(), "FPS: 0.0\rLoad: 0.0%");
}

// A 200 x 100 form of one colour with a label in its lower left corner, the
// compositor's frame, and the corner over it.
struct Fixture {
    testing::FixedMetricFonts fonts;
    Form form{fonts};
    TLabel* under = nullptr;
    Compositor compositor;
    CornerText corner{fonts, "FPS: 999.9\rLoad: 999.9%"};

    Fixture() {
        form.SetBounds(0, 0, 200, 100);
        form.SetColor(colors::Blue);
        under = form.Create<TLabel>("Under");
        under->SetTransparent(false);
        under->SetColor(colors::Lime);
        under->SetBounds(0, 50, 100, 50);
        corner.SetText("FPS: 1.0\rLoad: 2.0%");
    }

    std::vector<Rect> Frame() { return corner.PaintOver(compositor.Target(), compositor.Compose(form)); }
    Pixel At(int x, int y) { return compositor.Target().Row(y)[x]; }
};

TEST(CornerText, LiesInTheLowerLeftCorner) {
    Fixture f;
    const Rect box = f.corner.Area(200, 100);
    EXPECT_EQ(box.left, 8);
    EXPECT_EQ(box.Bottom(), 100 - 8);
    // Two lines of 13-pixel cells and the padding; "Load: 999.9%" is the
    // widest line, twelve characters of half the height.
    EXPECT_EQ(box.height, 2 * 13 + 8);
    EXPECT_EQ(box.width, 12 * 6 + 8);
    // A frame lower than the box shows the part that fits.
    EXPECT_EQ(f.corner.Area(200, 20), (Rect{8, 0, box.width, 12}));
}

TEST(CornerText, DrawnOverWhatChangedAndPresentedWhenItChanges) {
    Fixture f;
    const Rect box = f.corner.Area(200, 100);
    // The first frame is all of it.
    EXPECT_EQ(f.Frame(), (std::vector<Rect>{Rect{0, 0, 200, 100}}));
    // The box: black padding, white text; around it the form as drawn.
    EXPECT_EQ(f.At(box.left, box.top), colors::Black);
    EXPECT_EQ(f.At(box.left + 4, box.top + 4), colors::White);
    EXPECT_EQ(f.At(box.left - 1, box.top + 1), colors::Lime);
    EXPECT_EQ(f.At(box.Right(), box.top + 1), colors::Lime);
    EXPECT_EQ(f.At(box.left, box.top - 1), colors::Lime);
    EXPECT_EQ(f.At(box.left, 10), colors::Blue);
    EXPECT_EQ(f.At(150, 95), colors::Blue);

    // Nothing changed: nothing to present.
    EXPECT_EQ(f.Frame(), std::vector<Rect>{});

    // The label under the box changes: its rectangle is presented, and the
    // box is drawn over it again, the rest of the label recoloured.
    f.under->SetColor(colors::Red);
    EXPECT_EQ(f.Frame(), (std::vector<Rect>{Rect{0, 50, 100, 50}}));
    EXPECT_EQ(f.At(box.left, box.top), colors::Black);
    EXPECT_EQ(f.At(box.left + 4, box.top + 4), colors::White);
    EXPECT_EQ(f.At(box.left - 1, box.top + 1), colors::Red);

    // New text: the box alone is presented.
    f.corner.SetText("FPS: 10.0\rLoad: 2.0%");
    EXPECT_EQ(f.Frame(), (std::vector<Rect>{box}));
    // The same text again is no change.
    f.corner.SetText("FPS: 10.0\rLoad: 2.0%");
    EXPECT_EQ(f.Frame(), std::vector<Rect>{});

    // A change elsewhere is presented as it is, the box untouched.
    f.form.Invalidate(Rect{150, 0, 50, 50});
    EXPECT_EQ(f.Frame(), (std::vector<Rect>{Rect{150, 0, 50, 50}}));
}

}  // namespace
}  // namespace zelvato
