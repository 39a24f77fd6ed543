// A GNUstep window with a button; a real pointer click on it must reach the action.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/GuiTestSupport.h"

@interface SmokeTarget : NSObject {
@public
    void (^onClick)(void);
}
- (void)clicked:(id)sender;
@end

@implementation SmokeTarget
- (void)clicked:(id)sender
{
    if (onClick) onClick();
}
- (void)dealloc
{
    if (onClick) Block_release(onClick);
    [super dealloc];
}
@end

namespace {

void PumpRunLoop(double seconds)
{
    NSDate* until = [NSDate dateWithTimeIntervalSinceNow:seconds];
    while ([until timeIntervalSinceNow] > 0) {
        @autoreleasepool {
            NSEvent* e = [NSApp nextEventMatchingMask:NSAnyEventMask
                                            untilDate:[NSDate dateWithTimeIntervalSinceNow:0.02]
                                               inMode:NSDefaultRunLoopMode
                                              dequeue:YES];
            if (e) [NSApp sendEvent:e];
        }
    }
}

}  // namespace

TEST(ToolchainSmoke, ObjectiveCppLiteralsBlocksAndExceptions)
{
    @autoreleasepool {
        NSArray* a = @[ @"x", @2 ];
        NSDictionary* d = @{@"k" : @"v"};
        EXPECT_EQ(2u, [a count]);
        EXPECT_TRUE([[d objectForKey:@"k"] isEqualToString:@"v"]);
        __block int n = 0;
        void (^inc)(int) = ^(int by) { n += by; };
        inc(3);
        EXPECT_EQ(3, n);
        bool caught = false;
        @try {
            [NSException raise:NSInvalidArgumentException format:@"x"];
        } @catch (NSException* ex) {
            caught = true;
        }
        EXPECT_TRUE(caught);
    }
}

TEST(ToolchainSmoke, RealClickReachesButtonAction)
{
    @autoreleasepool {
        [NSApplication sharedApplication];
        [NSApp finishLaunching];
        NSWindow* w = [[NSWindow alloc] initWithContentRect:NSMakeRect(100, 100, 300, 160)
                                                  styleMask:NSTitledWindowMask
                                                    backing:NSBackingStoreBuffered
                                                      defer:NO];
        [w setTitle:@"Ravelin Smoke"];
        NSButton* b = [[NSButton alloc] initWithFrame:NSMakeRect(40, 40, 200, 60)];
        [b setTitle:@"Click me"];
        SmokeTarget* target = [[SmokeTarget alloc] init];
        __block int clicks = 0;
        target->onClick = Block_copy(^{ clicks++; });
        [b setTarget:target];
        [b setAction:@selector(clicked:)];
        [[w contentView] addSubview:b];
        [w makeKeyAndOrderFront:nil];
        PumpRunLoop(1.0);

        // Button centre in X screen coordinates (X's origin is the top left).
        NSRect r = [w convertRectToScreen:[b convertRect:[b bounds] toView:nil]];
        NSRect screen = [[NSScreen mainScreen] frame];
        int x = (int)NSMidX(r);
        int y = (int)(screen.size.height - NSMidY(r));
        char xs[32], ys[32];
        snprintf(xs, sizeof xs, "%d", x);
        snprintf(ys, sizeof ys, "%d", y);
        const char* argv[] = {"xdotool", "mousemove", xs, ys, "sleep", "0.2", "mousedown", "1", "sleep", "0.1", "mouseup", "1", nullptr};
        pid_t pid = GuiSpawn(argv);
        ASSERT_GT(pid, 0);
        for (int i = 0; i < 250 && clicks == 0; i++)
            PumpRunLoop(0.02);
        EXPECT_EQ(0, GuiWaitProcess(pid, 20000));
        EXPECT_EQ(1, clicks);

        [w orderOut:nil];
        [b release];
        [target release];
        [w release];
    }
}
