// The compositor checked by pixels on tiny forms: picture fitting and
// transparency, the looks of lit and unlit captions and buttons, z-order, and
// that redrawing only what changed gives exactly the frame a full redraw does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/support/test_fonts.h"
#include "toolkit/compositor.h"
#include "toolkit/control_painter.h"
#include "toolkit/form.h"
#include "toolkit/picture_scaler.h"
#include "toolkit/present_gate.h"

namespace zelvato {
namespace {

constexpr Pixel kBehind = colors::Blue;
constexpr Pixel kGreen = MakePixel(0, 128, 0);

PicturePtr MakePicture(Pixmap pixels, PictureFormat format = PictureFormat::Bitmap, int bits_per_pixel = 24) {
    auto picture = std::make_shared<Picture>();
    picture->format = format;
    picture->bits_per_pixel = bits_per_pixel;
    picture->pixels = std::move(pixels);
    return picture;
}

PicturePtr Solid(int w, int h, Pixel color) { return MakePicture(Pixmap(w, h, color)); }

// A w x h picture of `figure` on `ground`, with a one-pixel border of ground.
PicturePtr Figure(int w, int h, Pixel figure, Pixel ground, PictureFormat format = PictureFormat::Bitmap,
                  int bits_per_pixel = 24) {
    Pixmap p(w, h, ground);
    for (int y = 1; y + 1 < h; ++y) {
        for (int x = 1; x + 1 < w; ++x) p.At(x, y) = figure;
    }
    return MakePicture(std::move(p), format, bits_per_pixel);
}

class CompositorTest : public ::testing::Test {
protected:
    CompositorTest() : form(fonts) {
        form.SetBounds(0, 0, 120, 110);
        form.SetColor(kBehind);
    }

    TImage* AddImage(const Rect& bounds, PicturePtr picture, bool stretch = true) {
        TImage* image = form.Create<TImage>("image");
        image->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
        image->SetStretch(stretch);
        image->SetPicture(std::move(picture));
        return image;
    }

    TLabel* AddLabel(const Rect& bounds, const std::string& caption, Pixel color = colors::Silver) {
        TLabel* label = form.Create<TLabel>("label");
        label->SetAutoSize(false);
        label->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
        label->SetColor(color);
        TFont font;
        font.height = -10;
        font.color = colors::Red;
        label->SetFont(font);
        label->SetCaption(caption);
        return label;
    }

    TBitBtn* AddButton(const Rect& bounds, const std::string& caption) {
        TBitBtn* button = form.Create<TBitBtn>("button");
        button->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
        TFont font;
        font.height = -10;
        font.color = colors::Red;
        button->SetFont(font);
        button->SetCaption(caption);
        return button;
    }

    const Pixmap& Draw() {
        compositor.Compose(form);
        return compositor.Frame();
    }

    testing::FixedMetricFonts fonts;
    Form form;
    Compositor compositor;
};

TEST(FitProportional, TruncatesAndAnchorsTopLeft) {
    struct Case {
        int w, h, cw, ch;
        Rect expected;
    };
    for (const Case c : {Case{39, 50, 100, 100, {0, 0, 78, 100}}, Case{50, 39, 100, 100, {0, 0, 100, 78}},
                         Case{100, 50, 100, 100, {0, 0, 100, 50}}, Case{10, 10, 100, 50, {0, 0, 50, 50}},
                         Case{200, 50, 100, 10, {0, 0, 40, 10}}, Case{10, 40, 5, 100, {0, 0, 5, 20}},
                         Case{0, 50, 100, 90, {0, 0, 100, 90}}, Case{50, 0, 100, 90, {0, 0, 100, 90}}}) {
        EXPECT_EQ(FitProportional(c.w, c.h, c.cw, c.ch), c.expected) << c.w << "x" << c.h << " in " << c.cw << "x"
                                                                      << c.ch;
    }
}

TEST_F(CompositorTest, ProportionalFigureFillsTheLeftOfItsBox) {
    TImage* okujo = AddImage({10, 5, 100, 100}, Solid(39, 50, colors::Red));
    okujo->SetProportional(true);
    const Pixmap& frame = Draw();
    for (int y = 5; y < 105; ++y) {
        EXPECT_EQ(frame.At(10, y), colors::Red) << y;
        EXPECT_EQ(frame.At(10 + 77, y), colors::Red) << y;
        for (int x = 78; x < 100; ++x) ASSERT_EQ(frame.At(10 + x, y), kBehind) << x << "," << y;
    }
    EXPECT_EQ(frame.At(9, 50), kBehind);
    EXPECT_EQ(frame.At(50, 105), kBehind);
}

TEST_F(CompositorTest, PictureWithAZeroSideIsStretchedToTheBoxAndDrawsNothing) {
    TImage* empty = AddImage({10, 10, 40, 30}, MakePicture(Pixmap(0, 7)));
    empty->SetProportional(true);
    EXPECT_EQ(PictureArea(*empty), (Rect{0, 0, 40, 30}));
    const Pixmap& frame = Draw();
    EXPECT_EQ(frame.At(10, 10), kBehind);
    EXPECT_EQ(frame.At(49, 39), kBehind);
}

TEST_F(CompositorTest, UnstretchedPictureKeepsItsSizeAndIsClipped) {
    AddImage({10, 10, 20, 20}, Solid(30, 8, colors::Red), false);
    const Pixmap& frame = Draw();
    EXPECT_EQ(frame.At(29, 17), colors::Red);
    EXPECT_EQ(frame.At(30, 17), kBehind);  // clipped at the control's edge
    EXPECT_EQ(frame.At(15, 18), kBehind);  // below the picture
}

// A transparent picture over a silver label: what is keyed shows the label,
// the figure is drawn exactly in its colour, with no fringe of the key.
TEST_F(CompositorTest, TransparentBitmapsShowWhatLiesBehind) {
    struct Case {
        const char* name;
        PicturePtr picture;
        bool keyed;
    };
    const Case cases[] = {
        {"24-bit keyed on its bottom-left pixel", Figure(5, 7, colors::Red, kGreen), true},
        {"two colours keyed on white",
         [] {
             Pixmap p(5, 7, colors::White);
             for (int y = 1; y < 6; ++y)
                 for (int x = 1; x < 4; ++x) p.At(x, y) = colors::Red;
             p.At(0, 6) = colors::Red;  // the bottom-left pixel does not decide here
             return MakePicture(std::move(p), PictureFormat::Bitmap, 1);
         }(),
         true},
        {"JPEG is always opaque", Figure(5, 7, colors::Red, kGreen, PictureFormat::Jpeg), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form f(fonts);
        f.SetBounds(0, 0, 40, 40);
        TLabel* behind = f.Create<TLabel>("behind");
        behind->SetAutoSize(false);
        behind->SetBounds(0, 0, 40, 40);
        behind->SetColor(colors::Silver);
        TImage* sprite = f.Create<TImage>("sprite");
        sprite->SetBounds(3, 4, 13, 23);  // odd scales in both directions
        sprite->SetStretch(true);
        sprite->SetTransparent(true);
        sprite->SetPicture(c.picture);
        Compositor comp;
        comp.Compose(f);
        const Pixmap& frame = comp.Frame();
        const Pixel ground = frame.At(3, 4);
        EXPECT_EQ(ground, c.keyed ? colors::Silver : kGreen);
        EXPECT_EQ(frame.At(9, 15), colors::Red);
        if (!c.keyed) continue;
        for (int y = 4; y < 27; ++y) {
            for (int x = 3; x < 16; ++x) {
                const Pixel p = frame.At(x, y);
                ASSERT_TRUE(p == colors::Red || p == colors::Silver) << x << "," << y << " " << std::hex << p;
            }
        }
    }
}

TEST(ScalePicture, AveragesWhenShrinkingAndInterpolatesWhenEnlarging) {
    auto grey = [](int v) { return MakePixel(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v)); };
    struct Case {
        std::vector<int> src;
        int width;
        std::vector<int> expected;
    };
    for (const Case& c : {Case{{0, 0, 255, 255}, 2, {0, 255}}, Case{{0, 255}, 1, {128}},
                          Case{{0, 60, 120, 180, 240, 90}, 3, {30, 150, 165}}, Case{{0, 255}, 4, {0, 64, 191, 255}},
                          Case{{10, 20, 30}, 3, {10, 20, 30}}}) {
        Pixmap src(static_cast<int>(c.src.size()), 2);
        for (int x = 0; x < src.width; ++x) src.At(x, 0) = src.At(x, 1) = grey(c.src[static_cast<std::size_t>(x)]);
        const ScaledImage scaled = ScalePicture(MakePicture(src), c.width, 1, false);
        ASSERT_EQ(scaled.pixels->width, c.width);
        for (int x = 0; x < c.width; ++x) {
            EXPECT_EQ(scaled.pixels->At(x, 0), grey(c.expected[static_cast<std::size_t>(x)]))
                << c.src.size() << " to " << c.width << " at " << x;
        }
        EXPECT_TRUE(scaled.mask.empty());
    }
}

TEST_F(CompositorTest, EnabledAndDisabledLabelsDiffer) {
    // FixedMetricFonts fills the text cell: "AB" at height 10 is 10 x 10.
    struct Case {
        bool enabled;
        bool transparent;
        TAlignment alignment;
        Pixel at_text, at_shadow, background;
        int text_left;
    };
    for (const Case c : {Case{true, false, TAlignment::LeftJustify, colors::Red, colors::Silver, colors::Silver, 0},
                         Case{false, false, TAlignment::LeftJustify, kGrayTextColor, colors::White, colors::Silver, 0},
                         Case{true, true, TAlignment::Center, colors::Red, kBehind, kBehind, 5},
                         Case{false, true, TAlignment::Center, kGrayTextColor, colors::White, kBehind, 5}}) {
        SCOPED_TRACE(::testing::Message() << "enabled " << c.enabled << " transparent " << c.transparent);
        Form f(fonts);
        f.SetBounds(0, 0, 40, 30);
        f.SetColor(kBehind);
        TLabel* label = f.Create<TLabel>("lamp");
        label->SetAutoSize(false);
        label->SetBounds(4, 6, 20, 14);
        label->SetColor(colors::Silver);
        TFont font;
        font.height = -10;
        font.color = colors::Red;
        label->SetFont(font);
        label->SetCaption("AB");
        label->SetAlignment(c.alignment);
        label->SetTransparent(c.transparent);
        label->SetEnabled(c.enabled);
        Compositor comp;
        comp.Compose(f);
        const Pixmap& frame = comp.Frame();
        const int x0 = 4 + c.text_left;
        EXPECT_EQ(frame.At(x0, 6), c.at_text);
        EXPECT_EQ(frame.At(x0 + 9, 15), c.at_text);
        EXPECT_EQ(frame.At(x0 + 10, 16), c.at_shadow);  // one pixel below and right of the text
        EXPECT_EQ(frame.At(x0 + 11, 18), c.background);
        EXPECT_EQ(frame.At(4, 19), c.background);
        EXPECT_EQ(frame.At(24, 10), kBehind);  // outside the label
    }
}

TEST_F(CompositorTest, LabelLinesBreakAtCarriageReturnAndStackFromTheTop) {
    TLabel* label = AddLabel({0, 0, 30, 30}, "AB\rA");
    label->SetAlignment(TAlignment::Center);
    const Pixmap& frame = Draw();
    EXPECT_EQ(frame.At(10, 0), colors::Red);   // "AB": 10 wide, centred at 10
    EXPECT_EQ(frame.At(9, 0), colors::Silver);
    EXPECT_EQ(frame.At(12, 10), colors::Red);  // "A": 5 wide, centred at 12
    EXPECT_EQ(frame.At(11, 10), colors::Silver);
    EXPECT_EQ(frame.At(12, 20), colors::Silver);
}

TEST_F(CompositorTest, EnabledAndDisabledButtonsDiffer) {
    // A 30 x 30 button; the caption "A" is a 5 x 10 cell centred at 12, 10.
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        Form f(fonts);
        f.SetBounds(0, 0, 40, 40);
        TBitBtn* button = f.Create<TBitBtn>("arrow");
        button->SetBounds(5, 5, 30, 30);
        TFont font;
        font.height = -10;
        font.color = colors::Red;
        button->SetFont(font);
        button->SetCaption("A");
        button->SetEnabled(enabled);
        Compositor comp;
        comp.Compose(f);
        const Pixmap& frame = comp.Frame();
        EXPECT_EQ(frame.At(5, 5), bevel::Highlight);
        EXPECT_EQ(frame.At(6, 6), bevel::Light);
        EXPECT_EQ(frame.At(5 + 28, 5 + 20), bevel::Shadow);
        EXPECT_EQ(frame.At(5 + 29, 5 + 29), bevel::DarkShadow);
        EXPECT_EQ(frame.At(5 + 20, 5 + 29), bevel::DarkShadow);
        EXPECT_EQ(frame.At(5 + 10, 5 + 4), bevel::Face);
        EXPECT_EQ(frame.At(5 + 12, 5 + 10), enabled ? colors::Red : kGrayTextColor);
        EXPECT_EQ(frame.At(5 + 17, 5 + 20), enabled ? bevel::Face : colors::White);
    }
}

TEST_F(CompositorTest, ButtonsLieAbovePicturesAndLabelsCreatedLater) {
    AddButton({0, 0, 20, 20}, "");
    AddLabel({10, 10, 20, 20}, "");
    AddImage({12, 0, 20, 20}, Solid(2, 2, colors::Red));
    const Pixmap& frame = Draw();
    EXPECT_EQ(frame.At(15, 15), bevel::Face);
    EXPECT_EQ(frame.At(15, 5), bevel::Face);
    EXPECT_EQ(frame.At(25, 25), colors::Silver);  // the label where the button is not
    EXPECT_EQ(frame.At(25, 15), colors::Red);     // the picture over the label
}

TEST_F(CompositorTest, HiddenControlsAreNotDrawn) {
    TLabel* label = AddLabel({0, 0, 20, 20}, "");
    label->SetVisible(false);
    EXPECT_EQ(Draw().At(5, 5), kBehind);
    label->SetVisible(true);
    EXPECT_EQ(Draw().At(5, 5), colors::Silver);
}

// Random property changes, each followed by an incremental redraw that must
// equal a full redraw of the same state pixel for pixel.
TEST_F(CompositorTest, IncrementalRedrawEqualsFullRedraw) {
    Pixmap gradient(16, 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) gradient.At(x, y) = MakePixel(static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 20), 90);
    }
    AddImage({0, 0, 120, 110}, MakePicture(gradient, PictureFormat::Jpeg));
    const std::vector<PicturePtr> figures{Figure(6, 9, colors::Red, kGreen), Figure(4, 4, colors::Lime, colors::Black),
                                          Figure(7, 5, colors::Purple, colors::White, PictureFormat::Bitmap, 1)};
    std::vector<Control*> movable;
    for (int i = 0; i < 3; ++i) {
        TImage* sprite = AddImage({10 * i, 20, 18, 20}, figures[static_cast<std::size_t>(i)]);
        sprite->SetTransparent(true);
        sprite->SetProportional(i == 1);
        movable.push_back(sprite);
    }
    TLabel* wrapped = AddLabel({30, 40, 24, 30}, "AB CD");
    wrapped->SetWordWrap(true);
    TLabel* count = AddLabel({50, 60, 30, 12}, "0");
    count->SetTransparent(true);
    count->SetAlignment(TAlignment::Center);
    movable.push_back(wrapped);
    movable.push_back(count);
    std::vector<TBitBtn*> buttons{AddButton({60, 10, 15, 15}, "A"), AddButton({70, 20, 15, 15}, "B")};
    for (TBitBtn* b : buttons) movable.push_back(b);

    std::mt19937 random(12345);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 300; ++step) {
        Control* c = movable[static_cast<std::size_t>(pick(static_cast<int>(movable.size())))];
        switch (pick(6)) {
            case 0:
                c->SetBounds(pick(130) - 10, pick(120) - 10, c->Width(), c->Height());
                break;
            case 1:
                c->SetTop(c->Top() + pick(15) - 7);
                break;
            case 2:
                c->SetVisible(!c->Visible());
                break;
            case 3:
                c->SetEnabled(!c->Enabled());
                break;
            case 4:
                if (auto* t = dynamic_cast<TextControl*>(c)) t->SetCaption(std::to_string(pick(100)));
                break;
            case 5:
                if (auto* image = dynamic_cast<TImage*>(c)) image->SetPicture(figures[static_cast<std::size_t>(pick(3))]);
                break;
        }
        compositor.Compose(form);
        Compositor full;
        full.ComposeAll(form);
        ASSERT_EQ(compositor.Frame().pixels, full.Frame().pixels) << "after step " << step;
    }
    // The form's four picture controls, and at most one size scaled since
    // the last sweep.
    EXPECT_LE(compositor.CachedPictures(), 5u);
}

// A bounded Compose redraws whole rows, at least one a call, the newest
// change first, until nothing is pending; the frame then equals a full
// redraw's.
TEST_F(CompositorTest, ABoundedComposeDrawsRowsUntilTheFrameIsWhole) {
    TImage* backdrop = AddImage({0, 0, 120, 110}, Solid(4, 4, colors::Red));
    TImage* sprite = AddImage({10, 10, 8, 8}, Solid(8, 8, colors::Lime));
    Draw();
    const struct {
        std::size_t budget;
        Pixel photograph;
        std::vector<Rect> first;
    } cases[] = {
        {120 * 30 + 50, kGreen, {Rect{0, 0, 120, 30}}},  // 30 whole rows; the rest of the budget waits
        {50, colors::Purple, {Rect{0, 0, 120, 1}}},      // less than a row: still one row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget);
        backdrop->SetPicture(Solid(4, 4, c.photograph));
        EXPECT_EQ(compositor.Compose(form, c.budget), c.first);
        ASSERT_TRUE(compositor.Pending());
        // The sprite moves meanwhile: its rows come first in the next call.
        sprite->SetTop(sprite->Top() + 1);
        const std::vector<Rect> next = compositor.Compose(form, c.budget);
        ASSERT_FALSE(next.empty());
        EXPECT_LE(next.front().top, sprite->Top());
        int calls = 2;
        while (compositor.Pending()) {
            for (const Rect& r : compositor.Compose(form, c.budget)) {
                EXPECT_LE(static_cast<std::size_t>(r.width) * r.height, std::max<std::size_t>(c.budget, 120));
            }
            ASSERT_LT(++calls, 200) << "the bands never end";
        }
        Compositor full;
        full.ComposeAll(form);
        EXPECT_EQ(compositor.Frame().pixels, full.Frame().pixels);
    }
}

TEST_F(CompositorTest, MovingASmallControlRedrawsOnlyAroundIt) {
    form.SetBounds(0, 0, 320, 240);
    AddImage({0, 0, 320, 240}, Figure(40, 30, colors::Lime, colors::Black, PictureFormat::Jpeg));
    TImage* car = AddImage({100, 100, 20, 15}, Solid(5, 5, colors::Red));
    const std::vector<Rect> first = compositor.Compose(form);
    EXPECT_EQ(first, (std::vector<Rect>{{0, 0, 320, 240}}));

    car->SetTop(105);
    const std::vector<Rect> changed = compositor.Compose(form);
    ASSERT_FALSE(changed.empty());
    std::int64_t area = 0;
    for (const Rect& r : changed) {
        area += std::int64_t{r.width} * r.height;
        EXPECT_EQ(Intersect(r, Rect{100, 100, 20, 20}), r) << "outside the car's old and new bounds";
    }
    EXPECT_LE(area, 2 * 20 * 15);
    EXPECT_LT(area * 100, 320 * 240);
    EXPECT_EQ(compositor.Frame().At(110, 102), colors::Lime);
    EXPECT_EQ(compositor.Frame().At(110, 119), colors::Red);
    EXPECT_TRUE(compositor.Compose(form).empty());
}

TEST_F(CompositorTest, ScaledPicturesAreCachedWhileAControlHoldsThem) {
    TImage* sign = AddImage({0, 0, 80, 60}, Solid(7, 5, colors::Red));
    Draw();
    ASSERT_EQ(compositor.CachedPictures(), 1u);
    sign->SetLeft(1);  // same size: the cached copy is reused
    Draw();
    EXPECT_EQ(compositor.CachedPictures(), 1u);
    sign->SetPicture(Solid(9, 4, colors::Lime));
    Draw();
    EXPECT_EQ(compositor.CachedPictures(), 1u);  // the replaced picture is gone
    EXPECT_EQ(compositor.Frame().At(40, 30), colors::Lime);
}

TEST_F(CompositorTest, AScreenfulPictureIsResampledWhereDrawnNotKept) {
    // A backdrop over the whole form, and a small picture moving over it.
    Pixmap photo(47, 33);
    for (int y = 0; y < 33; ++y) {
        for (int x = 0; x < 47; ++x) photo.At(x, y) = MakePixel(static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 7), static_cast<std::uint8_t>((x * y) % 251));
    }
    const PicturePtr backdrop = MakePicture(photo, PictureFormat::Jpeg);
    AddImage({0, 0, 120, 110}, backdrop);
    TImage* car = AddImage({30, 30, 20, 15}, Solid(5, 5, colors::Red));
    Draw();
    EXPECT_EQ(compositor.CachedPictures(), 1u) << "only the small picture is kept";
    const ScaledImage whole = ScalePicture(backdrop, 120, 110, false);
    for (const int top : {31, 60, 90}) {
        car->SetTop(top);
        compositor.Compose(form);
        for (int y = 0; y < 110; ++y) {
            for (int x = 0; x < 120; ++x) {
                if (car->Bounds().Contains(x, y)) continue;
                ASSERT_EQ(compositor.Frame().At(x, y), whole.pixels->At(x, y)) << x << "," << y << " car at " << top;
            }
        }
    }
}

TEST_F(CompositorTest, WhatAnOpaqueControlCoversIsNotDrawnBelowIt) {
    // A transparent figure under an opaque label: where the label covers it,
    // the figure leaves no trace; where the label is transparent it shows.
    AddImage({0, 0, 40, 40}, Figure(8, 8, colors::Red, kGreen), true)->SetTransparent(true);
    TLabel* opaque = AddLabel({0, 0, 20, 20}, "");
    TLabel* clear = AddLabel({20, 0, 20, 20}, "");
    clear->SetTransparent(true);
    Draw();
    EXPECT_EQ(compositor.Frame().At(5, 5), colors::Silver);
    opaque->SetTop(1);
    compositor.Compose(form);
    Compositor full;
    full.ComposeAll(form);
    EXPECT_EQ(compositor.Frame().pixels, full.Frame().pixels);
    EXPECT_NE(compositor.Frame().At(25, 5), colors::Silver);
}

TEST_F(CompositorTest, ANewFormSizeRedrawsEverything) {
    AddLabel({0, 0, 10, 10}, "");
    Draw();
    form.SetBounds(0, 0, 60, 50);
    const std::vector<Rect> changed = compositor.Compose(form);
    EXPECT_EQ(changed, (std::vector<Rect>{{0, 0, 60, 50}}));
    EXPECT_EQ(compositor.Frame().width, 60);
    EXPECT_EQ(compositor.Frame().At(55, 45), kBehind);
}

TEST_F(CompositorTest, DrawsIntoAHostsPixelsExactlyAsIntoItsOwnFrame) {
    AddImage({0, 0, 120, 110}, Figure(40, 30, colors::Lime, colors::Black, PictureFormat::Jpeg));
    TImage* car = AddImage({30, 30, 20, 15}, Solid(5, 5, colors::Red));
    AddLabel({60, 60, 30, 12}, "AB");
    // Rows four pixels longer than the form, as a host's memory may have
    // them; the padding must stay as it is.
    constexpr int kStride = 124;
    constexpr Pixel kPadding = 0xABCDEF;
    std::vector<Pixel> host(static_cast<std::size_t>(kStride) * 110, kPadding);
    Compositor into_host;
    into_host.SetTarget(PixelView(host.data(), 120, 110, kStride));
    EXPECT_EQ(into_host.Compose(form), (std::vector<Rect>{{0, 0, 120, 110}}));
    EXPECT_TRUE(into_host.Frame().Empty());
    for (const int top : {30, 37, 90}) {
        car->SetTop(top);
        into_host.Compose(form);
        Compositor own;
        own.ComposeAll(form);
        for (int y = 0; y < 110; ++y) {
            const Pixel* row = &host[static_cast<std::size_t>(y) * kStride];
            ASSERT_TRUE(std::equal(row, row + 120, &own.Frame().pixels[static_cast<std::size_t>(y) * 120]))
                << "row " << y << " with the car at " << top;
            ASSERT_TRUE(std::all_of(row + 120, row + kStride, [](Pixel p) { return p == kPadding; })) << y;
        }
    }
    // A new target is drawn whole.
    std::vector<Pixel> other(static_cast<std::size_t>(120) * 110, kPadding);
    into_host.SetTarget(PixelView(other.data(), 120, 110, 120));
    EXPECT_EQ(into_host.Compose(form), (std::vector<Rect>{{0, 0, 120, 110}}));
    Compositor own;
    own.ComposeAll(form);
    EXPECT_EQ(other, own.Frame().pixels);
}

TEST(PresentGate, PresentsNothingWhileUnseenAndTheWholeFrameOnceSeenAgain) {
    const Rect frame{0, 0, 640, 480};
    const std::vector<Rect> redrawn{{10, 10, 20, 20}};
    PresentGate gate;
    EXPECT_EQ(gate.ToPresent(redrawn, frame), redrawn);
    gate.SetVisible(false);
    EXPECT_TRUE(gate.ToPresent(redrawn, frame).empty());
    EXPECT_TRUE(gate.ToPresent({}, frame).empty());
    gate.SetVisible(false);
    gate.SetVisible(true);
    EXPECT_EQ(gate.ToPresent({}, frame), (std::vector<Rect>{frame}));
    EXPECT_EQ(gate.ToPresent(redrawn, frame), redrawn);
    EXPECT_TRUE(gate.ToPresent({}, frame).empty());
    // Shown again without having been hidden: nothing is owed.
    gate.SetVisible(true);
    EXPECT_EQ(gate.ToPresent(redrawn, frame), redrawn);
}

TEST(MergeRects, JoinsOverlapsThatCostNoMoreTogether) {
    struct Case {
        std::vector<Rect> in;
        std::vector<Rect> out;
    };
    for (const Case& c : {Case{{{0, 0, 10, 10}, {0, 5, 10, 10}}, {{0, 0, 10, 15}}},
                          Case{{{0, 0, 10, 10}, {50, 50, 10, 10}}, {{0, 0, 10, 10}, {50, 50, 10, 10}}},
                          Case{{{0, 0, 10, 10}, {10, 0, 10, 10}, {20, 0, 5, 10}}, {{0, 0, 25, 10}}},
                          Case{{{0, 0, 0, 10}}, {}}}) {
        EXPECT_EQ(MergeRects(c.in), c.out);
    }
}

}  // namespace
}  // namespace zelvato
