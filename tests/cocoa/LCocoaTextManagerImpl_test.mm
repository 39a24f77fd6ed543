// The text manager: measuring and placing text by its format, trimming, and drawing into a
// bitmap (AppKit's text system) or into a paint context's own surface (the drawing layer).
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <math.h>

#include <atomic>
#include <thread>

#import "cocoa/LCocoaTextManagerImpl.h"
#include "LCGContext.h"
#include "LPlatformMainQueue.h"
#include "cocoa/support/CocoaTestSupport.h"
#include "gui/LPaintContext.h"

namespace {

class TextManagerTest : protected CocoaAppFirst, public ::testing::Test {
protected:
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        LPlatformMainQueueInstall();  // as the application object does at its start
    }
    void TearDown() override { [pool drain]; }
    static LBoundingBox2T<float> Box(float x, float y, float w, float h)
    {
        LBoundingBox2T<float> b;
        b.left = x;
        b.top = y;
        b.right = x + w;
        b.bottom = y + h;
        return b;
    }
    LCocoaTextManagerImpl* manager() { return [LCocoaTextManagerImpl sharedTextManager]; }
    NSAutoreleasePool* pool = nil;
    LPaintContext ctx;  // no surface: AppKit measures and draws
};

TEST_F(TextManagerTest, AZeroWidthBoxMeasuresWithoutALimit)
{
    LDrawTextFormat wrap;
    wrap.wrapping = 1;
    NSString* text = @"A sentence long enough to wrap in a narrow box";
    NSSize unbounded = [manager() measureText:text withPaintData:&ctx textFormat:wrap inRect:Box(0, 0, 0, 50)];
    NSSize narrow = [manager() measureText:text withPaintData:&ctx textFormat:wrap inRect:Box(0, 0, 60, 1000)];
    EXPECT_GT(unbounded.width, 200);
    EXPECT_LE(narrow.width, 60.5);
    EXPECT_GT(narrow.height, 2 * unbounded.height);  // several lines
    NSSize empty = [manager() measureText:@"" withPaintData:&ctx textFormat:wrap inRect:Box(0, 0, 0, 0)];
    EXPECT_EQ(0, empty.width);  // no caret width
    EXPECT_EQ(0, empty.height);
}

TEST_F(TextManagerTest, VerticalAlignmentOffsetsByTheFreeHeight)
{
    LDrawTextFormat f;
    NSSize one = [manager() measureText:@"Ready" withPaintData:&ctx textFormat:f inRect:Box(0, 0, 200, 100)];
    ASSERT_GT(one.height, 5);
    struct Case {
        int alignY;
        double offset;
    } cases[] = {{kLAlignTop, 0}, {kLAlignCentreY, (100 - one.height) / 2}, {kLAlignBottom, 100 - one.height}};
    for (const Case& c : cases) {
        f.alignY = c.alignY;
        [manager() measureText:@"Ready" withPaintData:&ctx textFormat:f inRect:Box(0, 0, 200, 100)];
        EXPECT_NEAR(c.offset, [manager() originOffset], 0.5) << c.alignY;
    }
}

TEST_F(TextManagerTest, OneLineTrimmedWithAnEllipsisOrClipped)
{
    LDrawTextFormat f;  // one line
    f.trimming = kLTrimEllipsis;
    NSString* text = @"/pub/releases/ravelin/very-long-folder-name";
    NSSize whole = [manager() measureText:text withPaintData:&ctx textFormat:f inRect:Box(0, 0, 0, 0)];
    [manager() measureText:text withPaintData:&ctx textFormat:f inRect:Box(0, 0, whole.width / 2, 30)];
    NSString* laid = [manager() laidOutText];
    EXPECT_TRUE([laid hasSuffix:@"..."]) << [laid UTF8String];
    EXPECT_LT([laid length], [text length]);
    EXPECT_TRUE([text hasPrefix:[laid substringToIndex:[laid length] - 3]]);
    // Wide enough: nothing is cut.
    [manager() measureText:text withPaintData:&ctx textFormat:f inRect:Box(0, 0, whole.width + 10, 30)];
    EXPECT_TRUE([[manager() laidOutText] isEqualToString:text]);
    f.trimming = kLTrimCharacter;  // clipped: the text stays whole
    [manager() measureText:text withPaintData:&ctx textFormat:f inRect:Box(0, 0, whole.width / 2, 30)];
    EXPECT_TRUE([[manager() laidOutText] isEqualToString:text]);
}

}  // namespace

@interface TextManagerTestView : NSView
@end
@implementation TextManagerTestView
- (BOOL)isFlipped
{
    return YES;
}
@end

namespace {

// Draws into a w x h flipped view filled with red, as a view's drawing does, and reads the
// pixels back as a bitmap.
NSBitmapImageRep* DrawOnRed(int w, int h, void (^draw)(void))
{
    NSWindow* window = [[NSWindow alloc] initWithContentRect:NSMakeRect(100, 100, w, h)
                                                   styleMask:NSBorderlessWindowMask
                                                     backing:NSBackingStoreBuffered
                                                       defer:NO];
    TextManagerTestView* view = [[[TextManagerTestView alloc] initWithFrame:NSMakeRect(0, 0, w, h)] autorelease];
    [window setContentView:view];
    [window orderFront:nil];
    CocoaTestPump(0.2);
    [view lockFocus];
    [[NSColor redColor] set];
    NSRectFill(NSMakeRect(0, 0, w, h));
    draw();
    NSBitmapImageRep* rep = [[[NSBitmapImageRep alloc] initWithFocusedViewRect:[view bounds]] autorelease];
    [view unlockFocus];
    [window orderOut:nil];
    [window release];
    return rep;
}

TEST_F(TextManagerTest, TransparentDrawIntoABitmapKeepsTheBackground)
{
    LDrawTextFormat f;
    __block LPaintContext* c = &ctx;
    NSBitmapImageRep* rep = DrawOnRed(200, 40, ^{
        [manager() drawText:@"MMMM WWWW" withPaintData:c textFormat:f inRect:Box(0, 0, 200, 40) background:true];
    });
    long dark = 0, red = 0;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 200; x++) {
            NSColor* p = [[rep colorAtX:x y:y] colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
            if ([p redComponent] < 0.4) dark++;
            if ([p redComponent] > 0.9 && [p greenComponent] < 0.1) red++;
        }
    EXPECT_GT(dark, 20);                // the glyphs, in the context's black
    EXPECT_GT(red, 200 * 40 * 6 / 10);  // the background around them stays
}

TEST_F(TextManagerTest, APaintContextWithItsOwnSurfaceIsDrawnThere)
{
    LCGContextRef cg = LCGBitmapContextCreate(120, 30);
    ASSERT_NE(nullptr, cg);
    LCGContextTranslateCTM(cg, 0, 30);  // top-left origin, as paint passes give it
    LCGContextScaleCTM(cg, 1, -1);
    LPaintContext own;
    own.cg = cg;
    LDrawTextFormat f;
    [manager() drawText:@"Connected" withPaintData:&own textFormat:f inRect:Box(0, 0, 120, 30) background:true];
    int drawn = 0;
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 120; x++)
            drawn += (LCGBitmapContextGetPixel(cg, x, y) >> 24) != 0;
    EXPECT_GT(drawn, 20);
    NSSize measured = [manager() measureText:@"Connected" withPaintData:&own textFormat:f inRect:Box(0, 0, 0, 0)];
    EXPECT_GT(measured.width, 20);
    LCGContextRelease(cg);
}

TEST_F(TextManagerTest, OtherThreadsLeaveTheMainThreadsLayoutAlone)
{
    LCGContextRef cg = LCGBitmapContextCreate(80, 20);
    LCGContextTranslateCTM(cg, 0, 20);  // top-left origin, as paint passes give it
    LCGContextScaleCTM(cg, 1, -1);
    std::atomic<int> done(0);
    std::atomic<double> width(0), appKitWidth(0);
    // With its own surface a paint context takes the drawing layer's route, on the worker.
    std::thread worker([&] {
        LPaintContext own;
        own.cg = cg;
        LDrawTextFormat f;
        LCocoaTextManagerImpl* m = [[LCocoaTextManagerImpl alloc] initWithPaintData:&own];
        for (int i = 0; i < 50; i++) {
            LCGBitmapContextClear(cg);
            [m drawText:@"worker" withPaintData:&own textFormat:f inRect:Box(0, 0, 80, 20) background:true];
            width = [m measureText:@"worker text" withPaintData:&own textFormat:f inRect:Box(0, 0, 0, 0)].width;
        }
        // No surface: the AppKit route, which runs on the main thread while this one waits.
        LPaintContext plain;
        appKitWidth = [m measureText:@"worker text" withPaintData:&plain textFormat:f inRect:Box(0, 0, 0, 0)].width;
        [m release];
        done = 1;
    });
    LDrawTextFormat f;
    double first = [manager() measureText:@"main thread text" withPaintData:&ctx textFormat:f inRect:Box(0, 0, 0, 0)].width;
    bool same = true;
    // The main thread lays text out meanwhile, between turns of its loop (where the worker's
    // set-up runs).
    CocoaTestPumpUntil(
        [&] {
            double w = [manager() measureText:@"main thread text" withPaintData:&ctx textFormat:f inRect:Box(0, 0, 0, 0)].width;
            same = same && fabs(w - first) < 0.01;
            return done != 0;
        },
        30);
    worker.join();
    EXPECT_TRUE(same);
    EXPECT_GT(first, 10);
    EXPECT_GT(width.load(), 10);
    EXPECT_GT(appKitWidth.load(), 10);
    int ink = 0;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 80; x++)
            ink += (LCGBitmapContextGetPixel(cg, x, y) >> 24) != 0;
    EXPECT_GT(ink, 10);
    LCGContextRelease(cg);
}

}  // namespace
