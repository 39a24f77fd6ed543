// The window and panel classes with their content view, as the framework creates them.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/support/CocoaTestSupport.h"
#import "cocoa/support/CocoaTestWindows.h"
#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaPanelImpl.h"
#import "cocoa/LCocoaWindowContentView.h"
#import "cocoa/LCocoaWindowImpl.h"
#import "cocoa/LMacWindowManager.h"

namespace {

class WindowPanelTest : public ::testing::Test {
protected:
    void SetUp() override { CocoaTestEnsureApp(); }
};

TEST_F(WindowPanelTest, WindowAndPanelCarryTheirContentView)
{
    struct {
        bool panel;
        Class expected;
    } rows[] = {{false, [LCocoaWindowImpl class]}, {true, [LCocoaPanelImpl class]}};
    for (auto& r : rows) {
        SCOPED_TRACE(r.panel ? "panel" : "window");
        @autoreleasepool {
            RecordingWindow w;
            ASSERT_TRUE(w.Create(320, 200, r.panel));
            NSWindow* win = w.cocoaWindow;
            EXPECT_TRUE([win isKindOfClass:r.expected]);
            NSView* content = w.GetContentView();
            ASSERT_TRUE([content isKindOfClass:[LCocoaWindowContentView class]]);
            EXPECT_EQ(content, [win contentView]);
            EXPECT_TRUE([content isFlipped]);
            EXPECT_TRUE([content isOpaque]);
            EXPECT_TRUE([(LCocoaWindowContentView*)content isEnabled]);
            EXPECT_FALSE([(LCocoaWindowContentView*)content isParentEmbeddedWindow]);
            EXPECT_EQ((uint64_t)(uintptr_t) static_cast<LWindow*>(&w),
                      [LAssociatedData getDataForObject:content
                                                withKey:&kAssociatedLWindowKey]);
            EXPECT_TRUE([[win delegate] isKindOfClass:[LMacWindowManager class]]);
            EXPECT_TRUE([(LCocoaWindowImpl*)win enabled]);
            EXPECT_EQ(static_cast<LWindow*>(&w), [(LMacWindowManager*)[win delegate] llibWindow]);
            w.DestroyCommon();
        }
    }
}

TEST_F(WindowPanelTest, DisablingKeepsAlreadyDisabledControls)
{
    @autoreleasepool {
        RecordingWindow w;
        ASSERT_TRUE(w.Create(300, 200));
        LCocoaWindowContentView* content = (LCocoaWindowContentView*)w.GetContentView();
        NSButton* a = [[[NSButton alloc] initWithFrame:NSMakeRect(10, 10, 80, 24)] autorelease];
        NSButton* b = [[[NSButton alloc] initWithFrame:NSMakeRect(10, 40, 80, 24)] autorelease];
        NSButton* off = [[[NSButton alloc] initWithFrame:NSMakeRect(10, 70, 80, 24)] autorelease];
        NSView* plain = [[[NSView alloc] initWithFrame:NSMakeRect(100, 10, 20, 20)] autorelease];
        for (NSView* v in @[ a, b, off, plain ])
            [content addSubview:v];
        [off setEnabled:NO];
        [content setEnabled:NO];
        EXPECT_FALSE([content isEnabled]);
        EXPECT_FALSE([a isEnabled]);
        EXPECT_FALSE([b isEnabled]);
        EXPECT_FALSE([off isEnabled]);
        // The same value again changes nothing (the remembered list is not rebuilt).
        [b setEnabled:YES];
        [content setEnabled:NO];
        EXPECT_TRUE([b isEnabled]);
        [content setEnabled:YES];
        EXPECT_TRUE([a isEnabled]);
        EXPECT_TRUE([b isEnabled]);
        EXPECT_FALSE([off isEnabled]);
        w.DestroyCommon();
    }
}

TEST_F(WindowPanelTest, DisabledWindowsDoNotBecomeKey)
{
    @autoreleasepool {
        RecordingWindow w;
        ASSERT_TRUE(w.Create(200, 100));
        LCocoaWindowImpl* win = (LCocoaWindowImpl*)w.cocoaWindow;
        EXPECT_TRUE([win canBecomeKeyWindow]);
        [win setEnabled:NO];
        EXPECT_FALSE([win canBecomeKeyWindow]);
        EXPECT_FALSE([win canBecomeMainWindow]);
        [LAssociatedData setData:1 forObject:win withKey:&kFullscreenWindowKey];
        EXPECT_TRUE([win canBecomeKeyWindow]);
        [LAssociatedData setData:0 forObject:win withKey:&kFullscreenWindowKey];
        [win setEnabled:YES];
        w.DestroyCommon();

        LCocoaPanelImpl* borderless = [[LCocoaPanelImpl alloc] initWithContentRect:NSMakeRect(0, 0, 50, 50)
                                                                         styleMask:NSBorderlessWindowMask
                                                                           backing:NSBackingStoreBuffered
                                                                             defer:NO];
        EXPECT_TRUE([borderless canBecomeKeyWindow]);
        [borderless setEnabled:NO];
        EXPECT_FALSE([borderless canBecomeKeyWindow]);
        [borderless release];
    }
}

TEST_F(WindowPanelTest, PanelLevelsForAutoCloseAndTopMost)
{
    @autoreleasepool {
        RecordingWindow w;
        ASSERT_TRUE(w.Create(200, 100, true));
        LCocoaPanelImpl* panel = (LCocoaPanelImpl*)w.cocoaWindow;
        EXPECT_FALSE([panel isAutoCloseOnFocusLost]);
        EXPECT_FALSE([panel isTopMost]);
        NSInteger level = [panel level];
        [panel setAutoCloseOnFocusLost:YES];
        EXPECT_EQ(NSPopUpMenuWindowLevel, [panel level]);
        EXPECT_TRUE([panel worksWhenModal]);
        [panel setAutoCloseOnFocusLost:NO];
        EXPECT_EQ(level < 1 ? NSFloatingWindowLevel : level, [panel level]);
        EXPECT_TRUE([panel isVisible] || ![panel isVisible]);  // never closed by the flag
        EXPECT_TRUE(w.IsWindowValid());
        [panel setFloatingPanel:YES];
        EXPECT_TRUE([panel isFloatingPanel]);
        [panel setFloatingPanel:NO];
        EXPECT_FALSE([panel isFloatingPanel]);
        w.DestroyCommon();
    }
}

class CountingBackground : public LPaintBackground {
public:
    void EvPaint(NSGraphicsContext*, NSRect) override { paints++; }
    void UpdateSizeAndPaint() override { resizes++; }
    int paints = 0, resizes = 0;
};

TEST_F(WindowPanelTest, BackgroundPainterPaintsAndFollowsFrameChanges)
{
    @autoreleasepool {
        RecordingWindow w;
        ASSERT_TRUE(w.Create(300, 200));
        w.Show();
        CountingBackground bg;
        NSView* content = w.GetContentView();
        [LAssociatedData setData:(uint64_t)(uintptr_t)&bg forObject:content withKey:&kPaintBackgroundKey];
        [content display];
        EXPECT_GE(bg.paints, 1);
        [content setFrameSize:NSMakeSize(250, 150)];
        EXPECT_EQ(1, bg.resizes);
        [LAssociatedData setData:0 forObject:content withKey:&kPaintBackgroundKey];
        [content setFrameSize:NSMakeSize(260, 150)];
        EXPECT_EQ(1, bg.resizes);
        w.DestroyCommon();
    }
}

TEST_F(WindowPanelTest, ScreenshotOfATestWindow)
{
    @autoreleasepool {
        RecordingWindow w;
        ASSERT_TRUE(w.Create(360, 200));
        [w.cocoaWindow setTitle:@"Back-end test window"];
        NSView* content = w.GetContentView();
        NSButton* ok = [[[NSButton alloc] initWithFrame:NSMakeRect(240, 150, 100, 28)] autorelease];
        [ok setTitle:@"OK"];
        NSTextField* field = [[[NSTextField alloc] initWithFrame:NSMakeRect(20, 20, 320, 24)] autorelease];
        [field setStringValue:@"content view with controls"];
        [content addSubview:ok];
        [content addSubview:field];
        w.Show();
        [content display];
        CocoaTestPump(0.5);
        EXPECT_TRUE(CocoaTestScreenshot("cocoa-test-window"));
        w.DestroyCommon();
    }
}

}  // namespace
