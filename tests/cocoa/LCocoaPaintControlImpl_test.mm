// The paint-control host: pixel size on frame changes, painting only for a ready window,
// show and hide.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/support/CocoaTestSupport.h"
#import "cocoa/support/CocoaTestWindows.h"
#import "cocoa/LCocoaPaintControlImpl.h"
#import "cocoa/LCustomCocoaScrollView.h"

namespace {

class PaintHostTest : protected CocoaAppFirst, public ::testing::Test {
protected:
    void SetUp() override
    {
        CocoaTestEnsureApp();
        ASSERT_TRUE(w.Create(400, 300));
        w.Show();
        host = [[LCocoaPaintControlImpl alloc] initWithRect:NSMakeRect(10, 10, 100, 50) cid:31 llibWindow:&w];
        [w.GetContentView() addSubview:host];
        [host setPaintControl:&pc];
    }
    void TearDown() override
    {
        [host setPaintControl:NULL];
        [host removeFromSuperview];
        [host release];
        if (w.IsWindowValid()) w.DestroyCommon();
    }
    RecordingWindow w;
    CountingPaintControl pc;
    LCocoaPaintControlImpl* host = nil;
};

TEST_F(PaintHostTest, PixelSizeOnlyWhenTheRoundedSizeChanges)
{
    EXPECT_EQ(31, [host tag]);
    EXPECT_TRUE([host isEnabled]);
    EXPECT_EQ(&pc, [host paintControl]);
    double scale = LMacWindow::GetBackingScaleFactor(host);
    struct {
        double w, h;
        bool changes;
    } steps[] = {{120, 60, true}, {120, 60, false}, {120.4, 60.2, false}, {120.6, 60, true}, {200, 90, true}};
    for (auto& s : steps) {
        int before = pc.sizes;
        [host setFrameSize:NSMakeSize(s.w, s.h)];
        EXPECT_EQ(s.changes ? before + 1 : before, pc.sizes) << s.w << " x " << s.h;
        EXPECT_EQ((int)(s.w * scale + 0.5), pc.width);
        EXPECT_EQ((int)(s.h * scale + 0.5), pc.height);
    }
}

TEST_F(PaintHostTest, DocumentViewTakesTheScrollViewSize)
{
    @autoreleasepool {
        LCustomCocoaScrollView* sv = [[[LCustomCocoaScrollView alloc] initWithRect:NSMakeRect(0, 0, 150, 80) cid:40] autorelease];
        LCocoaPaintControlImpl* doc =
            [[[LCocoaPaintControlImpl alloc] initWithRect:NSMakeRect(0, 0, 500, 500) cid:-1 llibWindow:&w] autorelease];
        CountingPaintControl inner;
        [sv setSubView:doc];
        [w.GetContentView() addSubview:sv];
        [doc setPaintControl:&inner];
        [doc updatePaintControlSize];
        EXPECT_EQ(150, inner.width);
        EXPECT_EQ(80, inner.height);
        [doc setPaintControl:NULL];
    }
}

TEST_F(PaintHostTest, PaintsOnlyForAReadyLiveWindow)
{
    w.bInitialised = false;
    [host display];
    EXPECT_EQ(0, pc.paints);
    w.bInitialised = true;
    [host display];
    EXPECT_EQ(1, pc.paints);
    // A host whose window object is gone paints nothing and calls nothing.
    [host setNeedsDisplay:YES];
    w.DestroyCommon();
    [host display];
    EXPECT_EQ(1, pc.paints);
}

TEST_F(PaintHostTest, ShowAndHideReachThePaintControl)
{
    [host setHidden:YES];
    EXPECT_EQ(1, pc.hides);
    [host setHidden:YES];
    EXPECT_EQ(1, pc.hides);
    [host setHidden:NO];
    EXPECT_EQ(1, pc.shows);
    [host setPaintControl:NULL];
    [host setHidden:YES];  // detached: nothing is called
    EXPECT_EQ(1, pc.hides);
}

}  // namespace
