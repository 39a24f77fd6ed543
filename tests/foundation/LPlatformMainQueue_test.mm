// Main-queue work on the Foundation run loop (no display): order, modes, threads, delays, groups.
#import <Foundation/Foundation.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#import "LPlatformMainQueue.h"

#include "support/TestThreadState.h"

namespace {

NSString* const kModalPanelMode = @"NSModalPanelRunLoopMode";

// Runs the main run loop in mode until done() or the time limit; returns done().
template <class F>
bool RunUntil(NSString* mode, unsigned limitMs, F done)
{
    uint64_t due = LPlatformMonotonicMilliseconds() + limitMs;
    while (!done() && LPlatformMonotonicMilliseconds() < due)
        LPlatformRunLoopRunOnce(mode, 20);
    return done();
}

// Blocks below reach test state through pointers (C++ lambdas cannot capture __block variables).

TEST(PlatformMainQueue, NamesTheThreeModes)
{
    NSArray* modes = LPlatformRunLoopModes();
    ASSERT_EQ(3u, [modes count]);
    EXPECT_TRUE([modes containsObject:NSDefaultRunLoopMode]);
    EXPECT_TRUE([modes containsObject:@"NSModalPanelRunLoopMode"]);
    EXPECT_TRUE([modes containsObject:@"NSEventTrackingRunLoopMode"]);
}

TEST(PlatformMainQueue, AsyncOnMainThreadRunsLaterInPostingOrder)
{
    std::vector<int> order;
    std::vector<int>* o = &order;
    for (int i = 0; i < 5; i++)
        LPlatformMainQueueAsync(^{ o->push_back(i); });
    EXPECT_TRUE(order.empty()) << "never inline";
    EXPECT_TRUE(RunUntil(NSDefaultRunLoopMode, 2000, [&] { return order.size() == 5; }));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), order);
}

TEST(PlatformMainQueue, RunsInEachOfTheModes)
{
    for (NSString* mode in LPlatformRunLoopModes()) {
        bool ran = false;
        bool* r = &ran;
        LPlatformMainQueueAsync(^{ *r = true; });
        EXPECT_TRUE(RunUntil(mode, 2000, [&] { return ran; })) << [mode UTF8String];
    }
}

TEST(PlatformMainQueue, WorkerPostBeforeInstallRunsOnceTheMainLoopRuns)
{
    // No main-thread post and no install yet: the first worker post asks the main thread to
    // start watching, which it does from its default-mode loop.
    [NSThread currentThread];  // Foundation is first used on the main thread, as in the program
    bool ran = false;
    bool* r = &ran;
    std::thread([=] { LPlatformMainQueueAsync(^{ *r = true; }); }).join();
    EXPECT_TRUE(RunUntil(NSDefaultRunLoopMode, 3000, [&] { return ran; }));
}

TEST(PlatformMainQueue, PostFromWorkerThreadWakesTheMainRunLoop)
{
    LPlatformMainQueueInstall();
    std::atomic<bool> ran{false};
    bool onMain = false;
    std::atomic<bool>* r = &ran;
    bool* m = &onMain;
    const pid_t mainThread = gettid();
    std::atomic<bool> slept{false};
    std::atomic<bool>* s = &slept;
    std::thread worker([=] {
        *s = TestWaitUntilAsleep(getpid(), mainThread);  // posted while the run loop waits
        LPlatformMainQueueAsync(^{
            *m = [NSThread isMainThread];
            *r = true;
        });
    });
    // Runs of the loop with a long limit: the post must end the wait early.
    uint64_t start = LPlatformMonotonicMilliseconds();
    while (!ran && LPlatformMonotonicMilliseconds() - start < 10000)
        LPlatformRunLoopRunOnce(kModalPanelMode, 10000);
    worker.join();
    EXPECT_TRUE(ran.load());
    EXPECT_TRUE(onMain);
    EXPECT_LT(LPlatformMonotonicMilliseconds() - start, 5000u) << "the run loop slept through the post";
    EXPECT_TRUE(slept.load()) << "posted before the run loop waited";
}

TEST(PlatformMainQueue, ItemRunningANestedLoopDoesNotStallTheOnesBehindIt)
{
    bool inner = false, outerDone = false;
    bool* in = &inner;
    bool* out = &outerDone;
    LPlatformMainQueueAsync(^{
        // A modal dialog's loop, here a nested run in the modal-panel mode.
        RunUntil(kModalPanelMode, 2000, [=] { return *in; });
        *out = true;
    });
    LPlatformMainQueueAsync(^{ *in = true; });
    EXPECT_TRUE(RunUntil(NSDefaultRunLoopMode, 3000, [&] { return outerDone; }));
    EXPECT_TRUE(inner);
}

TEST(PlatformMainQueue, AfterWaitsAtLeastTheDelayAndRunsInModalMode)
{
    LPlatformMainQueueInstall();
    for (bool fromWorker : {false, true}) {
        uint64_t firedAt = 0;
        uint64_t* f = &firedAt;
        uint64_t start = LPlatformMonotonicMilliseconds();
        LPlatformBlock fire = ^{ *f = LPlatformMonotonicMilliseconds(); };
        if (fromWorker) {
            std::thread([&] { LPlatformMainQueueAfter(150, fire); }).join();
        } else {
            LPlatformMainQueueAfter(150, fire);
        }
        EXPECT_TRUE(RunUntil(kModalPanelMode, 3000, [&] { return firedAt != 0; })) << fromWorker;
        EXPECT_GE(firedAt - start, 140u) << fromWorker;  // timer granularity
    }
}

TEST(PlatformMainQueue, SyncFromWorkerReturnsAfterTheBlockRanOnMain)
{
    LPlatformMainQueueInstall();
    bool ranOnMain = false;
    bool* r = &ranOnMain;
    std::atomic<bool> returned{false};
    bool sawRanAtReturn = false;
    std::thread worker([&] {
        LPlatformMainQueueSync(^{ *r = [NSThread isMainThread]; });
        sawRanAtReturn = ranOnMain;
        returned = true;
    });
    EXPECT_TRUE(RunUntil(kModalPanelMode, 3000, [&] { return returned.load(); }));
    worker.join();
    EXPECT_TRUE(sawRanAtReturn);

    bool direct = false;
    bool* d = &direct;
    LPlatformMainQueueSync(^{ *d = true; });
    EXPECT_TRUE(direct) << "on the main thread it runs at once";
}

TEST(PlatformMainQueue, GroupNotifiesAfterItsItemsAndWaitsFromAWorker)
{
    LPlatformMainQueueInstall();
    LPlatformMainQueueGroup* group = [[LPlatformMainQueueGroup alloc] init];
    std::vector<int> order;
    std::vector<int>* o = &order;
    [group notify:^{ o->push_back(-1); }];  // nothing pending: posted at once
    [group async:^{ o->push_back(1); }];
    [group async:^{ o->push_back(2); }];
    [group notify:^{ o->push_back(9); }];
    EXPECT_EQ(2u, [group pendingCount]);

    std::atomic<int> waitResult{-1};
    std::thread waiter([&] { waitResult = [group waitMilliseconds:5000] ? 1 : 0; });
    EXPECT_TRUE(RunUntil(NSDefaultRunLoopMode, 3000, [&] { return order.size() == 4; }));
    waiter.join();
    EXPECT_EQ(1, waitResult.load());
    EXPECT_EQ((std::vector<int>{-1, 1, 2, 9}), order);
    EXPECT_EQ(0u, [group pendingCount]);
    [group release];
}

TEST(PlatformMainQueue, GroupWaitOnMainRunsTheItemsAndTimesOutElsewhere)
{
    LPlatformMainQueueInstall();
    LPlatformMainQueueGroup* group = [[LPlatformMainQueueGroup alloc] init];
    bool ran = false;
    bool* r = &ran;
    [group async:^{ *r = true; }];
    EXPECT_TRUE([group waitMilliseconds:2000]) << "the main-thread wait runs the loop";
    EXPECT_TRUE(ran);

    // The main thread does not run its loop while the worker waits: the wait ends at its limit.
    bool late = false;
    bool* l = &late;
    [group async:^{ *l = true; }];
    BOOL workerResult = YES;
    uint64_t waited = 0;
    std::thread([&] {
        uint64_t start = LPlatformMonotonicMilliseconds();
        workerResult = [group waitMilliseconds:150];
        waited = LPlatformMonotonicMilliseconds() - start;
    }).join();
    EXPECT_FALSE(workerResult);
    EXPECT_GE(waited, 140u);
    EXPECT_FALSE(late);
    EXPECT_TRUE([group waitMilliseconds:2000]);
    EXPECT_TRUE(late);
    [group release];
}

}  // namespace
