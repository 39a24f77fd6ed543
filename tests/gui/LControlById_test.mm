// Under Xvfb: controls found by id through a window's content view, and the generic control
// operations (text, check state, visibility, enabling, focus, pixel placement).
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>

#import "cocoa/LCocoaWindowImpl.h"
#include "gui/LKey.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"

namespace {

class ControlByIdTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        ASSERT_TRUE(window.Create(400, 300));
        window.InitCommon(kLCocoaDialogCenterScreen, true);
        field = Add([[NSTextField alloc] initWithFrame:NSMakeRect(10, 10, 200, 24)], 11);
        check = Add([[NSButton alloc] initWithFrame:NSMakeRect(10, 50, 200, 24)], 12);
        [(NSButton*)check setButtonType:NSSwitchButton];
        // A plain container view holding a control: nested controls are not found by id.
        NSView* box = [[NSView alloc] initWithFrame:NSMakeRect(10, 100, 300, 100)];
        NSTextField* nested = [[NSTextField alloc] initWithFrame:NSMakeRect(0, 0, 100, 24)];
        [nested setTag:13];
        [box addSubview:nested];
        [nested release];
        [window.contentView addSubview:box];
        [box release];
        GuiPumpEvents(200);
    }
    void TearDown() override
    {
        if (window.contentView) window.DestroyCommon();
        GuiPumpEvents(30);
        [pool drain];
    }
    NSView* Add(NSControl* control, int id)
    {
        [control setTag:id];
        [window.contentView addSubview:control];
        [control release];
        return control;
    }
    NSAutoreleasePool* pool = nil;
    GuiTestWindow window;
    NSView* field = nil;
    NSView* check = nil;
};

TEST_F(ControlByIdTest, LookupByIdCoversDirectSubviewsOnly)
{
    EXPECT_EQ(field, window.GetControlHandle(11));
    EXPECT_EQ(check, LMacWindow::GetControlHandle(window.contentView, 12));
    EXPECT_EQ(nil, window.GetControlHandle(13));  // inside a plain container
    EXPECT_EQ(nil, window.GetControlHandle(99));
    EXPECT_EQ(nil, LMacWindow::GetControlHandle(nil, 11));
    EXPECT_EQ(&window, LMacWindow::GetControlParent(field));
    EXPECT_EQ(nullptr, LMacWindow::GetControlParent(window.contentView));
}

TEST_F(ControlByIdTest, TextGoesInAndOutAsUtf8WithinTheBuffer)
{
    window.SetText(11, "  hello w\xC3\xB6rld  ");
    char buf[260];
    window.GetText(11, buf);
    EXPECT_STREQ("  hello w\xC3\xB6rld  ", buf);
    window.GetTextAndTrim(11, buf);
    EXPECT_STREQ("hello w\xC3\xB6rld", buf);
    std::string longText(300, 'x');
    window.SetText(11, longText.c_str());
    window.GetText(11, buf);
    EXPECT_EQ(std::string(259, 'x'), buf);
    LStringLongTemplate<char> whole;
    window.GetText(11, whole);
    EXPECT_EQ(longText, whole.c_str());
    // 258 ASCII characters and a two-byte one: the cut never splits the character.
    std::string mixed = std::string(258, 'y') + "\xC3\xA9";
    window.SetText(11, mixed.c_str());
    window.GetText(11, buf);
    EXPECT_EQ(std::string(258, 'y'), buf);
    // Wrong id or kind: empty, and setters leave things alone.
    strcpy(buf, "junk");
    window.GetText(99, buf);
    EXPECT_STREQ("", buf);
    window.SetText(12, "not a text control");
    EXPECT_STRNE("not a text control", [[(NSButton*)check title] UTF8String]);
}

TEST_F(ControlByIdTest, CheckStateVisibilityAndEnabling)
{
    EXPECT_FALSE(window.GetCheck(12));
    window.SetCheck(12, true);
    EXPECT_TRUE(window.GetCheck(12));
    window.SetCheck(11, true);  // not a button
    EXPECT_FALSE(window.GetCheck(11));

    window.ShowControl(11, false);
    EXPECT_TRUE([field isHidden]);
    window.ShowControl(11, true);
    EXPECT_FALSE([field isHidden]);

    window.EnableControl(11, false);
    EXPECT_FALSE([(NSControl*)field isEnabled]);
    [(LCocoaWindowImpl*)window.cocoaWindow setEnabled:NO];
    window.EnableControl(11, true);  // a disabled window enables nothing
    EXPECT_FALSE([(NSControl*)field isEnabled]);
    window.EnableControl(12, false);  // disabling always goes through
    EXPECT_FALSE([(NSControl*)check isEnabled]);
    [(LCocoaWindowImpl*)window.cocoaWindow setEnabled:YES];
    window.EnableControl(11, true);
    EXPECT_TRUE([(NSControl*)field isEnabled]);
}

TEST_F(ControlByIdTest, FocusAndPixelPlacement)
{
    window.SetFocus(11);
    GuiPumpEvents(100);
    EXPECT_TRUE(window.IsControlFocus(11));
    EXPECT_FALSE(window.IsControlFocus(12));
    [window.cocoaWindow makeKeyAndOrderFront:nil];
    GuiPumpEvents(100);
    if ([NSApp keyWindow] == window.cocoaWindow) EXPECT_TRUE(LMacWindow::IsEditControlFocus());

    double s = window.GetBackingScaleFactor();
    window.MoveControlPixels(11, 30, 40, 150, 22);
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(window.GetControlPixels(11, x, y, w, h));
    EXPECT_EQ(30, x);
    EXPECT_EQ(40, y);
    EXPECT_EQ(150, w);
    EXPECT_EQ(22, h);
    EXPECT_DOUBLE_EQ(30 / s, [field frame].origin.x);
    EXPECT_FALSE(window.GetControlPixels(99, x, y, w, h));
}

}  // namespace

namespace {

// A control's tip names the key of its command as the user presses it; a control without a row
// keeps its plain text, and the first row for the command is the one shown.
TEST_F(ControlByIdTest, ToolTipsNameTheKeyOfTheirCommand)
{
    const LKeyToCommandMap keys[] = {
        {LKey(0x30052), 11},            // Ctrl+Shift+R
        {LKey::FromCode(kLKeyF2), 11},  // a second key of the same command: not shown
        {LKey::FromCode(kLKeyF5, LKey::kOption), 99},
    };
    const LMacWindow::ToolListItem items[] = {{11, "Refresh"}, {12, "Show hidden files"}, {404, "no such control"}};
    LMacWindow::LToolTip tip;
    window.AddTools(tip, items, 3, keys, 3);
    EXPECT_STREQ("Refresh (Ctrl+Shift+R)", [[field toolTip] UTF8String]);
    EXPECT_STREQ("Show hidden files", [[check toolTip] UTF8String]);
    window.UpdateTool(tip, 12, "Hidden files", nullptr, keys, 3);
    EXPECT_STREQ("Hidden files", [[check toolTip] UTF8String]);
    const LKeyToCommandMap f2[] = {{LKey::FromCode(kLKeyF2), 12}};
    window.UpdateTool(tip, 12, "Hidden files", nullptr, f2, 1);
    EXPECT_STREQ("Hidden files (F2)", [[check toolTip] UTF8String]);
}

}  // namespace
