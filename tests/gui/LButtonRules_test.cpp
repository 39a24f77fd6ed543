// The style and placement a new button takes from its id and flags, and the full AddButton's
// rectangle growth.
#include <gtest/gtest.h>

#include "gui/LButtonRules.h"

namespace {

// Runs a table of ids and flags through LButtonLookFor and compares the four parts of the look it
// returns, then checks the rectangle arithmetic of LButtonGrowRect. Each Case row holds the inputs
// first and the expected look after them. No window or button is created, so the rules are tested
// as plain functions.
struct Case {
    const char* name;
    int id;
    int imageKind;
    bool toggle;
    int textPlacement;
    bool hasTitle;
    LButtonStyle style;
    bool alignLeft;
    bool textBelow;
    int imagePosition;
};

TEST(ButtonRules, StyleAndPlacementTable)
{
    // 'ahlp' is a single int made of four characters, and its value is up to the compiler. An
    // imagePosition of -1 is expected in two rows: placement 0 without an image, and placement 2
    // with an image and a title.
    const Case cases[] = {
        {"help id wins over toggle", 'ahlp', 0, true, 1, false, kLButtonStyleHelp, false, false, 0},
        {"toggle is a check button", 5, 0, true, 1, true, kLButtonStyleCheckButton, false, false, 0},
        {"plain is a cool button, no image", 5, 0, false, 1, true, kLButtonStyleCoolButton, false, false, 0},
        {"text placement 0 aligns left only", 5, 0, false, 0, true, kLButtonStyleCoolButton, true, false, -1},
        {"image without title: image only", 5, 1, false, 1, false, kLButtonStyleCoolButton, false, false, 1},
        {"image, title, placement 0: left, image left", 5, 2, false, 0, true, kLButtonStyleCoolButton, true, false, 2},
        {"image, title, placement 2: text below only", 5, 1, false, 2, true, kLButtonStyleCoolButton, false, true, -1},
        {"image, title, default placement: image left", 5, 2, false, 1, true, kLButtonStyleCoolButton, false, false, 2},
        {"image kind 3 counts as no image", 5, 3, false, 2, true, kLButtonStyleCoolButton, false, false, 0},
    };
    for (const Case& c : cases) {
        // A new object for each row keeps one row's flags from reaching the next.
        LButtonFlags f;
        f.imageKind = c.imageKind;
        f.toggle = c.toggle ? 1 : 0;
        f.textPlacement = c.textPlacement;
        LButtonLook look = LButtonLookFor(c.id, f, c.hasTitle);
        EXPECT_EQ(c.style, look.style) << c.name;
        EXPECT_EQ(c.alignLeft, look.alignLeft) << c.name;
        EXPECT_EQ(c.textBelow, look.textBelowImage) << c.name;
        EXPECT_EQ(c.imagePosition, look.imagePosition) << c.name;
    }
}

TEST(ButtonRules, FullButtonGrowsTwoEachSideAndFourDown)
{
    double x = 10, y = 20, w = 100, h = 21;
    // The rectangle is changed in place: x is 10 - 2 = 8, the width 100 + 2 + 2 = 104 and the
    // height 21 + 4 = 25, while y stays. Whole numbers this small are exact in a double, so
    // EXPECT_EQ is enough.
    LButtonGrowRect(x, y, w, h);
    EXPECT_EQ(8, x);
    EXPECT_EQ(20, y);
    EXPECT_EQ(104, w);
    EXPECT_EQ(25, h);
}

}  // namespace
