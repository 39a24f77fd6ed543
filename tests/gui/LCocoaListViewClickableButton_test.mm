// Under Xvfb: the list cell's clickable button, clicked, Shift-clicked and pressed then dragged
// out by xdotool.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#import "cocoa/LCocoaListViewClickableButton.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"
#include "support/GuiTestSupport.h"

static int gPressesPassedOn = 0;
static int gActions = 0;

// The button's superview: counts the presses the button passes on.
@interface ClickableButtonHost : NSView
@end
@implementation ClickableButtonHost
- (void)mouseDown:(NSEvent*)event
{
    (void)event;
    gPressesPassedOn++;
}
- (void)buttonPressed:(id)sender
{
    (void)sender;
    gActions++;
}
@end

namespace {

class ClickableButtonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        ASSERT_TRUE(window.Create(300, 200));
        window.InitCommon(kLCocoaDialogCenterScreen, true);
        host = [[[ClickableButtonHost alloc] initWithFrame:NSMakeRect(10, 10, 280, 180)] autorelease];
        [window.contentView addSubview:host];
        button = [[[LCocoaListViewClickableButton alloc] initWithFrame:NSMakeRect(20, 20, 80, 24)] autorelease];
        [button setTitle:@"Open"];
        [button setTarget:host];
        [button setAction:@selector(buttonPressed:)];
        [host addSubview:button];
        window.ShowWindow(true);
        GuiPumpEvents(200);
        // Modifier keys reach GNUstep only in the window that has the keyboard.
        NSWindow* w = [button window];
        GuiWaitProcessPumping(GuiStartActivateWindow(w));
        ASSERT_TRUE(GuiWaitKeyFocus(w));
        gPressesPassedOn = gActions = 0;
    }
    void TearDown() override
    {
        if (window.contentView) window.DestroyCommon();
        GuiPumpEvents(30);
        [pool drain];
    }
    // Runs xdotool with args after a move to the button's centre.
    void Drive(std::vector<std::string> args)
    {
        NSPoint c = GuiScreenCentre(button);
        args.insert(args.begin(), {"xdotool", "mousemove", std::to_string((int)c.x), std::to_string((int)c.y), "sleep", "0.2"});
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        argv.push_back(nullptr);
        ASSERT_EQ(0, GuiWaitProcessPumping(GuiSpawn(argv.data())));
        GuiPumpEvents(300);
    }
    NSAutoreleasePool* pool = nil;
    GuiTestWindow window;
    ClickableButtonHost* host = nil;
    LCocoaListViewClickableButton* button = nil;
};

TEST_F(ClickableButtonTest, AClickSendsTheAction)
{
    Drive({"mousedown", "1", "sleep", "0.1", "mouseup", "1"});
    EXPECT_EQ(1, gActions);
    EXPECT_EQ(0, gPressesPassedOn);
}

TEST_F(ClickableButtonTest, ShiftAndControlClicksGoToTheList)
{
    Drive({"keydown", "shift", "mousedown", "1", "sleep", "0.1", "mouseup", "1", "keyup", "shift"});
    Drive({"keydown", "ctrl", "mousedown", "1", "sleep", "0.1", "mouseup", "1", "keyup", "ctrl"});
    EXPECT_EQ(0, gActions);
    EXPECT_EQ(2, gPressesPassedOn);
}

TEST_F(ClickableButtonTest, APressDraggedOutGoesToTheListAndSendsNothing)
{
    NSPoint c = GuiScreenCentre(button);
    Drive({"mousedown", "1", "sleep", "0.1", "mousemove", std::to_string((int)c.x + 10), std::to_string((int)c.y), "sleep", "0.1",
           "mousemove", std::to_string((int)c.x + 120), std::to_string((int)c.y + 60), "sleep", "0.2", "mouseup", "1"});
    EXPECT_EQ(0, gActions);
    EXPECT_EQ(1, gPressesPassedOn);
}

}  // namespace
