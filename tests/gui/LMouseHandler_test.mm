// Mouse handlers: button mapping, wheel deltas, positions, click regions.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaTooltipImpl.h"
#import "cocoa/LCocoaViewBase.h"
#include "gui/LMouseHandler.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"

namespace {

class TraceHandler : public LMouseHandler {
public:
    using LMouseHandler::EvMouseWheel;
    void EvLButtonDown(int x, int y) override { Note("L", x, y); }
    void EvDoubleClick(int x, int y) override { Note("D", x, y); }
    void EvLButtonUp(int x, int y) override { Note("l", x, y); }
    void EvRButtonDown(int x, int y) override { Note("R", x, y); }
    void EvRButtonUp(int x, int y) override { Note("r", x, y); }
    void EvMouseMove(int x, int y) override { Note("M", x, y); }
    void EvMouseWheel(int x, int y, int d) override { Note(("W" + std::to_string(d)).c_str(), x, y); }
    void EvMouseHWheel(int x, int y, int d) override { Note(("H" + std::to_string(d)).c_str(), x, y); }
    void Note(const char* what, int x, int y)
    {
        trace += what;
        lastX = x;
        lastY = y;
    }
    std::string trace;
    int lastX = -1, lastY = -1;
};

class MouseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        ASSERT_TRUE(w.Create(320, 200));
        w.InitCommon(kLCocoaDialogCenterScreen, true);
        ASSERT_TRUE(GuiPumpUntil([&] { return w.IsWindowVisible(); }, 3000));
    }
    void TearDown() override
    {
        if (w.contentView) w.DestroyCommon();
        GuiPumpEvents(20);
        [pool drain];
    }
    // An event at a point of the content view (flipped: from its top left), in points.
    NSEvent* Mouse(NSEventType type, double vx, double vy, NSUInteger modifiers = 0, NSInteger clicks = 1,
                   double dx = 0, double dy = 0)
    {
        NSView* v = w.GetContentView();
        NSPoint p = [v convertPoint:NSMakePoint(vx, vy) toView:nil];
        return [NSEvent mouseEventWithType:type
                                  location:p
                             modifierFlags:modifiers
                                 timestamp:0
                              windowNumber:[w.cocoaWindow windowNumber]
                                   context:nil
                               eventNumber:0
                                clickCount:clicks
                                  pressure:1.0
                              buttonNumber:0
                                    deltaX:dx
                                    deltaY:dy
                                    deltaZ:0];
    }
    NSAutoreleasePool* pool = nil;
    GuiTestWindow w;
};

TEST(MouseWheelTest, DeltasRoundAwayFromZeroLinesTimesEight)
{
    struct Case {
        double d;
        bool precise;
        int delta;
    } cases[] = {{0.3, false, 8}, {-0.3, false, -8}, {0.3, true, 1}, {-0.3, true, -1}, {1.0, false, 8}, {2.5, false, 24}, {0, false, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.delta, LMouseWheelDelta(c.d, c.precise)) << c.d;
    EXPECT_EQ(0, LMouseWheelDeltaNearest(0.3, false));
    EXPECT_EQ(8, LMouseWheelDeltaNearest(0.7, false));
}

TEST_F(MouseTest, ButtonsClicksAndWheelFromEvents)
{
    TraceHandler h;
    h.MouseHandlerInit(w);
    ASSERT_EQ(w.GetContentView(), h.view);
    EXPECT_EQ(&h, [(LCocoaViewBase*)w.GetContentView() mouseHandler]);
    h.EvMouseDown(Mouse(NSLeftMouseDown, 10, 20));
    EXPECT_EQ(10, h.lastX);
    EXPECT_EQ(20, h.lastY);
    h.EvMouseDown(Mouse(NSLeftMouseDown, 10, 20, NSControlKeyMask));  // Control-click: right button
    h.EvMouseUp(Mouse(NSLeftMouseUp, 10, 20, NSControlKeyMask));
    h.EvMouseDown(Mouse(NSLeftMouseDown, 10, 20, 0, 2));
    h.EvMouseDown(Mouse(NSLeftMouseDown, 10, 20, 0, 3));  // a third click is a plain down
    h.EvMouseUp(Mouse(NSLeftMouseUp, 10, 20));
    h.EvRightMouseDown(Mouse(NSRightMouseDown, 10, 20));
    h.EvRightMouseUp(Mouse(NSRightMouseUp, 10, 20));
    h.EvMouseMoved(Mouse(NSMouseMoved, 30, 40));
    h.EvMouseWheel(Mouse(NSScrollWheel, 30, 40, 0, 0, 0, 0.3));
    h.EvMouseWheel(Mouse(NSScrollWheel, 30, 40, 0, 0, 0, -0.3));
    h.EvMouseWheel(Mouse(NSScrollWheel, 30, 40, 0, 0, 1.0, 0));  // horizontal only without vertical
    EXPECT_EQ("LRrDLlRrMW8W-8H8", h.trace);
    h.MouseHandlerDestroy();
    EXPECT_EQ(nullptr, h.view);
    EXPECT_EQ(nullptr, [(LCocoaViewBase*)w.GetContentView() mouseHandler]);
    h.EvMouseDown(Mouse(NSLeftMouseDown, 10, 20));  // detached: dropped
    EXPECT_EQ("LRrDLlRrMW8W-8H8", h.trace);
}

TEST_F(MouseTest, DirectHandlingUsesAMonitor)
{
    [LAssociatedData setData:1 forObject:w.GetContentView() withKey:&kHandleMouseEventsDirectly];
    TraceHandler h;
    h.MouseHandlerInit(w);
    EXPECT_NE(nil, h.eventMonitor);
    EXPECT_EQ(nullptr, [(LCocoaViewBase*)w.GetContentView() mouseHandler]);
    [w.cocoaWindow makeKeyAndOrderFront:nil];
    GuiPumpUntil([&] { return [w.cocoaWindow isKeyWindow]; }, 2000);
    [NSApp sendEvent:Mouse(NSRightMouseDown, 10, 20)];
    EXPECT_EQ("R", h.trace);
    h.MouseHandlerDestroy();
    EXPECT_EQ(nil, h.eventMonitor);
    [NSApp sendEvent:Mouse(NSRightMouseDown, 10, 20)];
    EXPECT_EQ("R", h.trace);
}

TEST_F(MouseTest, ClickRegionsNewestFirst)
{
    LMouseClickRegions regions;
    regions.RegionsInit(w);
    GuiPumpEvents(30);
    w.commands.clear();
    regions.AddMouseClickRegion(1, 0, 0, 100, 100, 601, 0);
    regions.AddMouseClickRegion(2, 50, 50, 100, 100, 602, 612);  // overlaps, added last
    ASSERT_NE(nullptr, regions.RegionAt(60, 60));
    EXPECT_EQ(2, regions.RegionAt(60, 60)->controlId);
    EXPECT_EQ(1, regions.RegionAt(10, 10)->controlId);
    EXPECT_EQ(nullptr, regions.RegionAt(150, 150));  // right and bottom edges are outside
    regions.EvLButtonDown(60, 60);
    regions.EvLButtonDown(10, 10);
    regions.EvLButtonDown(200, 10);
    regions.EvMouseMove(70, 70);  // hover: the hover command once
    regions.EvMouseMove(71, 71);
    EXPECT_TRUE(regions.bHandCursor);
    EXPECT_EQ(2, regions.iHoverId);
    regions.EvMouseMove(300, 180);
    EXPECT_FALSE(regions.bHandCursor);
    EXPECT_EQ(0, regions.iHoverId);
    ASSERT_TRUE(GuiPumpUntil([&] { return w.commands.size() >= 3; }, 2000));
    GuiPumpEvents(50);
    std::vector<int> ids;
    for (auto& c : w.commands)
        ids.push_back(c.id);
    EXPECT_EQ(std::vector<int>({602, 601, 612}), ids);
}

TEST_F(MouseTest, ClickRegionsHideTheirTipWhenThePointerLeavesTheHoveredRegion)
{
    LMouseClickRegions regions;
    regions.RegionsInit(w);
    regions.AddMouseClickRegion(3, 0, 0, 100, 100, 603, 0);
    regions.EvMouseMove(20, 20);
    ASSERT_EQ(3, regions.iHoverId);
    w.TrackableTipShowDialog(regions.trackableTip, 3, "Open", 20, 20, nullptr);
    LCocoaTooltipImpl* tip = regions.trackableTip.tipView;
    ASSERT_TRUE(tip != nil);
    ASSERT_TRUE([tip isVisible]);
    [tip retain];
    regions.EvMouseMove(50, 50);  // still inside: the tip stays
    EXPECT_TRUE([tip isVisible]);
    regions.EvMouseMove(150, 150);
    EXPECT_FALSE([tip isVisible]);
    LMouseClickRegionsReleaseTip(regions);
    EXPECT_EQ(nil, regions.trackableTip.tipView);
    [tip release];
}

}  // namespace
