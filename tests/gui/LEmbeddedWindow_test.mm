// Under Xvfb: embedded windows inside a real window: attaching, sizes with and without a
// scroll view, the scrollers that a tall layout brings, help reaching the parent, destruction
// (notification first, painted controls detached), and LScrollView before and after Init.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/LCocoaPaintControlImpl.h"
#import "cocoa/LCustomCocoaScrollView.h"
#import "cocoa/LMacWindowManager.h"
#include "gui/LCommandCodes.h"
#include "gui/LControlFlags.h"
#include "gui/LEmbeddedWindow.h"
#include "gui/LPaintControl.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"

namespace {

class TestPage : public LEmbeddedWindow {
public:
    void InitDialog() override
    {
        initDialogCount++;
        if (onInitDialog) onInitDialog(*this);
    }
    void DestroyDialog() override { destroyDialogCount++; }
    int initDialogCount = 0, destroyDialogCount = 0;
    std::function<void(TestPage&)> onInitDialog;
};

class NullPaintControl : public LPaintControl {
public:
    void Paint(LPaintContext&) override {}
};

void AddStaticAt(LDialog& d, int, int, bool)
{
    LStaticFlags flags;
    d.AddStatic(301, "On the page", flags, 10, 10, 120, 20);
}

class EmbeddedWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        ASSERT_TRUE(host.Create(400, 300));
        host.ShowWindow(true);
        GuiPumpEvents(50);
        s = host.GetBackingScaleFactor();
    }
    void TearDown() override
    {
        if (host.contentView) host.DestroyCommon();
        GuiPumpEvents(30);
        [pool drain];
    }
    NSAutoreleasePool* pool = nil;
    GuiTestWindow host;
    double s = 1;
};

TEST_F(EmbeddedWindowTest, AttachesToTheParentsWindowAndController)
{
    TestPage page;
    page.Init(host, 200, 100);
    ASSERT_NE(nullptr, page.contentView);
    EXPECT_EQ(host.contentView, [page.contentView superview]);
    EXPECT_EQ(host.cocoaWindow, page.cocoaWindow);
    EXPECT_EQ(host.windowManager, page.windowManager);
    EXPECT_EQ(&host, page.pParent);
    EXPECT_EQ(static_cast<LWindow*>(&page), LMacWindow::GetWindowFromView(page.contentView));
    EXPECT_EQ(host.charHeightPixels, page.charHeightPixels);
    EXPECT_EQ(1, page.initDialogCount);
    EXPECT_TRUE(page.bInitialised);
    EXPECT_TRUE(page.IsWindowValid());
    EXPECT_FALSE(page.bTopLevel);
    int w = 0, h = 0;
    page.GetClientSize(w, h);
    EXPECT_EQ(200, w);
    EXPECT_EQ(100, h);
    // 'wrdy' arrives from the run loop.
    GuiPumpUntil([&] { return page.bInitialised && page.IsWindowValid(); }, 100);
    // The window layer's move and size of an embedded window go to its view.
    page.MoveWindowPixels(20, 30, 150, 80, false);
    NSRect f = [page.contentView frame];
    EXPECT_EQ(20 / s, f.origin.x);
    EXPECT_EQ(30 / s, f.origin.y);
    EXPECT_EQ(150 / s, f.size.width);
    page.SizeDialogPixels(0, 90);  // zero width: the parent's client width
    page.GetClientSize(w, h);
    EXPECT_EQ(400, w);
    EXPECT_EQ(90, h);
    page.Destroy();
    EXPECT_EQ(nullptr, page.contentView);
    EXPECT_EQ(nullptr, page.windowManager);
    EXPECT_EQ(1, page.destroyDialogCount);
    EXPECT_TRUE(host.IsWindowValid());  // the host's window and controller are untouched
    EXPECT_EQ(host.windowManager, [host.cocoaWindow delegate]);
}

TEST_F(EmbeddedWindowTest, FromGeneratedDataWithoutTableTheTemplateSizesThePage)
{
    TestPage page;
    LDialog::OpenGenData data("Page", 250, 90, AddStaticAt, false);
    page.Init(host, data);
    int w = 0, h = 0;
    page.GetClientSize(w, h);
    EXPECT_EQ((int)(250 * s), w);
    EXPECT_EQ((int)(90 * s), h);
    EXPECT_TRUE(page.bCreatedFromTemplate);
    EXPECT_NE(nil, page.GetControlHandle(301));
    EXPECT_EQ(nil, host.GetControlHandle(301));  // the controls are the page's
}

TEST_F(EmbeddedWindowTest, ADisabledPageEnablesNoControlById)
{
    TestPage page;
    LDialog::OpenGenData data("Page", 250, 90, AddStaticAt, false);
    page.Init(host, data);
    NSControl* label = (NSControl*)page.GetControlHandle(301);
    ASSERT_TRUE([label isEnabled]);
    page.EnableWindow(false);
    EXPECT_FALSE([label isEnabled]);
    page.EnableControl(301, true);
    EXPECT_FALSE([label isEnabled]);
    page.EnableWindow(true);
    EXPECT_TRUE([label isEnabled]);
}

TEST_F(EmbeddedWindowTest, ATallLayoutGetsAVerticalScroller)
{
    TestPage page;
    page.bVertScroller = true;
    page.onInitDialog = [](TestPage& p) {
        p.rootTable.AddCell(new LGUILayoutSpacerTemplate<LWindow>(100, 900, 100, 0));
    };
    page.Init(host, 300, 200);
    ASSERT_TRUE(page.scroll.IsInitialised());
    NSScrollView* sv = page.scroll.scrollView;
    EXPECT_TRUE([sv isKindOfClass:[LCustomCocoaScrollView class]]);
    EXPECT_EQ(host.contentView, [sv superview]);
    EXPECT_EQ(page.contentView, [sv documentView]);
    int cw = 0, ch = 0;
    page.GetContentSize(cw, ch);
    EXPECT_GE(ch, 900);  // the measured height
    NSRect clip = [[sv contentView] frame];
    EXPECT_EQ((int)(clip.size.width * s), cw);  // room made for the vertical scroller
    EXPECT_LT(cw, 300);
    EXPECT_TRUE(page.scroll.IsVScrollVisible());
    EXPECT_FALSE(page.scroll.IsHScrollVisible());
    EXPECT_EQ(300, page.GetClientAreaWidth());
    EXPECT_EQ(200, page.GetClientAreaHeight());
    // Scrolling moves the visible area; the page height stays the view's.
    page.scroll.ScrollVerticallyToPixels(300);
    EXPECT_EQ(300, page.scroll.GetScrolledPositionVerticalPixels());
    EXPECT_EQ(0, page.scroll.GetScrolledPositionHorizontalPixels());
    EXPECT_GT(page.scroll.GetPageHeightPixels(), 0);
    EXPECT_LE(page.scroll.GetPageHeightPixels(), 200);
    page.Destroy();
    EXPECT_FALSE(page.scroll.IsInitialised());
    EXPECT_EQ(nil, [sv superview]);
}

TEST_F(EmbeddedWindowTest, AShortLayoutShowsNoScrollerAndKeepsTheWidth)
{
    TestPage page;
    page.bVertScroller = true;
    page.onInitDialog = [](TestPage& p) {
        p.rootTable.AddCell(new LGUILayoutSpacerTemplate<LWindow>(100, 50, 100, 0));
    };
    page.Init(host, 300, 200);
    int cw = 0, ch = 0;
    page.GetContentSize(cw, ch);
    EXPECT_EQ(300, cw);
    EXPECT_EQ(200, ch);
    EXPECT_FALSE(page.scroll.IsVScrollVisible());
}

TEST_F(EmbeddedWindowTest, HelpReachesTheParentAsAhlp)
{
    TestPage page;
    page.Init(host, 100, 100);
    page.CmHelp();
    EXPECT_TRUE(GuiPumpUntil([&] { return host.helpCount == 1; }, 2000));
    bool sawHelp = false;
    for (auto& c : host.commands)
        sawHelp |= c.id == kCmdHelp;
    EXPECT_TRUE(sawHelp);
}

TEST_F(EmbeddedWindowTest, DestroyNotifiesBeforeTheViewLeavesAndDetachesPaintedControls)
{
    TestPage page;
    page.Init(host, 200, 100);
    NSView* paintView = page.AddPaintControl(55, 10, 10, 50, 20, LPaintControlFlags());
    NullPaintControl control;
    control.Init(page, 55);
    ASSERT_EQ(&control, [(LCocoaPaintControlImpl*)paintView paintControl]);
    NSView* view = [[page.contentView retain] autorelease];
    __block bool notified = false, inSuperviewThen = false;
    id observer = [[NSNotificationCenter defaultCenter] addObserverForName:@"LMacWindowDestroyNotification"
                                                                    object:view
                                                                     queue:nil
                                                                usingBlock:^(NSNotification*) {
                                                                    notified = true;
                                                                    inSuperviewThen = [view superview] != nil;
                                                                }];
    page.Destroy();
    [[NSNotificationCenter defaultCenter] removeObserver:observer];
    EXPECT_TRUE(notified);
    EXPECT_TRUE(inSuperviewThen);
    EXPECT_EQ(nil, [view superview]);
    EXPECT_EQ(nullptr, [(LCocoaPaintControlImpl*)paintView paintControl]);
    EXPECT_EQ(nullptr, LMacWindow::GetWindowFromView(view));
    // Attached again after a Destroy.
    page.Init(host, 100, 50);
    EXPECT_TRUE(page.IsWindowValid());
    EXPECT_EQ(2, page.initDialogCount);
}

TEST_F(EmbeddedWindowTest, AParentWithoutTheLibrarysControllerLeavesThePageDetached)
{
    GuiTestWindow other;
    ASSERT_TRUE(other.Create(200, 200));
    id manager = [other.cocoaWindow delegate];
    [other.cocoaWindow setDelegate:nil];
    TestPage page;
    page.Init(other, 100, 60);
    EXPECT_NE(nullptr, page.contentView);
    EXPECT_EQ(other.contentView, [page.contentView superview]);
    EXPECT_EQ(nullptr, page.pParent);
    EXPECT_EQ(nullptr, page.windowManager);
    NSRect before = [page.contentView frame];
    page.MovePixels(10, 10, 50, 50);  // nothing without parent
    EXPECT_TRUE(NSEqualRects(before, [page.contentView frame]));
    page.Destroy();
    [other.cocoaWindow setDelegate:manager];
    other.DestroyCommon();
}

TEST_F(EmbeddedWindowTest, ScrollObjectBeforeInitReportsNothing)
{
    LScrollView sv;
    int x = -1, y = -1, w = -1, h = -1;
    sv.GetViewSize(x, y, w, h);
    EXPECT_EQ(-1, w);
    EXPECT_EQ(0, sv.GetPageWidthPixels());
    EXPECT_EQ(0, sv.GetPageHeightPixels());
    EXPECT_EQ(0, sv.GetScrolledPositionVerticalPixels());
    EXPECT_FALSE(sv.IsVScrollVisible());
    sv.SetContentSize(100, 100);  // no window: nothing stored
    EXPECT_EQ(0, sv.contentWidth);
    sv.ScrollVerticallyToPixels(10);
    sv.MoveScrollViewPixels(0, 0, 10, 10);

    // Init by id makes a scroll view with a painted document view; a second Init does nothing.
    sv.Init(host, 0, 0, 0);
    ASSERT_TRUE(sv.IsInitialised());
    EXPECT_TRUE([sv.documentView isKindOfClass:[LCocoaPaintControlImpl class]]);
    EXPECT_EQ(host.contentView, [sv.scrollView superview]);
    NSScrollView* first = sv.scrollView;
    sv.Init(host, 0, 0, 0);
    EXPECT_EQ(first, sv.scrollView);
    sv.MoveScrollViewPixels(0, 0, 200, 100);
    sv.SetContentSize(1000, 50);
    EXPECT_EQ(1000 / s, [sv.documentView frame].size.width);
    EXPECT_GE([sv.documentView frame].size.height, 50 / s);  // at least the visible height
    EXPECT_EQ(&sv, [(LCustomCocoaScrollView*)sv.scrollView llibScrollView]);
    sv.Detach();
    EXPECT_EQ(nullptr, [(LCustomCocoaScrollView*)first llibScrollView]);
}

}  // namespace
