// The window controller: closing (by the user and by the framework), Escape, the character
// cell, and a controller that outlives its window object.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/support/CocoaTestSupport.h"
#import "cocoa/support/CocoaTestWindows.h"
#import "cocoa/LCocoaWindowContentView.h"
#import "cocoa/LMacWindowManager.h"
#include "gui/LCommandCodes.h"
#include "gui/LResizable.h"

namespace {

class CountingResizable : public LResizable {
public:
    bool LayoutControls(int width, int height) override
    {
        layouts++;
        return true;
    }
    int layouts = 0;
};

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override { CocoaTestEnsureApp(); }
};

TEST_F(WindowManagerTest, CloseDetachesChildWindowsAndUnbindsResizeHandler)
{
    @autoreleasepool {
        RecordingWindow w;
        ASSERT_TRUE(w.Create(300, 200));
        w.Show();
        NSWindow* win = [w.cocoaWindow retain];
        LMacWindowManager* manager = [w.windowManager retain];
        CountingResizable resizer;
        resizer.pWindow = &w;
        [manager setResizableHandler:&resizer];
        NSWindow* child = [[NSWindow alloc] initWithContentRect:NSMakeRect(0, 0, 80, 40)
                                                      styleMask:NSBorderlessWindowMask
                                                        backing:NSBackingStoreBuffered
                                                          defer:NO];
        [child setReleasedWhenClosed:NO];
        [win addChildWindow:child ordered:NSWindowAbove];
        ASSERT_EQ(win, [child parentWindow]);

        w.DestroyCommon();  // ends in [manager closeWindow]
        EXPECT_EQ(nil, [child parentWindow]);
        EXPECT_EQ(0u, [[win childWindows] count]);
        EXPECT_EQ(nullptr, [manager llibWindow]);
        EXPECT_EQ(nullptr, [manager resizableHandler]);
        EXPECT_FALSE([win isVisible]);

        // Late notifications reach nothing: neither the handler nor the window object.
        int enables = w.enables;
        [manager windowDidResize:[NSNotification notificationWithName:NSWindowDidResizeNotification object:win]];
        [manager windowDidBecomeKey:[NSNotification notificationWithName:NSWindowDidBecomeKeyNotification object:win]];
        [manager relayoutControls];
        EXPECT_EQ(0, resizer.layouts);
        EXPECT_EQ(enables, w.enables);
        EXPECT_TRUE([manager windowShouldClose:win]);  // no window object: AppKit may close
        [child close];
        [child release];
        [manager release];
        [win release];
    }
}

// The window object is freed without being destroyed first: its controller and views must not
// call through the stale pointer.
TEST_F(WindowManagerTest, ControllerOutlivingItsWindowObject)
{
    @autoreleasepool {
        RecordingWindow* w = new RecordingWindow;
        ASSERT_TRUE(w->Create(200, 100));
        LMacWindowManager* manager = [w->windowManager retain];
        NSWindow* win = [w->cocoaWindow retain];
        delete w;
        EXPECT_EQ(nullptr, [manager llibWindow]);
        [manager windowDidBecomeKey:[NSNotification notificationWithName:NSWindowDidBecomeKeyNotification object:win]];
        [manager windowDidResignKey:[NSNotification notificationWithName:NSWindowDidResignKeyNotification object:win]];
        [manager cancel:nil];
        EXPECT_TRUE([manager windowShouldClose:win]);
        [manager release];
        [win release];
    }
}

TEST_F(WindowManagerTest, UserCloseAsksCmCancel)
{
    @autoreleasepool {
        RecordingWindow w;
        ASSERT_TRUE(w.Create(240, 120));
        w.Show();
        LMacWindowManager* manager = w.windowManager;
        w.allowCancel = false;
        EXPECT_FALSE([manager windowShouldClose:w.cocoaWindow]);
        EXPECT_EQ(1, w.cancels);
        EXPECT_TRUE(w.IsWindowValid());  // stays open
        w.allowCancel = true;
        EXPECT_FALSE([manager windowShouldClose:w.cocoaWindow]);  // the window object closes it
        EXPECT_EQ(2, w.cancels);
        EXPECT_FALSE(w.IsWindowValid());
        EXPECT_EQ(nullptr, w.GetContentView());
    }
}

TEST_F(WindowManagerTest, EscapeSendsCancelOnlyWhenAsked)
{
    @autoreleasepool {
        RecordingWindow w;
        ASSERT_TRUE(w.Create(240, 120));
        w.Show();
        LMacWindowManager* manager = w.windowManager;
        [manager cancel:nil];
        EXPECT_TRUE(w.commands.empty());
        [manager setCloseWindowByEsc:YES];
        [manager cancel:nil];
        ASSERT_EQ(1u, w.commands.size());
        EXPECT_EQ(kCmdCancel, w.commands[0].first);
        w.DestroyCommon();
    }
}

TEST_F(WindowManagerTest, CharacterCellWrittenIntoTheWindowObject)
{
    @autoreleasepool {
        RecordingWindow w;
        ASSERT_TRUE(w.Create(240, 120));
        LMacWindowManager* manager = w.windowManager;
        [manager updateCharacterSize];
        EXPECT_GT([manager charWidthPoints], 0.0f);
        EXPECT_GT([manager charHeightPoints], [manager charWidthPoints]);
        EXPECT_EQ([manager charWidthPoints], floorf([manager charWidthPoints]));  // whole points
        EXPECT_EQ([manager charWidthPoints], w.charWidthPoints);
        EXPECT_EQ([manager charHeightPixels], w.charHeightPixels);
        w.DestroyCommon();
    }
}

TEST_F(WindowManagerTest, ResizeReachesTheHandlerWhileBound)
{
    @autoreleasepool {
        RecordingWindow w;
        ASSERT_TRUE(w.Create(300, 200));
        w.Show();
        w.bInitialised = true;
        CountingResizable resizer;
        resizer.pWindow = &w;
        [w.windowManager setResizableHandler:&resizer];
        NSRect f = [w.cocoaWindow frame];
        [w.cocoaWindow setFrame:NSMakeRect(f.origin.x, f.origin.y, f.size.width + 60, f.size.height + 40) display:YES];
        CocoaTestPump(0.2);
        EXPECT_GE(resizer.layouts, 1);
        [w.windowManager setResizableHandler:NULL];
        int layouts = resizer.layouts;
        [w.cocoaWindow setFrame:f display:YES];
        CocoaTestPump(0.2);
        EXPECT_EQ(layouts, resizer.layouts);
        w.DestroyCommon();
    }
}

TEST_F(WindowManagerTest, EmbeddedWindowList)
{
    @autoreleasepool {
        RecordingWindow w;
        ASSERT_TRUE(w.Create(240, 120));
        LMacWindowManager* manager = w.windowManager;
        LEmbeddedWindow* a = reinterpret_cast<LEmbeddedWindow*>(0x1000);
        [manager addEmbeddedWindow:a];
        [manager removeEmbeddedWindow:reinterpret_cast<LEmbeddedWindow*>(0x2000)];  // absent: nothing
        [manager removeEmbeddedWindow:a];
        [manager removeEmbeddedWindow:a];
        [manager updateCharacterSize];  // no entries left to write into
        w.DestroyCommon();
    }
}

}  // namespace
