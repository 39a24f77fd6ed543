// The mouse capture: with a real pointer (xdotool), events outside the capturing view still
// reach it through the local event monitor; releasing ends that.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/support/CocoaTestSupport.h"
#import "cocoa/support/CocoaTestWindows.h"
#import "cocoa/LCocoaMouseCaptureImpl.h"
#import "cocoa/LCocoaViewBase.h"

namespace {

class MouseCaptureTest : protected CocoaAppFirst, public ::testing::Test {
protected:
    void SetUp() override
    {
        CocoaTestEnsureApp();
        ASSERT_TRUE(w.Create(400, 300));
        w.Show();
        view = [[LCocoaViewBase alloc] initWithRect:NSMakeRect(20, 20, 80, 60) llibWindow:&w];
        [w.GetContentView() addSubview:view];
        handler.pWindow = &w;
        handler.view = view;
        [view setMouseHandler:&handler];
        CocoaTestPump(0.2);
    }
    void TearDown() override
    {
        [[LCocoaMouseCaptureImpl sharedMouseCapture] releaseCapture];
        handler.MouseHandlerDestroy();  // also tells the view to forget it
        [view removeFromSuperview];
        [view release];
        if (w.IsWindowValid()) w.DestroyCommon();
    }
    // A point of the content view far from the capturing view, in X screen coordinates.
    void OutsidePoint(double vx, double vy, int& x, int& y)
    {
        CocoaTestViewScreenPoint(w.GetContentView(), NSMakePoint(vx, vy), x, y);
    }
    RecordingWindow w;
    RecordingMouseHandler handler;
    LCocoaViewBase* view = nil;
};

TEST_F(MouseCaptureTest, DragOutsideTheViewReachesTheCapturingHandler)
{
    LCocoaMouseCaptureImpl* capture = [LCocoaMouseCaptureImpl sharedMouseCapture];
    EXPECT_EQ(nullptr, [capture setCapture:&handler cocoaView:view]);
    EXPECT_EQ(&handler, [capture getCapture]);
    int x0, y0, x1, y1;
    OutsidePoint(300, 200, x0, y0);
    OutsidePoint(340, 240, x1, y1);
    ASSERT_TRUE(CocoaTestMouseMove(x0, y0));
    ASSERT_TRUE(CocoaTestMouseDown());
    ASSERT_TRUE(CocoaTestMouseMove(x1, y1));
    ASSERT_TRUE(CocoaTestMouseUp());
    EXPECT_TRUE(CocoaTestPumpUntil([&] { return handler.ups > 0; }, 3));
    EXPECT_EQ(1, handler.downs);
    EXPECT_GE(handler.moves, 1);
    EXPECT_EQ(1, handler.ups);
    // Positions are relative to the capturing view (pixels), so outside it they exceed its size.
    EXPECT_GT(handler.lastX, 80);
    EXPECT_GT(handler.lastY, 60);

    // Released: a click outside the view no longer reaches it.
    [capture releaseCapture];
    EXPECT_EQ(nullptr, [capture getCapture]);
    int downs = handler.downs;
    ASSERT_TRUE(CocoaTestMouseDown());
    ASSERT_TRUE(CocoaTestMouseUp());
    CocoaTestPump(0.3);
    EXPECT_EQ(downs, handler.downs);
}

TEST_F(MouseCaptureTest, ReplacingAndLosingKeyReleaseTheCapture)
{
    LCocoaMouseCaptureImpl* capture = [LCocoaMouseCaptureImpl sharedMouseCapture];
    RecordingMouseHandler other;
    [capture setCapture:&handler cocoaView:view];
    EXPECT_EQ(&handler, [capture setCapture:&other cocoaView:view]);
    EXPECT_EQ(&other, [capture getCapture]);
    // The window stops being key: the controller releases the capture.
    [w.windowManager windowDidResignKey:[NSNotification notificationWithName:NSWindowDidResignKeyNotification
                                                                      object:w.cocoaWindow]];
    EXPECT_EQ(nullptr, [capture getCapture]);
}

TEST_F(MouseCaptureTest, ClickInsideReachesHandlerWithoutCapture)
{
    int x, y;
    CocoaTestViewScreenPoint(view, NSMakePoint(40, 30), x, y);
    ASSERT_TRUE(CocoaTestMouseMove(x, y));
    EXPECT_TRUE(CocoaTestPumpUntil([&] { return handler.ins > 0; }, 2));
    ASSERT_TRUE(CocoaTestMouseDown());
    ASSERT_TRUE(CocoaTestMouseUp());
    EXPECT_TRUE(CocoaTestPumpUntil([&] { return handler.ups > 0; }, 3));
    EXPECT_EQ(1, handler.downs);
    EXPECT_EQ(40, handler.lastX);
    EXPECT_EQ(30, handler.lastY);
}

TEST_F(MouseCaptureTest, DragReleasedOutsideEndsWithUpThenOut)
{
    int x0, y0, x1, y1;
    CocoaTestViewScreenPoint(view, NSMakePoint(40, 30), x0, y0);
    OutsidePoint(300, 220, x1, y1);
    ASSERT_TRUE(CocoaTestMouseMove(x0, y0));
    ASSERT_TRUE(CocoaTestPumpUntil([&] { return handler.ins > 0; }, 2));
    ASSERT_TRUE(CocoaTestMouseDown());
    ASSERT_TRUE(CocoaTestPumpUntil([&] { return handler.downs > 0; }, 2));
    ASSERT_TRUE(CocoaTestMouseMove(x0 + 10, y0 + 5));
    ASSERT_TRUE(CocoaTestMouseMove(x1, y1));
    CocoaTestPump(0.2);
    EXPECT_EQ(0, handler.outs);  // leaving while dragging is not yet a mouse-out
    ASSERT_TRUE(CocoaTestMouseUp());
    ASSERT_TRUE(CocoaTestPumpUntil([&] { return handler.outs > 0; }, 3));
    ASSERT_GE(handler.trace.size(), 2u);
    EXPECT_EQ('u', handler.trace[handler.trace.size() - 2]);
    EXPECT_EQ('o', handler.trace.back());
    EXPECT_EQ(nil, [LCocoaViewBase draggedView]);
}

TEST_F(MouseCaptureTest, HandlerInstalledUnderThePointerStartsInside)
{
    int x, y;
    CocoaTestViewScreenPoint(view, NSMakePoint(30, 30), x, y);
    ASSERT_TRUE(CocoaTestMouseMove(x, y));
    CocoaTestPump(0.2);
    [view setMouseHandler:NULL];
    RecordingMouseHandler fresh;
    fresh.view = view;
    [view setMouseHandler:&fresh];
    EXPECT_EQ(1, fresh.ins);  // at once, without an event
    [view setMouseHandler:NULL];
}

}  // namespace
