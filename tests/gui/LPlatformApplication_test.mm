// Under Xvfb: main-queue work inside modal sessions and from worker threads, and local event
// monitors on the application's sendEvent: with real input.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/GuiEventPump.h"
#include "support/GuiTestSupport.h"
#import "LPlatformApplication.h"
#import "LPlatformMainQueue.h"

@interface PAClickTarget : NSObject {
@public
    int clicks;
}
- (void)clicked:(id)sender;
@end
@implementation PAClickTarget
- (void)clicked:(id)sender
{
    clicks++;
}
@end

namespace {

class PlatformApplicationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        @autoreleasepool {
            [LPlatformApplication sharedApplication];
            [NSApp finishLaunching];
        }
    }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        ASSERT_TRUE([NSApp isKindOfClass:[LPlatformApplication class]]);
        window = [[NSWindow alloc] initWithContentRect:NSMakeRect(200, 200, 320, 180)
                                             styleMask:NSTitledWindowMask
                                               backing:NSBackingStoreBuffered
                                                 defer:NO];
        [window setReleasedWhenClosed:NO];
        [window setTitle:@"Platform test"];
    }
    void TearDown() override
    {
        [window orderOut:nil];
        [window release];
        GuiPumpEvents(50);
        [pool drain];
    }
    NSAutoreleasePool* pool = nil;
    NSWindow* window = nil;
};

TEST_F(PlatformApplicationTest, MainQueueWorkRunsInsideAModalSession)
{
    [window makeKeyAndOrderFront:nil];
    NSModalSession session = [NSApp beginModalSessionForWindow:window];
    bool fromMain = false, after = false, fromWorker = false, syncDone = false;
    bool *m = &fromMain, *a = &after, *w = &fromWorker;
    std::atomic<bool> workerSyncReturned{false};
    LPlatformMainQueueAsync(^{ *m = true; });
    LPlatformMainQueueAfter(100, ^{ *a = true; });
    std::thread worker([&] {
        LPlatformMainQueueAsync(^{ *w = [NSThread isMainThread]; });
        bool ranOnMain = false;
        bool* r = &ranOnMain;
        LPlatformMainQueueSync(^{ *r = [NSThread isMainThread]; });
        syncDone = ranOnMain;
        workerSyncReturned = true;
    });
    uint64_t due = LPlatformMonotonicMilliseconds() + 5000;
    while (!(fromMain && after && fromWorker && workerSyncReturned) && LPlatformMonotonicMilliseconds() < due) {
        @autoreleasepool {
            [NSApp runModalSession:session];
        }
        usleep(5000);
    }
    [NSApp endModalSession:session];
    worker.join();
    EXPECT_TRUE(fromMain);
    EXPECT_TRUE(after);
    EXPECT_TRUE(fromWorker);
    EXPECT_TRUE(syncDone);
}

TEST_F(PlatformApplicationTest, PostedBlockEndsARunModalForWindow)
{
    LPlatformMainQueueAfter(100, ^{ LPlatformStopModalWithCode(1234); });
    NSInteger code = [NSApp runModalForWindow:window];
    EXPECT_EQ(1234, code);
    LPlatformMainQueueAsync(^{ LPlatformStopModalWithCode(77); });
    EXPECT_EQ(77, [NSApp runModalForWindow:window]);
}

TEST_F(PlatformApplicationTest, LocalMonitorSeesSwallowsAndReleasesRealClicks)
{
    NSButton* button = [[NSButton alloc] initWithFrame:NSMakeRect(60, 50, 200, 60)];
    [button setTitle:@"Press"];
    PAClickTarget* target = [[PAClickTarget alloc] init];
    [button setTarget:target];
    [button setAction:@selector(clicked:)];
    [[window contentView] addSubview:button];
    [window makeKeyAndOrderFront:nil];
    GuiPumpEvents(500);

    int seenDown = 0;
    __block int seenKeys = 0;
    bool swallow = true;
    int* down = &seenDown;
    bool* sw = &swallow;
    id monitor = [NSEvent lpAddLocalMonitorForEventsMatchingMask:NSLeftMouseDownMask | NSLeftMouseUpMask
                                                         handler:^NSEvent*(NSEvent* e) {
                                                             if ([e type] == NSLeftMouseDown) (*down)++;
                                                             return *sw ? nil : e;
                                                         }];
    ASSERT_NE(nil, monitor);
    id keyMonitor = [NSEvent lpAddLocalMonitorForEventsMatchingMask:NSKeyDownMask
                                                            handler:^NSEvent*(NSEvent* e) {
                                                                seenKeys++;
                                                                return e;
                                                            }];
    EXPECT_EQ(2u, [(LPlatformApplication*)NSApp lpLocalMonitorCount]);

    ASSERT_TRUE(GuiClickView(button));
    GuiPumpUntil([&] { return seenDown > 0; }, 3000);
    GuiPumpEvents(200);
    EXPECT_EQ(1, seenDown);
    EXPECT_EQ(0, target->clicks) << "a swallowed press never reaches the button";
    EXPECT_EQ(0, seenKeys) << "a monitor sees only its mask";

    swallow = false;
    ASSERT_TRUE(GuiClickView(button));
    GuiPumpUntil([&] { return target->clicks > 0; }, 3000);
    EXPECT_EQ(2, seenDown);
    EXPECT_EQ(1, target->clicks) << "a passed-on press clicks the button";

    [NSEvent lpRemoveMonitor:monitor];
    [NSEvent lpRemoveMonitor:keyMonitor];
    [NSEvent lpRemoveMonitor:monitor];  // twice: nothing
    EXPECT_EQ(0u, [(LPlatformApplication*)NSApp lpLocalMonitorCount]);
    ASSERT_TRUE(GuiClickView(button));
    GuiPumpUntil([&] { return target->clicks > 1; }, 3000);
    EXPECT_EQ(2, seenDown) << "a removed monitor sees nothing";
    EXPECT_EQ(2, target->clicks);
    EXPECT_TRUE(TakeScreenshot("platform-monitor-window"));

    [button removeFromSuperview];
    [button release];
    [target release];
}

TEST_F(PlatformApplicationTest, MonitorsRunInOrderAndMayReplaceOrRemoveThemselves)
{
    [window makeKeyAndOrderFront:nil];
    GuiPumpEvents(200);
    __block NSMutableArray* log = [[NSMutableArray alloc] init];
    __block id second = nil;
    NSEvent* replacement = [NSEvent otherEventWithType:NSApplicationDefined
                                              location:NSZeroPoint
                                         modifierFlags:0
                                             timestamp:0
                                          windowNumber:[window windowNumber]
                                               context:nil
                                               subtype:2
                                                 data1:0
                                                 data2:0];
    id first = [NSEvent lpAddLocalMonitorForEventsMatchingMask:NSApplicationDefinedMask
                                                       handler:^NSEvent*(NSEvent* e) {
                                                           [log addObject:[NSString stringWithFormat:@"first %d", (int)[e subtype]]];
                                                           return [e subtype] == 1 ? replacement : e;
                                                       }];
    second = [NSEvent lpAddLocalMonitorForEventsMatchingMask:NSApplicationDefinedMask
                                                     handler:^NSEvent*(NSEvent* e) {
                                                         [log addObject:[NSString stringWithFormat:@"second %d", (int)[e subtype]]];
                                                         [NSEvent lpRemoveMonitor:second];
                                                         return nil;
                                                     }];
    NSEvent* posted = [NSEvent otherEventWithType:NSApplicationDefined
                                         location:NSZeroPoint
                                    modifierFlags:0
                                        timestamp:0
                                     windowNumber:[window windowNumber]
                                          context:nil
                                          subtype:1
                                            data1:0
                                            data2:0];
    [NSApp sendEvent:posted];
    [NSApp sendEvent:posted];
    NSArray* expected = @[ @"first 1", @"second 2", @"first 1" ];
    EXPECT_TRUE([log isEqualToArray:expected]) << [[log description] UTF8String];
    [NSEvent lpRemoveMonitor:first];
    [log release];

    EXPECT_EQ(nil, [NSEvent lpAddGlobalMonitorForEventsMatchingMask:NSLeftMouseDownMask handler:^(NSEvent* e){}]);
}

}  // namespace
