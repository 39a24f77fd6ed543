// Pure geometry of the window framework: the desktop pixel plane, placement clamping, control
// outlines, resize edges and UTF-8 cuts. No display needed.
#include <gtest/gtest.h>

#include <string.h>

#include "gui/LControlPlacement.h"
#include "gui/LResizable.h"
#include "gui/LScreenGeometry.h"
#include "gui/LWindowPlacement.h"

namespace {

// Checks coordinate rules on made-up screens and rectangles. Points have their origin at the
// bottom left with y going up, while pixels count y downwards from the top of the menu-bar screen,
// which comes first in the screen arrays. This helper builds those screens for the conversion and
// monitor tests. The placement, control and resize tests need no screens: they run tables of input
// and expected result through one function each.
LScreenInfo Screen(double x, double y, double w, double h, double scale, bool mirrors = false)
{
    LScreenInfo s;
    s.frame = LRectReal{x, y, w, h};
    s.visibleFrame = LRectReal{x, y, w, h - 22};  // a menu bar on top
    s.scale = scale;
    s.mirrors = mirrors;
    return s;
}

// Fields are compared one by one so that a failure names the wrong one. The reported line lies in
// this helper, so the loops add SCOPED_TRACE to tell which case failed.
void ExpectRect(const LRectReal& want, const LRectReal& got)
{
    EXPECT_DOUBLE_EQ(want.x, got.x);
    EXPECT_DOUBLE_EQ(want.y, got.y);
    EXPECT_DOUBLE_EQ(want.w, got.w);
    EXPECT_DOUBLE_EQ(want.h, got.h);
}

}  // namespace

TEST(LScreenGeometry, PointsToPixelsTable)
{
    struct Case {
        const char* name;
        LScreenInfo screens[2];
        int count;
        LRectReal points;
        LRectReal pixels;
    };
    // y is flipped against the menu-bar screen's height, then scaled: (900 - 20 - 50) x 2 = 1660.
    // On the right-hand screen x keeps the screen's origin and scales only the distance from it:
    // 1440 + 60 x 2 = 1560, and y is (900 - 100 - 10) x 2 = 1580. Below the menu-bar screen y
    // grows past 900: 900 + 500 - 50 = 1350.
    const Case cases[] = {
        {"single screen scale 2", {Screen(0, 0, 1440, 900, 2)}, 1, {10, 20, 100, 50}, {20, 1660, 200, 100}},
        {"right screen scale 2 of a scale-1 menu-bar screen",
         {Screen(0, 0, 1440, 900, 1), Screen(1440, 0, 1920, 1080, 2)},
         2,
         {1500, 100, 10, 10},
         {1560, 1580, 20, 20}},
        {"screen exactly below the menu-bar screen",
         {Screen(0, 0, 1440, 900, 1), Screen(0, -768, 1024, 768, 1)},
         2,
         {10, -500, 100, 50},
         {10, 1350, 100, 50}},
        {"screen left of the menu-bar screen",
         {Screen(0, 0, 1440, 900, 1), Screen(-1024, 0, 1024, 768, 1)},
         2,
         {-1000, 100, 100, 50},
         {-1000, 750, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRect(c.pixels, LScreenPointsToPixels(c.screens, c.count, c.points, -1));
    }
}

TEST(LScreenGeometry, PixelsToPointsRoundTripsOnEveryScreenClass)
{
    LScreenInfo screens[] = {Screen(0, 0, 1440, 900, 1), Screen(1440, 0, 1920, 1080, 2), Screen(0, -768, 1024, 768, 1)};
    const LRectReal rects[] = {{100, 100, 300, 200}, {1500, 100, 200, 100}, {10, -500, 100, 50}};
    const int expectScreen[] = {0, 1, 2};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        LRectReal px = LScreenPointsToPixels(screens, 3, rects[i], -1);
        // No screen has this index, so an output that was not written cannot pass for a result.
        int screen = -9;
        ExpectRect(rects[i], LScreenPixelsToPoints(screens, 3, px, &screen));
        EXPECT_EQ(expectScreen[i], screen);
    }
}

TEST(LScreenGeometry, StraddlingRectanglePicksLargerOverlapTiesKeepEarlier)
{
    LScreenInfo screens[] = {Screen(0, 0, 1000, 800, 1), Screen(1000, 0, 1000, 800, 1)};
    int screen = -9;
    // 100 px on the first screen, 300 on the second.
    LScreenPixelsToPoints(screens, 2, LRectReal{900, 100, 400, 100}, &screen);
    EXPECT_EQ(1, screen);
    // 200 and 200: the earlier screen wins.
    LScreenPixelsToPoints(screens, 2, LRectReal{800, 100, 400, 100}, &screen);
    EXPECT_EQ(0, screen);
    // On no screen at all: the menu-bar rule.
    LRectReal r = LScreenPixelsToPoints(screens, 2, LRectReal{5000, 5000, 10, 10}, &screen);
    EXPECT_EQ(0, screen);
    // A rectangle off all screens is still converted, by the first screen's height and scale, and
    // is not moved into view: y becomes 800 - 5010 = -4210.
    ExpectRect(LRectReal{5000, 800 - 5010, 10, 10}, r);
}

TEST(LScreenGeometry, NoScreensGiveZeros)
{
    int screen = 5;
    ExpectRect(LRectReal{}, LScreenPointsToPixels(nullptr, 0, LRectReal{1, 2, 3, 4}, -1));
    ExpectRect(LRectReal{}, LScreenPixelsToPoints(nullptr, 0, LRectReal{1, 2, 3, 4}, &screen));
    // The index is overwritten with -1 as well, so a caller cannot go on using an old one.
    EXPECT_EQ(-1, screen);
    EXPECT_EQ(LRectangle{}, LScreenMonitorRect(nullptr, 0, 0));
}

TEST(LScreenGeometry, MonitorRectUnionLeavesOutMirrors)
{
    LScreenInfo one[] = {Screen(0, 0, 1440, 900, 1)};
    // The extra parentheses are needed: without them the macro would take the commas inside the
    // braces as argument separators.
    EXPECT_EQ((LRectangle{0, 0, 1440, 900}), LScreenMonitorRect(one, 1, 0));
    LScreenInfo two[] = {Screen(0, 0, 1440, 900, 1), Screen(1440, 0, 1920, 1080, 1)};
    // Index 0 asks for the union of the screens. The second is 180 taller and shares the bottom
    // edge, so its top is 900 - 1080 = -180; the right edge is 1440 + 1920 = 3360.
    EXPECT_EQ((LRectangle{0, -180, 3360, 900}), LScreenMonitorRect(two, 2, 0));
    // Single screens count from 1, so 2 is the second screen and 3 is already out of range.
    EXPECT_EQ((LRectangle{1440, -180, 3360, 900}), LScreenMonitorRect(two, 2, 2));
    LScreenInfo mirrored[] = {Screen(0, 0, 1440, 900, 1), Screen(1440, 0, 1920, 1080, 1, true)};
    EXPECT_EQ((LRectangle{0, 0, 1440, 900}), LScreenMonitorRect(mirrored, 2, 0));
    EXPECT_EQ(LRectangle{}, LScreenMonitorRect(two, 2, 3));
    EXPECT_EQ(LRectangle{}, LScreenMonitorRect(two, 2, -1));
}

TEST(LScreenGeometry, ClampToScreen)
{
    LRectReal screen{0, 0, 1000, 800};
    // Too large a rectangle is first cut to the screen's size, which leaves 0, 0 as its only
    // position.
    ExpectRect(LRectReal{0, 0, 1000, 800}, LRectClampToScreen(LRectReal{-50, -50, 2000, 900}, screen));
    // One that fits keeps its size and is only moved: x = 1000 - 300 = 700, y = 800 - 300 = 500.
    ExpectRect(LRectReal{700, 500, 300, 300}, LRectClampToScreen(LRectReal{900, 700, 300, 300}, screen));
    ExpectRect(LRectReal{0, 10, 300, 300}, LRectClampToScreen(LRectReal{-10, 10, 300, 300}, screen));
}

TEST(LWindowPlacement, RestoreClamping)
{
    // LRectangle holds edges, not a size: the height is 1024 - 22 = 1002.
    const LRectangle area{0, 22, 1280, 1024};  // 1280 x 1002
    struct Case {
        const char* name;
        LPlacementStored stored;
        int minW, minH;
        bool defaultMax;
        LPlacementResult want;
    };
    // Size is settled before position. A small size is raised to the minimum, but the work area
    // has the last word: a minimum of 4000 x 3000 ends as 1280 x 1002. A window beyond the bottom
    // right moves back to 1280 - 640 = 640 and 1024 - 480 = 544. A stored Maximized value beats
    // the default, which counts only when the value is empty.
    const Case cases[] = {
        {"inside: as stored", {100, 120, 640, 480, "0"}, 200, 100, false, {false, 100, 120, 640, 480}},
        {"wider than the work area", {100, 120, 5000, 480, "0"}, 200, 100, false, {false, 0, 120, 1280, 480}},
        {"left of the work area", {-300, 120, 640, 480, ""}, 200, 100, false, {false, 0, 120, 640, 480}},
        {"above the work area", {10, 0, 640, 480, ""}, 200, 100, false, {false, 10, 22, 640, 480}},
        {"below minimum size", {10, 30, 50, 40, ""}, 200, 100, false, {false, 10, 30, 200, 100}},
        {"minimum larger than the area", {10, 30, 50, 40, ""}, 4000, 3000, false, {false, 0, 22, 1280, 1002}},
        {"off to the bottom right", {5000, 5000, 640, 480, ""}, 200, 100, false, {false, 640, 544, 640, 480}},
        {"Maximized 0 beats the default", {10, 30, 640, 480, "0"}, 200, 100, true, {false, 10, 30, 640, 480}},
        {"empty Maximized takes the default", {10, 30, 640, 480, ""}, 200, 100, true, {true, 10, 30, 640, 480}},
        {"Maximized 1", {10, 30, 640, 480, "1"}, 200, 100, false, {true, 10, 30, 640, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LPlacementResult r = LPlacementCompute(area, c.stored, c.minW, c.minH, c.defaultMax);
        EXPECT_EQ(c.want.maximized, r.maximized);
        // For a maximized result only the flag is compared, so the table's position and size say
        // nothing there.
        if (r.maximized) continue;
        EXPECT_EQ(c.want.x, r.x);
        EXPECT_EQ(c.want.y, r.y);
        EXPECT_EQ(c.want.width, r.width);
        EXPECT_EQ(c.want.height, r.height);
    }
}

TEST(LControlPlacement, OutlineCorrections)
{
    struct Case {
        LControlPlacementKind kind;
        double scale;
        LControlRect in, want;
    };
    // Corrections are in points and grow with the scale. A push button gains 6 points left and
    // right, 1 above and 3 in height: at scale 2, x is 100 - 12 = 88, the width 80 + 24 = 104 and
    // the height 20 + 6 = 26. A scroll bar moves across its shorter side, in y when lying and in x
    // when standing.
    const Case cases[] = {
        {kLControlPushButton, 2, {100, 100, 80, 20}, {88, 98, 104, 26}},
        {kLControlPushButton, 1, {100, 100, 80, 20}, {94, 99, 92, 23}},
        {kLControlCoolOrCheckButton, 1, {10, 10, 80, 20}, {8, 8, 84, 24}},
        {kLControlComboBox, 2, {0, 0, 100, 20}, {0, 0, 106, 26}},
        {kLControlPullDownList, 1, {10, 0, 100, 20}, {7, 0, 106, 23}},
        {kLControlTabView, 1, {10, 10, 100, 100}, {3, 4, 114, 116}},
        {kLControlGroupBox, 1, {10, 10, 100, 100}, {7, 10, 106, 100}},
        {kLControlVolumeSlider, 1, {10, 10, 100, 20}, {10, 19, 100, 20}},
        {kLControlScrollBar, 1, {0, 0, 200, 25}, {0, -5, 200, 25}},
        {kLControlScrollBar, 1, {0, 0, 25, 200}, {-5, 0, 25, 200}},
        {kLControlPlain, 2, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        LControlRect r = LControlPlacementAdjust(c.kind, c.in, c.scale, 17.0, 15.0);
        EXPECT_EQ(c.want.x, r.x);
        EXPECT_EQ(c.want.y, r.y);
        EXPECT_EQ(c.want.w, r.w);
        EXPECT_EQ(c.want.h, r.h);
    }
}

TEST(LResizable, EdgeCodes)
{
    const LRectReal prev{100, 100, 400, 300};
    struct Case {
        LRectReal now;
        int code;
    };
    // As y goes up, a kept origin with more height means the top edge moved, while the bottom edge
    // lowers y as well. Likewise the left edge changes x and width together: 50 + 450 still ends
    // at 500. Corners combine the two, and an unchanged frame gives 0.
    const Case cases[] = {
        {{100, 100, 400, 350}, 3},  // top edge up (origin kept)
        {{100, 50, 400, 350}, 6},   // bottom edge down
        {{100, 100, 450, 300}, 2},  // right edge
        {{50, 100, 450, 300}, 1},   // left edge
        {{50, 50, 450, 350}, 7},    // bottom-left
        {{100, 50, 450, 350}, 8},   // bottom-right
        {{50, 100, 450, 350}, 4},   // top-left
        {{100, 100, 450, 350}, 5},  // top-right
        {{100, 100, 400, 300}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.code, LResizeEdgeCode(prev, c.now));
    }
}
