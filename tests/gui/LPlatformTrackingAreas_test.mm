// Under Xvfb: tracking areas over GNUstep's tracking rectangles, driven by the real pointer.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include "support/GuiEventPump.h"
#include "support/GuiTestSupport.h"
#import "LPlatformApplication.h"
#import "LPlatformTrackingAreas.h"

// Records what the tracking layer sends it.
@interface TAOwnerView : NSView {
@public
    int entered, exited, cursorUpdates, updates;
    NSTrackingArea* lastEventArea;
}
@end
@implementation TAOwnerView
- (void)mouseEntered:(NSEvent*)e
{
    entered++;
    lastEventArea = [e lpTrackingArea];
}
- (void)mouseExited:(NSEvent*)e
{
    exited++;
}
- (void)cursorUpdate:(NSEvent*)e
{
    cursorUpdates++;
}
- (void)updateTrackingAreas
{
    updates++;
    [super updateTrackingAreas];
}
@end

namespace {

bool MovePointer(int x, int y)
{
    char xs[16], ys[16];
    snprintf(xs, sizeof xs, "%d", x);
    snprintf(ys, sizeof ys, "%d", y);
    const char* argv[] = {"xdotool", "mousemove", xs, ys, nullptr};
    return GuiWaitProcessPumping(GuiSpawn(argv)) == 0;
}

class PlatformTrackingAreasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        @autoreleasepool {
            [LPlatformApplication sharedApplication];
            [NSApp finishLaunching];
        }
    }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        window = [[NSWindow alloc] initWithContentRect:NSMakeRect(100, 300, 400, 300)
                                             styleMask:NSTitledWindowMask
                                               backing:NSBackingStoreBuffered
                                                 defer:NO];
        [window setReleasedWhenClosed:NO];
        view = [[TAOwnerView alloc] initWithFrame:NSMakeRect(100, 100, 150, 100)];
        [[window contentView] addSubview:view];
        [window makeKeyAndOrderFront:nil];
        GuiPumpEvents(400);
    }
    void TearDown() override
    {
        [view removeFromSuperview];
        [view release];
        [window orderOut:nil];
        [window release];
        GuiPumpEvents(50);
        [pool drain];
    }
    // A point well outside the view, and its centre, in X screen coordinates.
    NSPoint Outside()
    {
        NSPoint c = GuiScreenCentre([window contentView]);
        return NSMakePoint(c.x - 180, c.y - 130);
    }
    NSAutoreleasePool* pool = nil;
    NSWindow* window = nil;
    TAOwnerView* view = nil;
};

TEST_F(PlatformTrackingAreasTest, EnteredExitedAndCursorUpdateReachTheOwner)
{
    NSPoint out = Outside();
    ASSERT_TRUE(MovePointer((int)out.x, (int)out.y));
    GuiPumpEvents(200);
    NSTrackingArea* area = [[NSTrackingArea alloc]
        initWithRect:NSZeroRect
             options:NSTrackingMouseEnteredAndExited | NSTrackingCursorUpdate | NSTrackingInVisibleRect |
                     NSTrackingActiveInActiveApp
               owner:view
            userInfo:nil];
    [view addTrackingArea:area];
    [view addTrackingArea:area];  // once only
    ASSERT_EQ(1u, [[view trackingAreas] count]);

    NSPoint in = GuiScreenCentre(view);
    ASSERT_TRUE(MovePointer((int)in.x, (int)in.y));
    GuiPumpUntil([&] { return view->entered > 0; }, 3000);
    EXPECT_EQ(1, view->entered);
    EXPECT_EQ(1, view->cursorUpdates);
    EXPECT_EQ(area, view->lastEventArea);

    ASSERT_TRUE(MovePointer((int)out.x, (int)out.y));
    GuiPumpUntil([&] { return view->exited > 0; }, 3000);
    EXPECT_EQ(1, view->exited);

    [view removeTrackingArea:area];
    EXPECT_EQ(0u, [[view trackingAreas] count]);
    ASSERT_TRUE(MovePointer((int)in.x, (int)in.y));
    GuiPumpEvents(400);
    EXPECT_EQ(1, view->entered) << "a removed area sends nothing";
    [area release];
}

TEST_F(PlatformTrackingAreasTest, UpdateAfterMoveTracksTheNewPlace)
{
    NSPoint out = Outside();
    ASSERT_TRUE(MovePointer((int)out.x, (int)out.y));
    GuiPumpEvents(200);
    NSTrackingArea* area = [[NSTrackingArea alloc] initWithRect:NSZeroRect
                                                        options:NSTrackingMouseEnteredAndExited | NSTrackingInVisibleRect
                                                          owner:view
                                                       userInfo:nil];
    [view addTrackingArea:area];
    [view setFrame:NSMakeRect(20, 20, 60, 40)];
    LPlatformUpdateTrackingAreasInTree([window contentView]);
    EXPECT_EQ(1, view->updates);

    NSPoint in = GuiScreenCentre(view);
    ASSERT_TRUE(MovePointer((int)in.x, (int)in.y));
    GuiPumpUntil([&] { return view->entered > 0; }, 3000);
    EXPECT_EQ(1, view->entered);
    EXPECT_EQ(0, view->cursorUpdates) << "no cursor-update option";
    EXPECT_TRUE(TakeScreenshot("platform-tracking-window"));
    [view removeTrackingArea:area];
    [area release];
}

}  // namespace
