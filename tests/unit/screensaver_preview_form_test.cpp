// The preview form: its stored layout, Image1 following the window's size,
// and the composed frame that the host puts into the preview area.
#include "screensaver/preview_form.h"

#include <gtest/gtest.h>

#include <array>

#include "screensaver/stored_pictures.h"
#include "tests/support/test_fonts.h"
#include "toolkit/compositor.h"

namespace zelvato {
namespace {

TEST(PreviewForm, ImageCoversTheFormFromItsStoredLayoutThroughEveryResize) {
    testing::FixedMetricFonts fonts;
    TPrvForm form(fonts);
    // Created at the stored position and size, its one picture stretched over it.
    EXPECT_EQ((Rect{form.Left(), form.Top(), form.Width(), form.Height()}), (Rect{349, 214, 353, 329}));
    ASSERT_EQ(form.Controls().size(), 1u);
    EXPECT_EQ(form.Image1->Bounds(), (Rect{0, 0, 353, 329}));
    EXPECT_TRUE(form.Image1->Stretch());
    EXPECT_FALSE(form.Image1->Proportional());
    EXPECT_FALSE(form.Image1->Transparent());
    for (Rect bounds : {Rect{0, 0, 350, 262}, Rect{0, 0, 152, 112}, Rect{0, 0, 1, 1}, Rect{0, 0, 640, 200}}) {
        form.SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
        form.FormResize();
        EXPECT_EQ(form.Image1->Bounds(), (Rect{0, 0, bounds.width, bounds.height}));
    }
}

std::array<double, 3> MeanOf(const Pixmap& p, int left, int top, int width, int height) {
    std::array<double, 3> sum{};
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            const Pixel px = p.At(x, y);
            sum[0] += RedOf(px);
            sum[1] += GreenOf(px);
            sum[2] += BlueOf(px);
        }
    }
    for (double& s : sum) s /= static_cast<double>(width) * height;
    return sum;
}

class PreviewStill : public ::testing::Test {
protected:
    PicturePtr still = StoredPicture("Image1.jpg");
    testing::FixedMetricFonts fonts;
};

TEST_F(PreviewStill, FillsA350By262WindowAtItsOwnSize) {
    ASSERT_TRUE(still);
    ASSERT_EQ(still->pixels.width, 350);
    ASSERT_EQ(still->pixels.height, 262);
    TPrvForm form(fonts);
    form.SetBounds(0, 0, 350, 262);
    form.FormResize();
    Compositor compositor;
    compositor.Compose(form);
    const Pixmap& frame = compositor.Frame();
    ASSERT_EQ(frame.width, 350);
    ASSERT_EQ(frame.height, 262);
    EXPECT_EQ(frame.pixels, still->pixels.pixels);
}

TEST_F(PreviewStill, IsStretchedIndependentlyInWidthAndHeight) {
    ASSERT_TRUE(still);
    TPrvForm form(fonts);
    form.SetBounds(0, 0, 700, 131);  // twice as wide, half as high
    form.FormResize();
    Compositor compositor;
    compositor.Compose(form);
    const Pixmap& frame = compositor.Frame();
    ASSERT_EQ(frame.width, 700);
    ASSERT_EQ(frame.height, 131);
    // Nothing of the form shows around the picture, and each quarter of the
    // frame has the colour of the same quarter of the still: stretched, not
    // cropped, shifted or letterboxed.
    long face = 0;
    for (Pixel p : frame.pixels) face += p == colors::ButtonFace ? 1 : 0;
    EXPECT_LT(face, 700L * 131 / 100);
    for (int qy = 0; qy < 2; ++qy) {
        for (int qx = 0; qx < 2; ++qx) {
            const auto shown = MeanOf(frame, qx * 350, qy * 65, 350, 65);
            const auto stored = MeanOf(still->pixels, qx * 175, qy * 131, 175, 131);
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(shown[c], stored[c], 6.0) << "quarter " << qx << "," << qy << " channel " << c;
            }
        }
    }
}

}  // namespace
}  // namespace zelvato
