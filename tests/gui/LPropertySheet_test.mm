// Under Xvfb: property sheets with generated pages, driven inside their modal loop: tabs
// clicked with xdotool resize the window to each page (or to the labels when they are wider),
// OK asks only the visited pages and switches to one that refuses, the start tab is clamped,
// a sheet without pages accepts OK, tab changes are refused once closing began, no close box.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/LPropertyTabViewImpl.h"
#import "cocoa/LTabViewMeasure.h"
#include "gui/LCommandCodes.h"
#include "gui/LControlFlags.h"
#include "gui/LMainMenu.h"
#include "gui/LPropertySheet.h"
#include "gui/support/GuiModalScript.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"

namespace {

constexpr int kLabelA = 401, kLabelB = 402;

void BuildPageA(LDialog& d, int x0, int y0, bool)
{
    LStaticFlags flags;
    d.AddStatic(kLabelA, "Host name and port", flags, x0 + 20, y0 + 20, 240, 20);
}

void BuildPageB(LDialog& d, int x0, int y0, bool)
{
    LStaticFlags flags;
    d.AddStatic(kLabelB, "Transfer settings", flags, x0 + 20, y0 + 20, 300, 20);
}

class TestPage : public LPropertyPage {
public:
    void InitDialog() override { initDialogCount++; }
    void Activate() override { trace += 'a'; }
    void Deactivate() override { trace += 'd'; }
    bool CmOk() override
    {
        okCount++;
        return acceptOk;
    }
    int initDialogCount = 0, okCount = 0;
    bool acceptOk = true;
    std::string trace;
};

class TestSheet : public LPropertySheet {
public:
    void EvWindowReady() override
    {
        LPropertySheet::EvWindowReady();
        readyCount++;
    }
    int readyCount = 0;
};

int Rnd(float v) { return (int)(v + 0.5f); }

// The client size a sheet of pageW x pageH points must take (labels narrower than the page).
void ExpectedSize(const LPropertySheet& s, int pageW, int pageH, int& w, int& h)
{
    double scale = s.GetBackingScaleFactor();
    float cw = s.charWidthPixels, ch = s.charHeightPixels;
    int g = Rnd(0.94f * ch), b = Rnd(1.23f * ch);
    w = (int)(scale * pageW) + 2 * Rnd(2 * cw);
    h = (int)(scale * pageH) + 4 * g + 2 * g + b;
}

bool ClientSizeIs(const LPropertySheet& s, int w, int h)
{
    int cw = 0, ch = 0;
    s.GetClientSize(cw, ch);
    return cw == w && ch == h;
}

// Clicks the tab of index as a user would: finds a point of that tab in the tab row.
pid_t ClickTab(LPropertyTabViewImpl* tabs, int index)
{
    NSTabViewItem* item = [tabs tabViewItemAtIndex:index];
    NSRect b = [tabs bounds];
    for (int y = 2; y < 40; y += 2)
        for (int x = 2; x < b.size.width; x += 3) {
            NSPoint p = NSMakePoint(x, y);
            if ([tabs tabViewItemAtPoint:p] != item) continue;
            NSPoint w = [tabs convertPoint:p toView:nil];
            NSPoint sp = [[tabs window] convertBaseToScreen:w];
            NSRect screen = [[NSScreen mainScreen] frame];
            return GuiStartClick((int)sp.x, (int)(screen.size.height - sp.y));
        }
    return -1;
}

class PropertySheetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override { pool = [[NSAutoreleasePool alloc] init]; }
    void TearDown() override
    {
        GuiPumpEvents(30);
        [pool drain];
    }
    NSAutoreleasePool* pool = nil;
    LDialog::OpenGenData dataA{"Site", 300, 120, BuildPageA, false};
    LDialog::OpenGenData dataB{"Transfer", 420, 220, BuildPageB, false};
};

TEST_F(PropertySheetTest, TabsClickedResizeTheWindowToEachPage)
{
    TestSheet sheet;
    TestPage a, b;
    sheet.AddPage(a, dataA, nullptr);
    sheet.AddPage(b, dataB, "Transfers");
    EXPECT_EQ(1, a.initDialogCount);  // created at once
    EXPECT_EQ(1, b.initDialogCount);
    EXPECT_TRUE(a.bVisited);  // the first tab is selected when added
    EXPECT_FALSE(b.bVisited);
    EXPECT_EQ(300, a.pageWidth);
    EXPECT_EQ(220, b.pageHeight);
    EXPECT_STREQ("Site", [sheet.tabView getTabLabel:0]);
    EXPECT_STREQ("Transfers", [sheet.tabView getTabLabel:1]);

    GuiModalScript script;
    int aw = 0, ah = 0, bw = 0, bh = 0;
    pid_t click = -1;
    bool noCloseBox = false;
    script.Add("ready", [&] { return sheet.readyCount == 1 && [sheet.cocoaWindow isVisible]; });
    script.Add("sized for page A", [&] {
        ExpectedSize(sheet, 300, 120, aw, ah);
        return ClientSizeIs(sheet, aw, ah);
    });
    script.Add("screenshot", [&] {
        noCloseBox = ([sheet.cocoaWindow styleMask] & NSClosableWindowMask) == 0;
        GuiPumpEvents(200);
        TakeScreenshot("property-sheet");
        click = ClickTab(sheet.tabView, 1);
        return click > 0;
    });
    script.Add("page B shown", [&] { return [sheet.tabView getCurrentTab] == 1; });
    script.Add("sized for page B", [&] {
        ExpectedSize(sheet, 420, 220, bw, bh);
        return ClientSizeIs(sheet, bw, bh);
    });
    script.Add("back to A", [&] {
        click = ClickTab(sheet.tabView, 0);
        return click > 0;
    });
    script.Add("sized for page A again", [&] { return [sheet.tabView getCurrentTab] == 0 && ClientSizeIs(sheet, aw, ah); });
    script.Add("OK", [&] {
        sheet.PostCommand(kCmdOk);
        return true;
    });
    script.Start();
    EXPECT_TRUE(sheet.Open(nil, "Site properties", 0));
    EXPECT_EQ("", script.Failed());
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(noCloseBox);
    EXPECT_EQ("ada", a.trace);  // activated when added (Open's start tab is that tab), left, shown again
    EXPECT_EQ("ad", b.trace);
    EXPECT_EQ(1, a.okCount);
    EXPECT_EQ(1, b.okCount);            // visited
    EXPECT_EQ(nullptr, a.contentView);  // the pages' windows went with the sheet
    EXPECT_EQ(nullptr, b.contentView);
    EXPECT_EQ(0u, LMainMenu::uRefCount);
}

TEST_F(PropertySheetTest, OkAsksOnlyVisitedPages)
{
    TestSheet sheet;
    TestPage a, b;
    sheet.AddPage(a, dataA, nullptr);
    sheet.AddPage(b, dataB, nullptr);
    GuiModalScript script;
    script.Add("OK", [&] {
        if (sheet.readyCount == 0) return false;
        sheet.PostCommand(kCmdOk);
        return true;
    });
    script.Start();
    EXPECT_TRUE(sheet.Open(nil, "Options", 0));
    EXPECT_EQ(1, a.okCount);
    EXPECT_EQ(0, b.okCount);
}

TEST_F(PropertySheetTest, AnInvalidVisitedPageIsShownAndTheSheetStaysOpen)
{
    TestSheet sheet;
    TestPage a, b;
    a.acceptOk = false;
    sheet.AddPage(a, dataA, nullptr);
    sheet.AddPage(b, dataB, nullptr);
    GuiModalScript script;
    bool stayedOpen = false;
    script.Add("on page B", [&] { return sheet.readyCount == 1 && [sheet.tabView getCurrentTab] == 1; });
    script.Add("OK refused", [&] {
        sheet.SendCommand(kCmdOk);
        stayedOpen = sheet.IsWindowValid() && [sheet.tabView getCurrentTab] == 0;
        a.acceptOk = true;
        sheet.PostCommand(kCmdOk);
        return true;
    });
    script.Start();
    EXPECT_TRUE(sheet.Open(nil, "Options", 1));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(2, a.okCount);
    EXPECT_EQ(1, b.okCount);  // asked once: the first OK stopped at page A
}

TEST_F(PropertySheetTest, StartPastTheLastOpensOnTheLastAndCancelAsksNoPage)
{
    TestSheet sheet;
    TestPage a, b;
    sheet.AddPage(a, dataA, nullptr);
    sheet.AddPage(b, dataB, nullptr);
    GuiModalScript script;
    int tab = -1;
    script.Add("cancel", [&] {
        if (sheet.readyCount == 0) return false;
        tab = [sheet.tabView getCurrentTab];
        sheet.PostCommand(kCmdCancel);
        return true;
    });
    script.Start();
    EXPECT_FALSE(sheet.Open(nil, "Options", 7));
    EXPECT_EQ(1, tab);
    EXPECT_EQ(0, a.okCount + b.okCount);
}

TEST_F(PropertySheetTest, HelpOfThePageReachesTheSheetsParent)
{
    GuiTestWindow owner;
    ASSERT_TRUE(owner.Create(500, 400));
    owner.ShowWindow(true);
    TestSheet sheet;
    TestPage a;
    sheet.AddPage(a, dataA, nullptr);
    GuiModalScript script;
    script.Add("help", [&] {
        if (sheet.readyCount == 0) return false;
        sheet.SendCommand(kCmdHelp);
        return true;
    });
    script.Add("reached the owner", [&] {
        if (owner.helpCount != 1) return false;
        sheet.PostCommand(kCmdCancel);
        return true;
    });
    script.Start();
    EXPECT_FALSE(sheet.Open(owner.contentView, "Help", 0));
    EXPECT_EQ("", script.Failed());
    EXPECT_EQ(1, owner.helpCount);
    owner.DestroyCommon();
}

TEST_F(PropertySheetTest, WithoutPagesOkIsAccepted)
{
    TestSheet sheet;
    GuiModalScript script;
    script.Add("OK", [&] {
        if (sheet.readyCount == 0) return false;
        [(NSButton*)sheet.GetControlHandle(kCmdOk) performClick:nil];
        return true;
    });
    script.Start();
    EXPECT_TRUE(sheet.Open(nil, "Empty", 0));
    EXPECT_EQ("", script.Failed());
}

TEST_F(PropertySheetTest, WideLabelsWidenTheWindowAndTabChangesStopOnceClosing)
{
    TestSheet sheet;
    TestPage a, b;
    LDialog::OpenGenData small("Small", 60, 40, BuildPageA, false);
    sheet.AddPage(a, small, "A first label that is rather long");
    sheet.AddPage(b, small, "And a second one just as long");
    GuiModalScript script;
    bool refused = false;
    int expectedW = 0;
    script.Add("wide", [&] {
        if (sheet.readyCount == 0) return false;
        double s = sheet.GetBackingScaleFactor();
        double labels[2];
        LTabViewLabelWidths(sheet.tabView, labels, 2);
        expectedW = 2 * Rnd(2 * sheet.charWidthPixels);
        for (double l : labels)
            expectedW += (int)(s * ((int)l + 24));
        int w = 0, h = 0;
        sheet.GetClientSize(w, h);
        return w == expectedW;
    });
    script.Add("closing", [&] {
        sheet.Close(kCmdOk);
        [sheet.tabView selectTab:1];
        refused = [sheet.tabView getCurrentTab] == 0;
        return true;
    });
    script.Start();
    EXPECT_TRUE(sheet.Open(nil, "Labels", 0));
    EXPECT_EQ("", script.Failed());
    EXPECT_GT(expectedW, (int)(60 * sheet.GetBackingScaleFactor()) + 2 * Rnd(2 * sheet.charWidthPixels));
    EXPECT_TRUE(refused);
    EXPECT_FALSE(b.bVisited);
}

}  // namespace
