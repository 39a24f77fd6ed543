// The library scroll view: scroll reports to the framework object, corner square, enabling.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/support/CocoaTestSupport.h"
#import "cocoa/support/CocoaTestWindows.h"
#import "cocoa/LCustomCocoaScrollView.h"

namespace {

class ScrollViewTest : protected CocoaAppFirst, public ::testing::Test {
protected:
    void SetUp() override
    {
        CocoaTestEnsureApp();
        ASSERT_TRUE(w.Create(400, 300));
        w.Show();
    }
    void TearDown() override
    {
        if (w.IsWindowValid()) w.DestroyCommon();
    }
    LCustomCocoaScrollView* MakeScrollView(NSSize documentSize, NSView** documentOut)
    {
        LCustomCocoaScrollView* sv = [[[LCustomCocoaScrollView alloc] initWithRect:NSMakeRect(10, 10, 200, 150) cid:77] autorelease];
        NSView* doc = [[[NSView alloc] initWithFrame:NSMakeRect(0, 0, documentSize.width, documentSize.height)] autorelease];
        [sv setSubView:doc];
        [w.GetContentView() addSubview:sv];
        [sv tile];
        *documentOut = doc;
        return sv;
    }
    RecordingWindow w;
};

TEST_F(ScrollViewTest, ScrollingReportsToTheFrameworkObject)
{
    @autoreleasepool {
        NSView* doc = nil;
        LCustomCocoaScrollView* sv = MakeScrollView(NSMakeSize(600, 900), &doc);
        EXPECT_EQ(77, [sv tag]);
        EXPECT_TRUE([sv hasSubView]);
        EXPECT_TRUE([sv isFlipped]);
        CountingScrollView object;
        object.pWindow = &w;
        [sv setLlibScrollView:&object];
        EXPECT_EQ(&object, [sv llibScrollView]);

        // Without its scroll view and document view the object gets no reports.
        [[sv contentView] scrollToPoint:NSMakePoint(0, 40)];
        [sv reflectScrolledClipView:[sv contentView]];
        EXPECT_EQ(0, object.updates);

        object.scrollView = sv;
        object.documentView = doc;
        [[sv contentView] scrollToPoint:NSMakePoint(0, 120)];
        [sv reflectScrolledClipView:[sv contentView]];
        EXPECT_GE(object.updates, 1);
        int after = object.updates;
        [[sv contentView] scrollToPoint:NSMakePoint(30, 120)];
        EXPECT_GT(object.updates, after);

        // The owner detaches before it goes; later scrolls reach nothing.
        [sv setLlibScrollView:NULL];
        after = object.updates;
        [[sv contentView] scrollToPoint:NSMakePoint(0, 0)];
        EXPECT_EQ(after, object.updates);
    }
}

TEST_F(ScrollViewTest, ContentThatFitsShowsNoScrollersAndNoCorner)
{
    @autoreleasepool {
        NSView* doc = nil;
        LCustomCocoaScrollView* sv = MakeScrollView(NSMakeSize(100, 80), &doc);
        CountingScrollView object;
        object.scrollView = sv;
        object.documentView = doc;
        [sv setLlibScrollView:&object];
        [sv frameDidChange];
        EXPECT_TRUE([[sv verticalScroller] isHidden] || ![sv hasVerticalScroller]);
        NSView* corner = nil;
        for (NSView* sub in [sv subviews])
            if ([sub isKindOfClass:[LScrollerCornerView class]]) corner = sub;
        ASSERT_NE(nil, corner);
        EXPECT_TRUE([corner isHidden]);
        [[sv contentView] scrollToPoint:NSMakePoint(0, 0)];
        EXPECT_EQ(0, object.updates);
    }
}

TEST_F(ScrollViewTest, BothScrollersShowTheCornerSquareBottomRight)
{
    @autoreleasepool {
        NSView* doc = nil;
        LCustomCocoaScrollView* sv = MakeScrollView(NSMakeSize(900, 900), &doc);
        [sv handleFrameChangeDarkTheme:nil];
        NSView* corner = nil;
        for (NSView* sub in [sv subviews])
            if ([sub isKindOfClass:[LScrollerCornerView class]]) corner = sub;
        ASSERT_NE(nil, corner);
        EXPECT_FALSE([corner isHidden]);
        NSRect r = [corner frame];
        EXPECT_DOUBLE_EQ(200.0, NSMaxX(r));
        EXPECT_DOUBLE_EQ(150.0, NSMaxY(r));
    }
}

TEST_F(ScrollViewTest, EnablingReachesDocumentViewAndScrollers)
{
    @autoreleasepool {
        LCustomCocoaScrollView* sv = [[[LCustomCocoaScrollView alloc] initWithRect:NSMakeRect(10, 10, 200, 150) cid:5] autorelease];
        NSTextView* text = [[[NSTextView alloc] initWithFrame:NSMakeRect(0, 0, 400, 400)] autorelease];
        [sv setSubView:text];
        [w.GetContentView() addSubview:sv];
        [sv setEnabled:NO];
        EXPECT_FALSE([text isEditable]);  // no setEnabled: on a text view: not editable
        EXPECT_FALSE([sv isEnabled]);
        [sv setEnabled:YES];
        EXPECT_TRUE([text isEditable]);
        EXPECT_TRUE([sv isEnabled]);

        LCustomCocoaScrollView* sv2 = [[[LCustomCocoaScrollView alloc] initWithRect:NSMakeRect(10, 10, 200, 150) cid:6] autorelease];
        NSButton* button = [[[NSButton alloc] initWithFrame:NSMakeRect(0, 0, 50, 20)] autorelease];
        [sv2 setSubView:button];
        [sv2 setEnabled:NO];
        EXPECT_FALSE([button isEnabled]);
        EXPECT_FALSE([sv2 isEnabled]);
    }
}

}  // namespace
