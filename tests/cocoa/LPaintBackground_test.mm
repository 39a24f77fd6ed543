// Under Xvfb: a window's background painted through its painter, and its size notifications.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/LAssociatedData.h"
#import "cocoa/support/CocoaTestSupport.h"
#import "cocoa/support/CocoaTestWindows.h"
#include "gui/LPaintBackground.h"
#include "gui/LPaintSurface.h"

namespace {

class Stripes : public LPaintBackground {
public:
    using LPaintBackground::LPaintBackground;
    void EvSizeChanged(int w, int h) override { sizes.push_back(w); }
    void Paint(LPaintContext& ctx) override
    {
        ++paints;
        int w = 0, h = 0;
        ctx.GetClientAreaDimensions(w, h);
        LPaintSurface::FillRect(ctx, LGuiSolidBrush(LGuiRGBA(40, 160, 90, 255)), 0, 0, (float)w, 20);
    }
    std::vector<int> sizes;
    int paints = 0;
};

TEST(LPaintBackgroundTest, PaintsTheContentViewAndReportsSizeChanges)
{
    CocoaTestEnsureApp();
    @autoreleasepool {
        RecordingWindow w;
        ASSERT_TRUE(w.Create(300, 200));
        w.Show();
        Stripes bg(&w);
        NSView* content = w.GetContentView();
        [LAssociatedData setData:(uint64_t)(uintptr_t)&bg forObject:content withKey:&kPaintBackgroundKey];
        [content setNeedsDisplay:YES];
        [content display];
        EXPECT_GE(bg.paints, 1);
        [content lockFocus];
        NSBitmapImageRep* rep = [[[NSBitmapImageRep alloc] initWithFocusedViewRect:[content bounds]] autorelease];
        [content unlockFocus];
        NSColor* top = [[rep colorAtX:10 y:10] colorUsingColorSpaceName:NSDeviceRGBColorSpace];
        EXPECT_NEAR(160, [top greenComponent] * 255, 2);  // the top of a flipped content view
        CocoaTestScreenshot("paint-background");
        [content setFrameSize:NSMakeSize(250, 150)];
        ASSERT_FALSE(bg.sizes.empty());
        EXPECT_EQ(250, bg.sizes.back());
        size_t n = bg.sizes.size();
        bg.UpdateSizeAndPaint();  // same size, not forced: nothing
        EXPECT_EQ(n, bg.sizes.size());
        bg.bForce = true;
        bg.UpdateSizeAndPaint();
        EXPECT_EQ(n + 1, bg.sizes.size());
        [LAssociatedData setData:0 forObject:content withKey:&kPaintBackgroundKey];
        w.DestroyCommon();
    }
}

}  // namespace
