// The property sheet's layout against this platform's real tab view: a tab view placed where
// the layout says holds the page exactly at the sheet's margin, as wide as the page.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/support/CocoaTestSupport.h"
#import "cocoa/LCocoaTabViewImpl.h"
#import "cocoa/LTabViewMeasure.h"
#include "gui/LPropertySheetLayout.h"

namespace {

class TabViewMeasureTest : protected CocoaAppFirst, public ::testing::Test {
protected:
    void SetUp() override { CocoaTestEnsureApp(); }
};

LCocoaTabViewImpl* MakeTabs(NSRect frame)
{
    LCocoaTabViewImpl* tabs = [[[LCocoaTabViewImpl alloc] initWithRect:frame cid:5 llibWindow:nullptr] autorelease];
    [tabs addTab:"General"];
    [tabs addTab:"Transfer settings"];
    return tabs;
}

TEST_F(TabViewMeasureTest, MeasuredInsetsAreThePlatformConstants)
{
    @autoreleasepool {
        LTabViewMetrics m = LTabViewMetricsMeasure(MakeTabs(NSMakeRect(0, 0, 666, 360)));
        LTabViewMetrics want = LTabViewMetricsThisPlatform();
        EXPECT_EQ(want.insetLeft, m.insetLeft);
        EXPECT_EQ(want.insetRight, m.insetRight);
    }
}

TEST_F(TabViewMeasureTest, PageSitsAtTheMarginInsideTheComputedFrame)
{
    @autoreleasepool {
        LCocoaTabViewImpl* tabs = MakeTabs(NSMakeRect(0, 0, 100, 100));
        double labels[4] = {0};
        ASSERT_EQ(2, LTabViewLabelWidths(tabs, labels, 4));
        EXPECT_GT(labels[0], 10);
        EXPECT_GT(labels[1], labels[0]);
        const int pageW = 652, pageH = 296;
        LPropertySheetLayout l =
            LPropertySheetComputeLayout(LTabViewMetricsMeasure(tabs), 1.0, 8.0f, 17.0f, labels, 2, pageW, pageH);
        [tabs setFrame:NSMakeRect(l.tabX, l.tabY, l.tabWidth, l.tabHeight)];
        NSRect content = [tabs contentRect];
        EXPECT_EQ(16, (int)lround(l.tabX + content.origin.x));  // the window's side margin [2 cw]
        EXPECT_EQ(pageW, (int)lround(content.size.width));
        EXPECT_GE(content.size.height, pageH);
        EXPECT_LE(l.tabY + l.tabHeight, l.windowHeight);
    }
}

// The extent of the tab row: where the first tab begins and the last ends, found by hit
// testing along the top edge of a displayed tab view.
void TabRow(NSTabView* tabs, int& first, int& last)
{
    first = last = -1;
    int width = (int)[tabs frame].size.width;
    for (int x = 0; x < width; x++) {
        if (![tabs tabViewItemAtPoint:NSMakePoint(x, 1)]) continue;
        if (first < 0) first = x;
        last = x + 1;
    }
}

TEST_F(TabViewMeasureTest, LabelsWiderThanThePageAreNotCut)
{
    @autoreleasepool {
        NSWindow* window = [[NSWindow alloc] initWithContentRect:NSMakeRect(0, 0, 900, 400)
                                                       styleMask:NSTitledWindowMask
                                                         backing:NSBackingStoreBuffered
                                                           defer:NO];
        LCocoaTabViewImpl* tabs = MakeTabs(NSMakeRect(0, 0, 100, 100));
        [tabs addTab:"A third label that is quite long"];
        [tabs addTab:"And a fourth"];
        double labels[4] = {0};
        ASSERT_EQ(4, LTabViewLabelWidths(tabs, labels, 4));
        LPropertySheetLayout l =
            LPropertySheetComputeLayout(LTabViewMetricsMeasure(tabs), 1.0, 8.0f, 17.0f, labels, 4, 200, 100);
        ASSERT_GT(l.tabWidth, 200 + 3);  // the labels set the width
        [tabs setFrame:NSMakeRect(l.tabX, l.tabY, l.tabWidth, l.tabHeight)];
        [window setContentSize:NSMakeSize(l.windowWidth, l.windowHeight)];
        [[window contentView] addSubview:tabs];
        [window orderFront:nil];
        [window display];
        int first = 0, last = 0;
        TabRow(tabs, first, last);
        ASSERT_GT(first, 0);
        EXPECT_LE(last + first, l.tabWidth);  // room for the closing edge as for the opening one
        CocoaTestPump(0.3);
        EXPECT_TRUE(CocoaTestScreenshot("property-sheet-wide-tab-row"));
        [window close];
    }
}

TEST_F(TabViewMeasureTest, NothingToMeasure)
{
    EXPECT_EQ(0, LTabViewLabelWidths(nil, nullptr, 4));
    LTabViewMetrics m = LTabViewMetricsMeasure(nil);
    EXPECT_EQ(LTabViewMetricsThisPlatform().insetLeft, m.insetLeft);
}

}  // namespace
