// Where a tip goes around its anchor, and the order in which the places are tried.
#include <gtest/gtest.h>

#include "cocoa/LTooltipPlacement.h"

namespace {

const LTipRect kScreen{0, 0, 1000, 800};
const LTipShape kBubble{100, 20, 5, 7};  // 110 x 30 text box, arrow 7

TEST(TooltipPlacement, OffsetsAndArrowSidesPerPlace)
{
    struct {
        int place;
        float dx, dy;
        int side;
    } cases[] = {{0, 0, -30, 3}, {1, -50, -30, 1}, {2, -100, -30, 2}, {3, 0, 0, 6}, {4, -50, 0, 4}, {5, -100, 0, 5}, {6, 0, -15, 7}, {7, -100, -15, 8}, {9, 0, 0, 0}};
    for (auto& c : cases) {
        float dx, dy;
        LTipOffsetFor(c.place, 100, 30, dx, dy);
        EXPECT_FLOAT_EQ(c.dx, dx) << c.place;
        EXPECT_FLOAT_EQ(c.dy, dy) << c.place;
        EXPECT_EQ(c.side, LTipArrowSideFor(c.place)) << c.place;
    }
}

TEST(TooltipPlacement, FullSizeAddsTheArrowOnItsSide)
{
    float w, h;
    LTipFullSize(0, 100, 20, 5, 7, w, h);
    EXPECT_FLOAT_EQ(110, w);
    EXPECT_FLOAT_EQ(30, h);
    LTipFullSize(1, 100, 20, 5, 7, w, h);
    EXPECT_FLOAT_EQ(37, h);
    LTipFullSize(8, 100, 20, 5, 7, w, h);
    EXPECT_FLOAT_EQ(117, w);
    LTipFullSize(5, 100, 20, 5, 7, w, h);
    EXPECT_FLOAT_EQ(117, w);
    EXPECT_FLOAT_EQ(37, h);
}

TEST(TooltipPlacement, ControlTriesBelowAboveLeftRight)
{
    float ax, ay;
    int place;
    struct {
        const char* name;
        LTipRect control;
        float ax, ay;
        int place;
    } cases[] = {
        {"room below", {400, 400, 200, 20}, 500, 400, 1},
        {"at the bottom edge: above", {400, 10, 200, 20}, 500, 30, 4},
        {"full width, at the bottom: left", {200, 0, 800, 800}, 200, 400, 7},
        {"full height at the left edge: right", {0, 0, 100, 800}, 100, 400, 6},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(LTipPlaceAtControl(c.control, kBubble, kScreen, ax, ay, place)) << c.name;
        EXPECT_EQ(c.place, place) << c.name;
        EXPECT_FLOAT_EQ(c.ax, ax) << c.name;
        EXPECT_FLOAT_EQ(c.ay, ay) << c.name;
    }
    EXPECT_FALSE(LTipPlaceAtControl({0, 0, 1000, 800}, kBubble, kScreen, ax, ay, place));
}

TEST(TooltipPlacement, PointKeepsAFittingPlaceElseFirstOfZeroToFive)
{
    EXPECT_EQ(6, LTipPlaceAtPoint(6, 500, 400, kBubble, kScreen));
    // Near the bottom-right corner: nothing below fits, nor above-right or centred: above-left.
    EXPECT_EQ(5, LTipPlaceAtPoint(6, 960, 5, kBubble, kScreen));
    // At the very bottom left: only above-right (3).
    EXPECT_EQ(3, LTipPlaceAtPoint(0, 0, 0, kBubble, kScreen));
    // A screen too small for any place: 0.
    EXPECT_EQ(0, LTipPlaceAtPoint(4, 5, 5, kBubble, LTipRect{0, 0, 20, 20}));
}

}  // namespace
