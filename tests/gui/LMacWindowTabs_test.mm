// Under Xvfb: tab controls made and driven through the window's tab operations, a tab picked by a
// real click.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#import "cocoa/LCocoaTabViewImpl.h"
#include "gui/LControlFlags.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"
#include "support/GuiTestSupport.h"

namespace {

const int kTabs = 1, kSelected = 77;
const char* const kLabels[] = {"General", "Advanced", "Transfer", nullptr};

class TabsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        ASSERT_TRUE(window.Create(500, 300));
        window.InitCommon(kLCocoaDialogCenterScreen, true);
        ASSERT_NE(nil, window.AddTabControl(kTabs, 10, 10, 400, 200, LTabControlFlags()));
        window.TABInit(kTabs, kLabels);
        window.HandleTABSelChange(kTabs, kSelected);
        window.ShowWindow(true);
        GuiPumpEvents(100);
        window.commands.clear();
    }
    void TearDown() override
    {
        if (window.contentView) window.DestroyCommon();
        GuiPumpEvents(30);
        [pool drain];
    }
    // The labels joined by '|'.
    std::string Labels()
    {
        std::string all;
        char buf[260];
        for (int i = 0; i < window.TABGetCount(kTabs); i++)
            all += std::string(i ? "|" : "") + window.TABGetText(kTabs, i, buf);
        return all;
    }
    int Sent() const
    {
        int n = 0;
        for (const auto& c : window.commands)
            n += c.id == kSelected;
        return n;
    }
    NSAutoreleasePool* pool = nil;
    GuiTestWindow window;
};

TEST_F(TabsTest, OperationsTable)
{
    struct Case {
        const char* what;
        std::function<void(GuiTestWindow&)> act;
        std::string labels;
        int current;
    };
    const Case cases[] = {
        {"made by TABInit in order", [](GuiTestWindow&) {}, "General|Advanced|Transfer", 0},
        {"select 1", [](GuiTestWindow& w) { w.TABSetCurSel(kTabs, 1); }, "General|Advanced|Transfer", 1},
        {"select 7 of 3 gives the last", [](GuiTestWindow& w) { w.TABSetCurSel(kTabs, 7); }, "General|Advanced|Transfer", 2},
        {"insert at 1", [](GuiTestWindow& w) { w.TABInsertTab(kTabs, "Proxy", 1); }, "General|Proxy|Advanced|Transfer", 0},
        {"insert past the end appends", [](GuiTestWindow& w) { w.TABInsertTab(kTabs, "Log", 9); },
         "General|Advanced|Transfer|Log", 0},
        {"remove 1", [](GuiTestWindow& w) { w.TABRemoveTab(kTabs, 1); }, "General|Transfer", 0},
        {"remove a tab that is not there", [](GuiTestWindow& w) { w.TABRemoveTab(kTabs, 3); }, "General|Advanced|Transfer", 0},
        {"clear three", [](GuiTestWindow& w) { w.TABClear(kTabs); }, "", -1},
        {"clear, then init again", [](GuiTestWindow& w) {
             w.TABClear(kTabs);
             w.TABInit(kTabs, kLabels);
         },
         "General|Advanced|Transfer", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.TABClear(kTabs);
        window.TABInit(kTabs, kLabels);
        window.TABSetCurSel(kTabs, 0);
        c.act(window);
        EXPECT_EQ(c.labels, Labels());
        EXPECT_EQ(c.current, window.TABGetCurSel(kTabs));
        EXPECT_EQ((int)std::count(c.labels.begin(), c.labels.end(), '|') + (c.labels.empty() ? 0 : 1), window.TABGetCount(kTabs));
    }
    char buf[260];
    EXPECT_STREQ("", window.TABGetText(kTabs, 5, buf)) << "an index no tab has";
    EXPECT_STREQ("", window.TABGetText(kTabs, -1, buf));
}

TEST_F(TabsTest, ClearingAnEmptyControlSendsNothing)
{
    window.TABClear(kTabs);
    window.commands.clear();
    window.TABClear(kTabs);
    GuiPumpEvents(50);
    EXPECT_EQ(0, window.TABGetCount(kTabs));
    EXPECT_TRUE(window.commands.empty());
}

TEST_F(TabsTest, AnIdThatNamesNoTabControl)
{
    window.AddButton(2, "Button", LButtonFlags(), 10, 250, 80, 24, false);
    char buf[260] = "stale";
    for (int id : {2, 99}) {
        SCOPED_TRACE(id);
        window.TABInit(id, kLabels);
        window.TABInsertTab(id, "X", 0);
        window.TABRemoveTab(id, 0);
        window.TABClear(id);
        window.TABSetCurSel(id, 1);
        window.HandleTABSelChange(id, 5);
        EXPECT_EQ(0, window.TABGetCount(id));
        EXPECT_EQ(0, window.TABGetCurSel(id));
        EXPECT_STREQ("", window.TABGetText(id, 0, buf));
    }
    EXPECT_EQ(3, window.TABGetCount(kTabs));
}

TEST_F(TabsTest, ALongLabelIsCutBetweenCharacters)
{
    std::string label;
    for (int i = 0; i < 150; i++)
        label += "\xc3\xa9";  // é: 300 bytes
    window.TABInsertTab(kTabs, label.c_str(), 0);
    char buf[260];
    memset(buf, 'x', sizeof buf);
    window.TABGetText(kTabs, 0, buf);
    EXPECT_EQ(258u, strlen(buf)) << "129 whole characters in 259 bytes";
    EXPECT_EQ(0, memcmp(buf, label.data(), 258));
}

TEST_F(TabsTest, PickingATabByAClickSendsTheCommand)
{
    NSTabView* tabs = (NSTabView*)window.GetControlHandle(kTabs);
    NSTabViewItem* advanced = [tabs tabViewItemAtIndex:1];
    // The tab row lies above the content rectangle; find the second tab's span along it.
    NSRect content = [tabs contentRect];
    CGFloat y = [tabs isFlipped] ? NSMinY(content) - 8 : NSMaxY(content) + 8;
    CGFloat first = -1, last = -1;
    for (CGFloat x = 0; x < [tabs bounds].size.width; x += 1)
        if ([tabs tabViewItemAtPoint:NSMakePoint(x, y)] == advanced) {
            if (first < 0) first = x;
            last = x;
        }
    ASSERT_GE(first, 0) << "the tab row holds the second tab";
    NSRect r = [[tabs window] convertRectToScreen:[tabs convertRect:NSMakeRect((first + last) / 2, y, 1, 1) toView:nil]];
    int sx = (int)NSMinX(r), sy = (int)([[NSScreen mainScreen] frame].size.height - NSMinY(r));
    ASSERT_EQ(0, GuiWaitProcessPumping(GuiStartClick(sx, sy)));
    GuiPumpUntil([&] { return window.TABGetCurSel(kTabs) == 1; }, 3000);
    EXPECT_EQ(1, window.TABGetCurSel(kTabs));
    EXPECT_EQ(1, Sent());
    EXPECT_TRUE(TakeScreenshot("tab-control"));
}

}  // namespace
