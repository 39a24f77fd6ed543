// A view's user action reaching its window object: Command, then EnableControls while the
// window is still live and visible; posted commands later from the run loop.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/support/CocoaTestSupport.h"
#import "cocoa/support/CocoaTestWindows.h"
#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaViewCategory.h"
#import "cocoa/LCocoaWindowCategory.h"
#include "gui/LCommandCodes.h"

namespace {

struct SendCase {
    const char* name;
    bool registered;  // an id is registered for the event key
    bool visible;     // the window is on screen
    RecordingWindow::Action action;
    bool expectCommand;
    int expectEnables;
    BOOL expectAnswer;
};

class CommandRoutingTest : public ::testing::Test {
protected:
    void SetUp() override { CocoaTestEnsureApp(); }
};

TEST_F(CommandRoutingTest, SendFromControlTable)
{
    const SendCase cases[] = {
        {"registered, visible", true, true, RecordingWindow::kNothing, true, 1, YES},
        {"nothing registered refreshes a visible window", false, true, RecordingWindow::kNothing, false, 1, NO},
        {"nothing registered, hidden window", false, false, RecordingWindow::kNothing, false, 0, NO},
        {"registered, hidden window: no refresh", true, false, RecordingWindow::kNothing, true, 0, YES},
        {"handler hides its window: no refresh", true, true, RecordingWindow::kHide, true, 0, YES},
        {"handler destroys its window: no refresh", true, true, RecordingWindow::kDestroy, true, 0, YES},
    };
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.name);
        @autoreleasepool {
            RecordingWindow w;
            ASSERT_TRUE(w.Create(300, 200));
            if (c.visible) w.Show();
            NSView* control = [[[NSView alloc] initWithFrame:NSMakeRect(10, 10, 50, 20)] autorelease];
            [w.GetContentView() addSubview:control];
            if (c.registered) [control setCommandId:1234 forKey:&keyCmdCoolButtonCommandUp];
            w.actionOn = 1234;
            w.action = c.action;
            CocoaTestPump(0.1);
            w.enables = 0;
            w.commands.clear();
            BOOL answer = [control sendCommandWithKey:&keyCmdCoolButtonCommandUp toWindow:&w];
            EXPECT_EQ(c.expectAnswer, answer);
            EXPECT_EQ(c.expectCommand ? 1u : 0u, w.commands.size());
            if (c.expectCommand && !w.commands.empty()) {
                EXPECT_EQ(1234, w.commands[0].first);
                EXPECT_EQ(0, w.commands[0].second);
            }
            EXPECT_EQ(c.expectEnables, w.enables);
            if (w.IsWindowValid()) w.DestroyCommon();
        }
    }
}

TEST_F(CommandRoutingTest, ExtraDetailAndClosingWindow)
{
    @autoreleasepool {
        RecordingWindow w;
        ASSERT_TRUE(w.Create(200, 100));
        w.Show();
        NSView* content = w.GetContentView();
        EXPECT_TRUE([content sendCommand:7 withExtraDetail:99 toWindow:&w]);
        ASSERT_EQ(1u, w.commands.size());
        EXPECT_EQ(99, w.commands[0].second);
        // A closing window gets nothing, not even a refresh.
        w.bClosing = true;
        int enables = w.enables;
        EXPECT_FALSE([content sendCommand:8 toWindow:&w]);
        EXPECT_FALSE([content sendCommand:-1 toWindow:&w]);
        EXPECT_EQ(1u, w.commands.size());
        EXPECT_EQ(enables, w.enables);
        w.bClosing = false;
        w.DestroyCommon();
    }
}

// A control that outlives its window object must not call through the stale pointer.
TEST_F(CommandRoutingTest, FreedWindowObjectIsNeverCalled)
{
    @autoreleasepool {
        NSWindow* host = [[NSWindow alloc] initWithContentRect:NSMakeRect(100, 100, 200, 100)
                                                     styleMask:NSTitledWindowMask
                                                       backing:NSBackingStoreBuffered
                                                         defer:NO];
        [host setReleasedWhenClosed:NO];
        NSView* control = [[[NSView alloc] initWithFrame:NSMakeRect(0, 0, 20, 20)] autorelease];
        [[host contentView] addSubview:control];
        RecordingWindow* w = new RecordingWindow;
        ASSERT_TRUE(w->Create(100, 100));
        LMacWindow* stale = w;
        delete w;
        EXPECT_FALSE([control sendCommand:5 toWindow:stale]);
        EXPECT_FALSE([control sendCommand:-1 toWindow:stale]);
        EXPECT_FALSE([control postCommand:5 toWindow:stale]);
        [host close];
        [host release];
    }
}

TEST_F(CommandRoutingTest, PostedCommandArrivesLaterWithRefresh)
{
    @autoreleasepool {
        RecordingWindow w;
        ASSERT_TRUE(w.Create(200, 100));
        w.Show();
        w.commands.clear();
        w.enables = 0;
        NSView* content = w.GetContentView();
        EXPECT_FALSE([content postCommand:-1 toWindow:&w]);
        EXPECT_TRUE([content postCommand:4321 toWindow:&w]);
        EXPECT_TRUE(w.commands.empty());  // never before the current event ends
        EXPECT_TRUE(CocoaTestPumpUntil([&] { return !w.commands.empty(); }, 3));
        ASSERT_EQ(1u, w.commands.size());
        EXPECT_EQ(4321, w.commands[0].first);
        EXPECT_EQ(1, w.enables);
        // Posted, then the window goes before delivery: nothing arrives.
        w.commands.clear();
        EXPECT_TRUE([content postCommand:55 toWindow:&w]);
        w.DestroyCommon();
        CocoaTestPump(0.3);
        EXPECT_TRUE(w.commands.empty());
        EXPECT_FALSE([content postCommand:56 toWindow:&w]);
    }
}

TEST_F(CommandRoutingTest, LoseEditControlFocusActsOncePerEvent)
{
    @autoreleasepool {
        RecordingWindow w;
        ASSERT_TRUE(w.Create(300, 120));
        w.Show();
        NSTextField* field = [[[NSTextField alloc] initWithFrame:NSMakeRect(10, 10, 150, 22)] autorelease];
        NSView* other = [[[NSView alloc] initWithFrame:NSMakeRect(10, 50, 20, 20)] autorelease];
        [w.GetContentView() addSubview:field];
        [w.GetContentView() addSubview:other];
        NSWindow* win = w.cocoaWindow;
        [win makeFirstResponder:field];
        CocoaTestPump(0.1);
        ASSERT_TRUE([[win firstResponder] isKindOfClass:[NSTextView class]]);  // the field editor
        [other loseEditControlFocus];
        EXPECT_FALSE([[win firstResponder] isKindOfClass:[NSTextView class]]);
        EXPECT_TRUE([win firstResponderResignDone]);
        // A second ask within the same turn does nothing, even with editing resumed.
        [win makeFirstResponder:field];
        [other loseEditControlFocus];
        EXPECT_TRUE([[win firstResponder] isKindOfClass:[NSTextView class]]);
        EXPECT_TRUE(CocoaTestPumpUntil([&] { return ![win firstResponderResignDone]; }, 2));
        [other loseEditControlFocus];
        EXPECT_FALSE([[win firstResponder] isKindOfClass:[NSTextView class]]);
        w.DestroyCommon();
    }
}

}  // namespace
