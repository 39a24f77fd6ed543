// Under Xvfb: painted controls bound to their views in a real window, painting through their
// surfaces into the window (pixels read back from the window), dimming, the display-scale
// notification, the mouse-move filter, tear-down, and pango against the platform's text.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <math.h>

#import "LPlatformBackingScale.h"
#import "cocoa/LCocoaMouseCaptureImpl.h"
#import "cocoa/LCocoaPaintControlImpl.h"
#import "cocoa/LCustomCocoaScrollView.h"
#import "gui/LPaintComposite.h"
#include "gui/LPaintControl.h"
#include "gui/LPaintSurface.h"
#include "gui/LPaintTextLayout.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"
#include "support/GuiTestSupport.h"

namespace {

class FillControl : public LPaintControl {
public:
    void Paint(LPaintContext& ctx) override
    {
        ++paints;
        LPaintSurface::FillRect(ctx, LGuiSolidBrush(colour), 0, 0, (float)width, (float)height);
    }
    void EvMouseMove(int x, int y) override { moves.push_back(x); }
    void EvDisplayScaleFactorChanged(double s) override { scales.push_back(s); }
    LGuiColorAlpha colour = LGuiRGBA(200, 40, 40, 255);
    int paints = 0;
    std::vector<int> moves;
    std::vector<double> scales;
};

// The colour the window shows at (x, y) of view (points, from the view's top left).
NSColor* ReadBack(NSView* view, double x, double y)
{
    [[view window] display];
    [view lockFocus];
    NSBitmapImageRep* rep = [[NSBitmapImageRep alloc] initWithFocusedViewRect:[view bounds]];
    [view unlockFocus];
    NSColor* c = [[rep colorAtX:(NSInteger)x y:(NSInteger)y] colorUsingColorSpaceName:NSDeviceRGBColorSpace];
    [rep release];
    return c;
}

class PaintControlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        ASSERT_TRUE(window.Create(400, 300));
        window.InitCommon(kLCocoaDialogCenterScreen, true);
        GuiPumpEvents(200);
    }
    void TearDown() override
    {
        pc.DestroyPaintControl();
        if (window.contentView) window.DestroyCommon();
        GuiPumpEvents(30);
        [pool drain];
    }
    LCocoaPaintControlImpl* AddBound(int id)
    {
        NSView* v = window.AddPaintControl(id, 20, 30, 100, 40, LPaintControlFlags());
        pc.Init(window, id);
        return (LCocoaPaintControlImpl*)v;
    }
    NSAutoreleasePool* pool = nil;
    GuiTestWindow window;
    FillControl pc;
};

TEST_F(PaintControlTest, BindsToItsViewAndPaintsThroughItsSurface)
{
    LCocoaPaintControlImpl* v = AddBound(50);
    ASSERT_EQ(v, pc.view);
    EXPECT_EQ(&pc, [v paintControl]);
    EXPECT_EQ(&pc.mouseHandler, [v mouseHandler]);
    EXPECT_EQ(100, pc.width);
    EXPECT_EQ(40, pc.height);
    NSColor* c = ReadBack(v, 50, 20);
    EXPECT_GE(pc.paints, 1);
    EXPECT_NEAR(200, [c redComponent] * 255, 2);
    EXPECT_NEAR(40, [c greenComponent] * 255, 2);
    EXPECT_TRUE(TakeScreenshot("paint-control-plain"));
}

TEST_F(PaintControlTest, ADisabledControlReadsBackAtHalfOpacity)
{
    LCocoaPaintControlImpl* v = AddBound(50);
    pc.colour = LGuiRGBA(0, 0, 0, 255);
    NSColor* bg = [[NSColor windowBackgroundColor] colorUsingColorSpaceName:NSDeviceRGBColorSpace];
    [v setEnabled:NO];
    [v setNeedsDisplay:YES];
    NSColor* dim = ReadBack(v, 50, 20);
    EXPECT_NEAR([bg redComponent] * 255 / 2, [dim redComponent] * 255, 3);
    EXPECT_NEAR([bg blueComponent] * 255 / 2, [dim blueComponent] * 255, 3);
    TakeScreenshot("paint-control-disabled");
    pc.bDimWhenDisabled = false;
    [v setNeedsDisplay:YES];
    NSColor* full = ReadBack(v, 50, 20);
    EXPECT_NEAR(0, [full redComponent] * 255, 2);
}

TEST_F(PaintControlTest, WithAScrollBarTheViewIsAScrollViewAroundThePaintView)
{
    LPaintControlFlags flags;
    flags.bVertScrollBar = true;
    flags.bMouseTransparent = true;
    NSView* v = window.AddPaintControl(52, 10, 10, 120, 80, flags);
    ASSERT_TRUE([v isKindOfClass:[LCustomCocoaScrollView class]]);
    EXPECT_EQ(v, window.GetControlHandle(52));
    LCustomCocoaScrollView* sv = (LCustomCocoaScrollView*)v;
    EXPECT_FALSE([sv hasHorizontalScroller]);  // the vertical one hides itself while the content fits
    EXPECT_FALSE([[sv contentView] copiesOnScroll]);
    LCocoaPaintControlImpl* doc = (LCocoaPaintControlImpl*)[sv documentView];
    ASSERT_TRUE([doc isKindOfClass:[LCocoaPaintControlImpl class]]);
    EXPECT_EQ(-1, [doc tag]);
    EXPECT_TRUE([doc ignoresMouseEvents]);
    // A scrolled control binds to the document view; a mouse-transparent one gets no handler.
    pc.bScrolled = true;
    pc.Init(window, 52);
    EXPECT_EQ(v, pc.view);
    EXPECT_EQ(doc, pc.GetPaintView());
    EXPECT_EQ(&pc, [doc paintControl]);
    EXPECT_EQ(nullptr, [doc mouseHandler]);
    // Not scrolled, the same view is of the wrong class.
    FillControl plain;
    plain.Init(window, 52);
    EXPECT_EQ(nil, plain.view);
}

TEST_F(PaintControlTest, AWrongViewClassLeavesTheControlUnbound)
{
    NSButton* b = [[NSButton alloc] initWithFrame:NSMakeRect(10, 10, 80, 24)];
    [b setTag:51];
    [window.contentView addSubview:b];
    [b release];
    pc.Init(window, 51);
    EXPECT_EQ(nil, pc.view);
    EXPECT_EQ(0, pc.width);
    pc.Update();
    pc.SetCapture();
    EXPECT_NE(&pc.mouseHandler, [[LCocoaMouseCaptureImpl sharedMouseCapture] getCapture]);
    pc.Init(window, 99);  // no control at all
    EXPECT_EQ(nil, pc.view);
}

void PostScale(NSWindow* w, double oldScale, double newScale)
{
    NSDictionary* info = [NSDictionary dictionaryWithObjectsAndKeys:[NSNumber numberWithDouble:oldScale],
                                                                    LPlatformBackingPropertyOldScaleFactorKey,
                                                                    [NSNumber numberWithDouble:newScale],
                                                                    LPlatformBackingPropertyNewScaleFactorKey, nil];
    [[NSNotificationCenter defaultCenter] postNotificationName:LPlatformWindowDidChangeBackingPropertiesNotification
                                                        object:w
                                                      userInfo:info];
}

TEST_F(PaintControlTest, ADisplayScaleChangeReachesTheControlOnlyWhenTheRoundedScaleChanges)
{
    LCocoaPaintControlImpl* v = AddBound(50);
    PostScale([v window], 2.0, 2.2);
    EXPECT_TRUE(pc.scales.empty());
    PostScale(nil, 1.0, 2.0);  // another window's
    EXPECT_TRUE(pc.scales.empty());
    PostScale([v window], 1.0, 2.0);
    ASSERT_EQ(1u, pc.scales.size());
    EXPECT_DOUBLE_EQ(2.0, pc.scales[0]);
    EXPECT_DOUBLE_EQ(2.0, pc.backingScale);
    EXPECT_TRUE([v needsDisplay]);
}

TEST_F(PaintControlTest, MovesOutsideReachTheControlOnlyWhileItHoldsTheCapture)
{
    AddBound(50);
    pc.mouseHandler.EvMouseMove(99, 0);
    pc.mouseHandler.EvMouseMove(100, 0);  // x = width
    pc.mouseHandler.EvMouseMove(5, -1);
    ASSERT_EQ(1u, pc.moves.size());
    pc.SetCapture();
    ASSERT_EQ(&pc.mouseHandler, [[LCocoaMouseCaptureImpl sharedMouseCapture] getCapture]);
    pc.mouseHandler.EvMouseMove(1000, 1000);
    EXPECT_EQ(2u, pc.moves.size());
    pc.DestroyPaintControl();  // releases the capture
    EXPECT_EQ(nullptr, [[LCocoaMouseCaptureImpl sharedMouseCapture] getCapture]);
}

TEST_F(PaintControlTest, AfterDestroyNoPaintMouseOrScaleCallReachesTheControl)
{
    LCocoaPaintControlImpl* v = AddBound(50);
    ReadBack(v, 1, 1);
    int paints = pc.paints;
    pc.DestroyPaintControl();
    EXPECT_EQ(nil, pc.view);
    EXPECT_EQ(nullptr, [v paintControl]);
    EXPECT_EQ(nullptr, [v mouseHandler]);
    [v setNeedsDisplay:YES];
    ReadBack(v, 1, 1);
    EXPECT_EQ(paints, pc.paints);
    PostScale([v window], 1.0, 2.0);
    EXPECT_TRUE(pc.scales.empty());
    pc.DestroyPaintControl();  // twice is harmless
}

// A scale-2 pass through the composite: the dirty points (10, 10, 20, 5) of a 50 x 30 point
// view are the pixels (20, 20, 40, 10), drawn one to one into a surface of just that size.
TEST_F(PaintControlTest, AtScaleTwoTheCompositeCoversExactlyTheDirtyPixels)
{
    for (bool flipped : {true, false}) {
        NSView* v = flipped ? [[LCocoaPaintControlImpl alloc] initWithRect:NSMakeRect(0, 0, 50, 30) cid:1 llibWindow:&window]
                            : [[NSView alloc] initWithFrame:NSMakeRect(0, 0, 50, 30)];
        LCGContextRef surface = nullptr;
        LPaintCompositePass pass;
        ASSERT_TRUE(pass.Begin(&surface, v, NSMakeRect(10, 10, 20, 5), 2.0));
        EXPECT_EQ(20, pass.px);
        EXPECT_EQ(flipped ? 20 : 30, pass.py);  // rows from the top
        EXPECT_EQ(40, pass.pw);
        EXPECT_EQ(10, pass.ph);
        FillControl fc;
        fc.bDimWhenDisabled = false;
        fc.width = 100;
        fc.height = 60;
        fc.colour = LGuiRGBA(0, 0, 0, 255);
        fc.PaintPass(surface, pass.dirty, 2.0);
        LCGContextRestoreGState(surface);
        for (int y = 0; y < LCGBitmapContextGetHeight(surface); ++y)
            for (int x = 0; x < LCGBitmapContextGetWidth(surface); ++x)
                ASSERT_EQ(x < 40 && y < 10 ? 0xFF000000u : 0u, LCGBitmapContextGetPixel(surface, x, y)) << x << "," << y;
        LCGContextRelease(surface);
        [v release];
    }
}

TEST_F(PaintControlTest, PangoAndThePlatformAgreeOnALineHeightWithinAPixel)
{
    EXPECT_DOUBLE_EQ([NSFont systemFontSize], LPaintContextDefaultFont().pixelSize);
    EXPECT_STREQ([[[NSFont systemFontOfSize:0] familyName] UTF8String], LPlatformTextSystemFamily());
    for (double size : {10.0, 13.0, 20.0}) {
        NSFont* f = [NSFont systemFontOfSize:size];
        double platform = [f defaultLineHeightForFont];
        LPlatformFont p;
        p.pixelSize = size;
        double ascent, line;
        LPlatformTextFontMetrics(p, ascent, line);
        EXPECT_NEAR(platform, line, 1.0) << size << " " << [[f familyName] UTF8String];
    }
}

}  // namespace
