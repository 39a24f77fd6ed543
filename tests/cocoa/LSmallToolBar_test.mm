// Under Xvfb: the painted small-icon bar over its placeholder: buttons placed by the table
// (a space takes half a button), laid out again by cell sizes, pressed by the pointer (a
// release posts the command, a press that leaves first posts nothing), disabled buttons
// inert and pale, shown and hidden with the state stored.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaPaintControlImpl.h"
#import "cocoa/support/CocoaTestIcons.h"
#import "cocoa/support/CocoaTestSupport.h"
#import "cocoa/support/CocoaToolbarTestWindow.h"
#include "foundation/LSettings.h"
#include "gui/LSmallToolBarButton.h"

namespace {

const LToolBar::ToolBarItem kItems[] = {
    {LToolBar::kTypeSmallButton, 2001, 100, "Up", "Up", "Go up", 0, 0},
    {LToolBar::kTypeSmallButton, 2002, 101, "Refresh", "Refresh", "Refresh the list", 0, 0},
    {LToolBar::kTypeFlexibleSpace, 0, 0, "", "", "", 0, 0},
    {LToolBar::kTypeSmallButton, 2003, 102, "Delete", "Delete", "", 0, 0},
};

NSColor* ReadBack(NSView* view, int x, int y)
{
    [view display];
    [view lockFocus];
    NSBitmapImageRep* rep = [[NSBitmapImageRep alloc] initWithFocusedViewRect:[view bounds]];
    [view unlockFocus];
    NSColor* c = [[rep colorAtX:x y:y] colorUsingColorSpaceName:NSDeviceRGBColorSpace];
    [rep release];
    return c;
}
int Channel(CGFloat v) { return (int)(v * 255 + 0.5); }

class SmallToolBarTest : protected CocoaAppFirst, public ::testing::Test {
protected:
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        const char* away[] = {"xdotool", "mousemove", "2", "2", nullptr};
        ASSERT_TRUE(CocoaTestRun(away));
        ASSERT_TRUE(icons.Add(100, 200, 40, 40));
        ASSERT_TRUE(icons.Add(101, 40, 160, 60));
        ASSERT_TRUE(icons.Add(102, 40, 60, 200));
        w = new ToolbarTestWindow;
        ASSERT_TRUE(w->Create(600, 400));
        w->SetToolBarName("Local");
        w->AddEditToolBar(801);
        w->MoveControlPixels(801, 10, 20, 400, 30);
        w->SetCustomToolBarSmallIcons(*w, 801, kItems, 4, 0, nullptr, 0);
        CocoaTestPump(0.3);
    }
    void TearDown() override
    {
        if (w->IsWindowValid()) w->DestroyCommon();
        delete w;
        CocoaTestPump(0.05);
        [pool drain];
    }
    LSmallToolBarButton* Button(int id)
    {
        for (size_t i = 0; i < w->buttons.size; ++i)
            if ([w->buttons[i]->view tag] == id) return w->buttons[i];
        return nullptr;
    }
    bool Press(int id, int& x, int& y)
    {
        CocoaTestViewScreenPoint(Button(id)->view, NSMakePoint(15, 15), x, y);
        return CocoaTestMouseMove(x, y) && CocoaTestMouseDown();
    }

    NSAutoreleasePool* pool = nil;
    CocoaTestIconRoot icons;
    ToolbarTestWindow* w = nullptr;
};

TEST_F(SmallToolBarTest, ButtonsStandWhereTheTablePutsThem)
{
    ASSERT_EQ(3u, w->buttons.size);
    ASSERT_EQ(1.0, w->GetBackingScaleFactor());
    int x, y, bw, bh;
    ASSERT_TRUE(w->GetControlPixels(2001, x, y, bw, bh));
    EXPECT_EQ((std::vector<int>{10, 20, 30, 30}), (std::vector<int>{x, y, bw, bh}));
    ASSERT_TRUE(w->GetControlPixels(2002, x, y, bw, bh));
    EXPECT_EQ(40, x);
    ASSERT_TRUE(w->GetControlPixels(2003, x, y, bw, bh));
    EXPECT_EQ(85, x);  // the space: back half a button, then on by one
    NSView* v = Button(2001)->view;
    EXPECT_EQ(1u, [LAssociatedData getDataForObject:v withKey:&kLToolBarMaxDataKey]);
    EXPECT_STREQ("Go up", [[v toolTip] UTF8String]);
    EXPECT_NE(nullptr, w->background);
    EXPECT_EQ(4u, w->items.size);

    w->ToolBarResize();
    int cw = (int)w->charWidthPixels, g = (int)(2.5 * w->charWidthPixels + 0.5),
        h = (int)(1.17 * w->charHeightPixels + 0.5);
    (void)cw;
    int cwidth, cheight;
    w->GetClientSize(cwidth, cheight);
    ASSERT_TRUE(w->GetControlPixels(801, x, y, bw, bh));
    EXPECT_EQ(cwidth, bw);
    int top = (h < 30 ? (30 - h) / 2 : 0) + 20;
    int expect = 10 + g;
    for (int id : {2001, 2002}) {
        ASSERT_TRUE(w->GetControlPixels(id, x, y, bw, bh));
        EXPECT_EQ((std::vector<int>{expect, top, g, h}), (std::vector<int>{x, y, bw, bh})) << id;
        expect += 2 * g;
    }
    expect += (int)(0.75 * w->charWidthPixels + 0.5) - 2 * g + 2 * g;
    ASSERT_TRUE(w->GetControlPixels(2003, x, y, bw, bh));
    EXPECT_EQ(expect, x);
}

TEST_F(SmallToolBarTest, AReleaseOnThePressedButtonPostsItsCommand)
{
    int x, y;
    ASSERT_TRUE(Press(2001, x, y));
    ASSERT_TRUE(CocoaTestPumpUntil([&] { return Button(2001)->bPressed; }, 5));
    NSColor* edge = ReadBack(Button(2001)->view, 0, 15);
    EXPECT_NEAR(130, Channel([edge redComponent]), 3);  // the frame
    NSColor* inside = ReadBack(Button(2001)->view, 1, 15);
    EXPECT_GT(Channel([inside redComponent]), 160);  // the gradient, 160 to 210 down the button
    EXPECT_LT(Channel([inside redComponent]), 210);
    EXPECT_TRUE(CocoaTestScreenshot("toolbar-small-icons-pressed"));
    ASSERT_TRUE(CocoaTestMouseUp());
    ASSERT_TRUE(CocoaTestPumpUntil([&] { return !w->commands.empty(); }, 5));
    EXPECT_EQ(2001, w->commands[0].first);
    EXPECT_FALSE(Button(2001)->bPressed);
}

TEST_F(SmallToolBarTest, APressThatLeavesPostsNothing)
{
    int x, y;
    ASSERT_TRUE(Press(2002, x, y));
    ASSERT_TRUE(CocoaTestPumpUntil([&] { return Button(2002)->bPressed; }, 5));
    ASSERT_TRUE(CocoaTestMouseMove(x, y + 120));
    ASSERT_TRUE(CocoaTestPumpUntil([&] { return !Button(2002)->bPressed; }, 5));
    ASSERT_TRUE(CocoaTestMouseUp());
    CocoaTestPump(0.5);
    EXPECT_TRUE(w->commands.empty());
}

TEST_F(SmallToolBarTest, ADisabledButtonIsInertAndPale)
{
    NSColor* before = ReadBack(Button(2002)->view, 15, 15);
    w->EnableToolBarItem(2002, false);
    CocoaTestPump(0.2);
    NSColor* after = ReadBack(Button(2002)->view, 15, 15);
    // Green icon (40, 160, 60): the disabled image is grey 0.3 R + 0.59 G + 0.11 B = 113 at
    // half opacity, and the paint-control base dims a disabled control by half again, over the
    // bar's background.
    int bar = Channel([ReadBack(w->GetControlHandle(801), 390, 15) greenComponent]);
    EXPECT_NEAR(160, Channel([before greenComponent]), 3);
    EXPECT_NEAR(0.25 * 113 + 0.75 * bar, Channel([after greenComponent]), 4);
    EXPECT_NEAR(Channel([after redComponent]), Channel([after greenComponent]), 3);
    EXPECT_TRUE(CocoaTestScreenshot("toolbar-small-icons-disabled"));
    int x, y;
    ASSERT_TRUE(Press(2002, x, y));
    CocoaTestPump(0.3);
    EXPECT_FALSE(Button(2002)->bPressed);
    ASSERT_TRUE(CocoaTestMouseUp());
    CocoaTestPump(0.5);
    EXPECT_TRUE(w->commands.empty());
}

TEST_F(SmallToolBarTest, HidingHidesTheBarAndItsButtons)
{
    EXPECT_TRUE(w->IsToolBarShown());
    w->ShowToolBar(false);
    EXPECT_FALSE(w->IsToolBarShown());
    for (int id : {801, 2001, 2002, 2003})
        EXPECT_TRUE([w->GetControlHandle(id) isHidden]) << id;
    char state[260];
    LUserSettingGetString("ToolBarState", "Local", "", state);
    EXPECT_STREQ("0", state);
    w->ShowToolBar(true);
    EXPECT_FALSE([w->GetControlHandle(2003) isHidden]);
    LUserSettingGetString("ToolBarState", "Local", "", state);
    EXPECT_STREQ("1", state);
}

}  // namespace
