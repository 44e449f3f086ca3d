// Routing a mouse event through the control model: topmost visible, enabled
// control under the point, buttons above pictures and labels, else the form.
#include "toolkit/hit_test.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_fonts.h"

namespace zelvato {
namespace {

class HitTest : public ::testing::Test {
protected:
    HitTest() : form(fonts) {
        form.SetBounds(0, 0, 200, 100);
        back = form.Create<TImage>("back");
        back->SetBounds(0, 0, 200, 100);
        // The button is created before the picture that overlaps it, and
        // still lies above it: windowed controls are above every picture.
        button = form.Create<TBitBtn>("button");
        button->SetBounds(50, 10, 20, 20);
        front = form.Create<TImage>("front");
        front->SetBounds(40, 0, 60, 60);
        label = form.Create<TLabel>("label");
        label->SetAutoSize(false);
        label->SetBounds(80, 40, 10, 10);
    }

    std::string At(int x, int y) const {
        const Control* c = ControlAt(form, x, y);
        return c == nullptr ? "form" : c->Name();
    }

    testing::FixedMetricFonts fonts;
    Form form;
    TImage* back;
    TBitBtn* button;
    TImage* front;
    TLabel* label;
};

TEST_F(HitTest, TopmostControlReceives) {
    EXPECT_EQ(At(5, 5), "back");
    EXPECT_EQ(At(45, 45), "front");
    EXPECT_EQ(At(85, 45), "label");
    EXPECT_EQ(At(55, 15), "button");
}

TEST_F(HitTest, BoundsAreHalfOpen) {
    EXPECT_EQ(At(39, 5), "back");
    EXPECT_EQ(At(40, 5), "front");
    EXPECT_EQ(At(99, 5), "front");
    EXPECT_EQ(At(100, 5), "back");
    EXPECT_EQ(At(69, 29), "button");
    EXPECT_EQ(At(70, 29), "front");
}

TEST_F(HitTest, HiddenAndDisabledControlsArePassedOver) {
    label->SetEnabled(false);
    EXPECT_EQ(At(85, 45), "front");
    front->SetVisible(false);
    EXPECT_EQ(At(85, 45), "back");
    button->SetEnabled(false);
    EXPECT_EQ(At(55, 15), "back");
    front->SetVisible(true);
    EXPECT_EQ(At(55, 15), "front");
}

TEST_F(HitTest, FormReceivesWhereNoControlIs) {
    back->SetVisible(false);
    EXPECT_EQ(At(5, 95), "form");
    EXPECT_EQ(At(-1, 5), "form");
    EXPECT_EQ(At(500, 500), "form");
}

}  // namespace
}  // namespace zelvato
