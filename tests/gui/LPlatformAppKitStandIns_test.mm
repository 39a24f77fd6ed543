// Under Xvfb: the stand-ins for backing conversions, intrinsic size, occlusion and full screen.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include "support/GuiEventPump.h"
#import "LPlatformAppKitStandIns.h"
#import "LPlatformApplication.h"

@interface SIFullScreenDelegate : NSObject {
@public
    NSMutableArray* log;
}
@end
@implementation SIFullScreenDelegate
- (void)windowWillEnterFullScreen:(NSNotification*)n
{
    [log addObject:[n name]];
}
- (void)windowDidEnterFullScreen:(NSNotification*)n
{
    [log addObject:[n name]];
}
- (void)windowWillExitFullScreen:(NSNotification*)n
{
    [log addObject:[n name]];
}
- (void)windowDidExitFullScreen:(NSNotification*)n
{
    [log addObject:[n name]];
}
@end

namespace {

class PlatformStandInsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        @autoreleasepool {
            [LPlatformApplication sharedApplication];
            [NSApp finishLaunching];
        }
    }
    void SetUp() override { pool = [[NSAutoreleasePool alloc] init]; }
    void TearDown() override { [pool drain]; }
    NSAutoreleasePool* pool = nil;
};

TEST_F(PlatformStandInsTest, BackingIsScaleOneAndAlignsToNearestPixels)
{
    NSView* v = [[[NSView alloc] initWithFrame:NSMakeRect(0, 0, 10, 10)] autorelease];
    NSRect r = NSMakeRect(1.25, 2.5, 10.5, 3.2);
    EXPECT_EQ(1.0, [v lpBackingScaleFactor]);
    EXPECT_TRUE(NSEqualRects(r, [v lpConvertRectToBacking:r]));
    EXPECT_TRUE(NSEqualRects(r, [v lpConvertRectFromBacking:r]));
    EXPECT_TRUE(NSEqualSizes(r.size, [v lpConvertSizeToBacking:r.size]));
    EXPECT_TRUE(NSEqualPoints(r.origin, [v lpConvertPointToBacking:r.origin]));
    struct {
        NSRect in, out;
    } cases[] = {
        {NSMakeRect(1.25, 2.5, 10.5, 3.2), NSMakeRect(1, 3, 11, 3)},  // edges 1.25..11.75, 2.5..5.7
        {NSMakeRect(0, 0, 0.2, 0.2), NSMakeRect(0, 0, 0, 0)},
        {NSMakeRect(-1.6, 4, 2, 2), NSMakeRect(-2, 4, 2, 2)},
    };
    for (auto& c : cases) {
        NSRect got = [v lpBackingAlignedRect:c.in options:0];
        EXPECT_TRUE(NSEqualRects(c.out, got)) << [NSStringFromRect(got) UTF8String];
    }
}

TEST_F(PlatformStandInsTest, IntrinsicSizeOfControlsAndPlainViews)
{
    NSButton* b = [[[NSButton alloc] initWithFrame:NSMakeRect(0, 0, 10, 10)] autorelease];
    [b setTitle:@"A rather long title"];
    NSSize s = [b lpIntrinsicContentSize];
    EXPECT_TRUE(NSEqualSizes([[b cell] cellSize], s));
    EXPECT_GT(s.width, 50);
    NSView* v = [[[NSView alloc] initWithFrame:NSMakeRect(0, 0, 10, 10)] autorelease];
    EXPECT_EQ(LPlatformNoIntrinsicMetric, [v lpIntrinsicContentSize].width);
    EXPECT_EQ(LPlatformNoIntrinsicMetric, [v lpIntrinsicContentSize].height);
}

TEST_F(PlatformStandInsTest, OcclusionFollowsVisibilityAndFullScreenMaximisesAndRestores)
{
    NSWindow* w = [[NSWindow alloc] initWithContentRect:NSMakeRect(150, 150, 300, 200)
                                              styleMask:NSTitledWindowMask | NSResizableWindowMask
                                                backing:NSBackingStoreBuffered
                                                  defer:NO];
    [w setReleasedWhenClosed:NO];
    SIFullScreenDelegate* d = [[SIFullScreenDelegate alloc] init];
    d->log = [[NSMutableArray alloc] init];
    [w setDelegate:(id)d];
    EXPECT_EQ(0u, [w lpOcclusionState]);
    [w makeKeyAndOrderFront:nil];
    GuiPumpEvents(300);
    EXPECT_EQ(LPlatformWindowOcclusionStateVisible, [w lpOcclusionState]);

    NSRect before = [w frame];
    EXPECT_FALSE([w lpIsInFullScreen]);
    [w lpToggleFullScreen:nil];
    GuiPumpEvents(200);
    EXPECT_TRUE([w lpIsInFullScreen]);
    NSRect visible = [[w screen] ? [w screen] : [NSScreen mainScreen] visibleFrame];
    EXPECT_TRUE(NSEqualRects(visible, [w frame])) << [NSStringFromRect([w frame]) UTF8String];
    [w lpToggleFullScreen:nil];
    GuiPumpEvents(200);
    EXPECT_FALSE([w lpIsInFullScreen]);
    EXPECT_TRUE(NSEqualRects(before, [w frame])) << [NSStringFromRect([w frame]) UTF8String];
    NSArray* expected = @[ @"windowWillEnterFullScreen:", @"windowDidEnterFullScreen:", @"windowWillExitFullScreen:",
                           @"windowDidExitFullScreen:" ];
    EXPECT_TRUE([d->log isEqualToArray:expected]) << [[d->log description] UTF8String];

    [w orderOut:nil];
    GuiPumpEvents(100);
    EXPECT_EQ(0u, [w lpOcclusionState]);
    [w setDelegate:nil];
    [w release];
    [d->log release];
    [d release];
}

}  // namespace
