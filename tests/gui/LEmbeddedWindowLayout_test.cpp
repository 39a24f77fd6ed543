// The size arithmetic of an embedded window's layout, without a display.
#include <gtest/gtest.h>

#include "gui/LEmbeddedWindowLayout.h"

// Checks two calculations with plain numbers: LEmbeddedLayoutFitFor decides which size is
// available and whether a second layout is needed, and LEmbeddedScrollerAdjust corrects one
// dimension when a scroller appears or goes. In the rows of this first table the content size is
// the larger of needed and available in each direction, and a relayout is expected just where a
// scroller takes space from the visible area.
TEST(LEmbeddedWindowLayout, FitOfTheTableAgainstTheVisibleArea)
{
    const int sw = 15;
    struct Case {
        const char* name;
        int cw, ch, w, h, mw, mh;
        int needW, needH, availW, availH;
        bool relayout;
        int contentW, contentH;
    } cases[] = {
        {"fits: content is the visible area", 300, 200, 300, 200, 120, 80, 120, 80, 300, 200, false, 300, 200},
        {"taller: room for a vertical scroller", 300, 200, 300, 200, 120, 900, 120, 900, 285, 200, true, 285, 900},
        {"wider: room for a horizontal scroller", 300, 200, 300, 200, 700, 80, 700, 80, 300, 185, true, 700, 185},
        {"both", 300, 200, 300, 200, 700, 900, 700, 900, 285, 185, true, 700, 900},
        // Laid out already in the width left beside a scroller: what lies outside counts.
        {"laid out narrower", 300, 200, 285, 200, 120, 900, 135, 900, 285, 200, true, 285, 900},
        {"exactly the visible height", 300, 200, 300, 200, 100, 200, 100, 200, 300, 200, false, 300, 200},
    };
    for (const Case& c : cases) {
        // In the row "taller", 900 does not fit in 200, so the width gives up 15 and becomes 285.
        // In "laid out narrower", the 300 - 285 = 15 outside the layout is added to 120, which
        // makes 135. A height of exactly 200 still fits and needs no scroller.
        LEmbeddedLayoutFit f = LEmbeddedLayoutFitFor(c.cw, c.ch, c.w, c.h, c.mw, c.mh, sw);
        EXPECT_EQ(c.needW, f.neededWidth) << c.name;
        EXPECT_EQ(c.needH, f.neededHeight) << c.name;
        EXPECT_EQ(c.availW, f.availableWidth) << c.name;
        EXPECT_EQ(c.availH, f.availableHeight) << c.name;
        EXPECT_EQ(c.relayout, f.relayout) << c.name;
        EXPECT_EQ(c.contentW, f.contentWidth) << c.name;
        EXPECT_EQ(c.contentH, f.contentHeight) << c.name;
    }
}

TEST(LEmbeddedWindowLayout, ScrollersThatChangeDuringLayout)
{
    struct Case {
        bool wanted, before, now;
        int size;
        bool changed;
        int after;
    } cases[] = {
        {true, false, true, 300, true, 285},    // appeared: the width shrinks
        {true, true, false, 285, true, 300},    // hidden: the width comes back
        {true, true, true, 285, false, 285},    // unchanged
        {false, false, true, 300, false, 300},  // not wanted: never counted
    };
    for (const Case& c : cases) {
        // The function changes the size through its argument, so each row works on a copy and
        // keeps its starting value.
        int size = c.size;
        EXPECT_EQ(c.changed, LEmbeddedScrollerAdjust(c.wanted, c.before, c.now, 15, size));
        EXPECT_EQ(c.after, size);
    }
}
