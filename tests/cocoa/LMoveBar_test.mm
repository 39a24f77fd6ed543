// Under Xvfb: the move bar in a real window: clamping, proportional resizes, the resize
// cursors, the release rule, the grip, and a drag by the pointer (dark while captured).
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/LCocoaMouseCaptureImpl.h"
#import "cocoa/support/CocoaTestSupport.h"
#import "cocoa/support/CocoaTestWindows.h"
#include "gui/LBaseMoveBar.h"

namespace {

NSColor* ReadBack(NSView* view, double x, double y)
{
    [view display];
    [view lockFocus];
    NSBitmapImageRep* rep = [[NSBitmapImageRep alloc] initWithFocusedViewRect:[view bounds]];
    [view unlockFocus];
    NSColor* c = [[rep colorAtX:(NSInteger)x y:(NSInteger)y] colorUsingColorSpaceName:NSDeviceRGBColorSpace];
    [rep release];
    return c;
}

class MoveBarTest : protected CocoaAppFirst, public ::testing::Test {
protected:
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        // Without --sync: a synchronous move to where the pointer already is waits for ever.
        const char* away[] = {"xdotool", "mousemove", "2", "2", nullptr};
        ASSERT_TRUE(CocoaTestRun(away));
        ASSERT_TRUE(w.Create(400, 300));
        w.bInitialised = true;
        w.Show();
        bar.Init(w, 60, 0, 0);
        ASSERT_NE(nil, bar.view);
    }
    void TearDown() override
    {
        bar.DestroyPaintControl();
        if (w.IsWindowValid()) w.DestroyCommon();
        CocoaTestPump(0.03);
        [pool drain];
    }
    NSAutoreleasePool* pool = nil;
    RecordingWindow w;
    LHMoveBar bar;
};

TEST_F(MoveBarTest, PositionsAreClampedToTheFractionsOfTheExtent)
{
    bar.EvSize(1000);
    EXPECT_EQ(0, bar.ratio);  // not placed yet: no ratio
    struct {
        int asked, got;
    } rows[] = {{100, 150}, {900, 850}, {500, 500}, {150, 150}, {-5, 150}, {2147483647, 850}};
    for (auto& r : rows) {
        bar.SetControlPosition(r.asked);
        EXPECT_EQ(r.got, bar.GetControlPosition()) << r.asked;
    }
    // The view follows: at the position, the window's width, the thickness high.
    int x, y, wpx, hpx;
    ASSERT_TRUE(w.GetControlPixels(60, x, y, wpx, hpx));
    EXPECT_EQ(850, y);
    EXPECT_EQ(bar.GetThickness(), hpx);
    EXPECT_EQ(bar.view, [[w.GetContentView() subviews] lastObject]);
}

TEST_F(MoveBarTest, AResizeKeepsTheSplitProportional)
{
    bar.EvSize(800);
    bar.SetControlPosition(400);
    bar.EvLButtonUp(0, 0);  // a move ends: ratio 0.5
    EXPECT_DOUBLE_EQ(0.5, bar.ratio);
    bar.EvSize(1000);
    EXPECT_EQ(500, bar.GetControlPosition());
    bar.EvSize(0);  // ignored
    EXPECT_EQ(1000, bar.extent);
}

TEST_F(MoveBarTest, TheCursorSaysWhichWaysTheBarCanMove)
{
    bar.EvSize(1000);
    struct {
        int position;
        NSCursor* cursor;
    } rows[] = {{150, [NSCursor resizeDownCursor]}, {850, [NSCursor resizeUpCursor]}, {500, [NSCursor resizeUpDownCursor]}};
    for (auto& r : rows) {
        bar.SetControlPosition(r.position);
        bar.EvMouseMove(3, 3);
        EXPECT_EQ(r.cursor, [NSCursor currentCursor]) << r.position;
        EXPECT_TRUE(bar.bCursorShown);
    }
    // Released 20 pixels below a bar 8 thick: the arrow again.
    bar.EvLButtonUp(3, 20);
    EXPECT_EQ([NSCursor arrowCursor], [NSCursor currentCursor]);
    EXPECT_FALSE(bar.bCursorShown);
    // A bar that cannot move shows the arrow.
    bar.minFraction = bar.maxFraction = 0.5;
    bar.SetControlPosition(10);
    bar.EvMouseMove(3, 3);
    EXPECT_EQ([NSCursor arrowCursor], [NSCursor currentCursor]);
}

TEST_F(MoveBarTest, ABarOfLengthZeroDrawsItsGripAtTheMiddleOfTheWindowsWidth)
{
    bar.EvSize(280);
    bar.SetControlPosition(140);
    int ww, wh;
    w.GetWindowSize(ww, wh);
    int t = bar.GetThickness(), s = t / 2, o = (t - t / 2) / 2, m = (ww - t) / 2;
    NSColor* grip = ReadBack(bar.view, o + m + s / 2, o + s / 2);
    EXPECT_NEAR(128, [grip redComponent] * 255, 2);
    NSColor* beside = ReadBack(bar.view, o + m + s + 3, o + s / 2);
    EXPECT_GT([beside redComponent] * 255, 140);
}

TEST_F(MoveBarTest, DraggedByThePointerItPaintsDarkAndMovesClamped)
{
    [w.cocoaWindow makeKeyAndOrderFront:nil];
    bar.EvSize(280);
    bar.SetControlPosition(120);
    CocoaTestPump(0.3);
    int start = bar.GetControlPosition();
    int sx, sy;
    CocoaTestViewScreenPoint(bar.view, NSMakePoint(30, 4), sx, sy);
    ASSERT_TRUE(CocoaTestMouseMove(sx, sy));
    CocoaTestPump(0.2);
    ASSERT_TRUE(CocoaTestMouseDown());
    ASSERT_TRUE(CocoaTestPumpUntil([&] { return bar.mouseHandler.HoldsCapture(); }, 5));
    ASSERT_TRUE(CocoaTestMouseMove(sx, sy + 40));
    ASSERT_TRUE(CocoaTestPumpUntil([&] { return bar.GetControlPosition() > start + 20; }, 5));
    NSColor* dark = ReadBack(bar.view, 5, 2);
    EXPECT_NEAR(128, [dark redComponent] * 255, 2);
    EXPECT_TRUE(CocoaTestScreenshot("move-bar-dragged"));
    // Far below the bar: clamped at the maximum fraction.
    ASSERT_TRUE(CocoaTestMouseMove(sx, sy + 400));
    CocoaTestPump(0.3);
    int lo, hi;
    bar.GetBounds(lo, hi);
    EXPECT_EQ(hi, bar.GetControlPosition());
    ASSERT_TRUE(CocoaTestMouseUp());
    ASSERT_TRUE(CocoaTestPumpUntil([&] { return !bar.mouseHandler.HoldsCapture(); }, 5));
    EXPECT_GT(bar.ratio, 0);
    NSColor* grip = ReadBack(bar.view, 5, 2);  // not captured: the plain background
    EXPECT_GT([grip redComponent] * 255, 140);
    EXPECT_TRUE(CocoaTestScreenshot("move-bar-released"));
}

}  // namespace
