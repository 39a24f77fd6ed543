#include "foundation/LSignalObject.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "support/TestThreadState.h"

TEST(LSignalObjectTest, PipeEndsAreNonBlockingAndCloseOnExec)
{
    LSignalObject s;
    ASSERT_TRUE(s.IsValid());
    for (int fd : {s.fdRead, s.fdWrite}) {
        EXPECT_TRUE(fcntl(fd, F_GETFL) & O_NONBLOCK);
        EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
    }
}

TEST(LSignalObjectTest, RaiseResetThroughRef)
{
    LSignalObject s;
    LSignalObjectRef ref = s;
    EXPECT_FALSE(ref.IsSignalled());
    EXPECT_TRUE(ref.Signal());
    EXPECT_TRUE(ref.Signal());
    EXPECT_TRUE(s.IsSignalled());
    // Raising writes the byte 1.
    unsigned char byte = 0;
    ASSERT_EQ(1, read(s.fdRead, &byte, 1));
    EXPECT_EQ(1, byte);
    EXPECT_TRUE(s.IsSignalled());  // the second raise is still there
    ref.Reset();
    EXPECT_FALSE(s.IsSignalled());
    ref.Reset();  // reset of an unraised object does not block
    EXPECT_FALSE(s.IsSignalled());
}

TEST(LSignalObjectTest, FullPipeStaysRaised)
{
    LSignalObject s;
    for (int i = 0; i < 70000; ++i)
        ASSERT_TRUE(s.Signal());  // past the pipe's buffer
    EXPECT_TRUE(s.IsSignalled());
    s.Reset();
    EXPECT_FALSE(s.IsSignalled());
}

TEST(LSignalObjectTest, CloseMakesInvalid)
{
    LSignalObject s;
    s.Close();
    EXPECT_FALSE(s.IsValid());
    EXPECT_FALSE(s.Signal());
    EXPECT_FALSE(s.IsSignalled());
    EXPECT_EQ(2, s.Wait(0));
}

TEST(LSignalObjectTest, WaitResults)
{
    LSignalObject s;
    const unsigned long long t0 = LMonotonicMilliseconds();
    EXPECT_EQ(2, s.Wait(0));
    EXPECT_EQ(2, s.Wait(30));
    EXPECT_GE(LMonotonicMilliseconds() - t0, 30u);
    s.Signal();
    EXPECT_EQ(0, s.Wait(0));
    EXPECT_EQ(0, s.Wait(LWAIT_FOREVER));
}

TEST(LSignalObjectTest, RaiseFromAnotherThreadWakesWaiter)
{
    LSignalObject s;
    LSignalObjectRef ref = s;
    const pid_t waiter = gettid();
    std::atomic<bool> asleep{false};
    std::thread raiser([ref, waiter, &asleep] {
        asleep = TestWaitUntilAsleep(getpid(), waiter);  // raised only once the wait has begun
        ref.Signal();
    });
    EXPECT_EQ(0, s.Wait(LWAIT_FOREVER));
    raiser.join();
    EXPECT_TRUE(asleep.load()) << "the raise came before the wait";
}

TEST(LSignalObjectGroupTest, HoldsAtMost256)
{
    LSignalObject s;
    LSignalObjectGroup group;
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE(group.Add(s));
    EXPECT_FALSE(group.Add(s));
    EXPECT_FALSE(group.AddDescriptor(s.fdRead));
    EXPECT_EQ(256u, group.GetCount());
    group.Clear();
    EXPECT_EQ(0u, group.GetCount());
    EXPECT_FALSE(group.Add(LSignalObjectRef()));  // invalid ref
    EXPECT_EQ(0u, group.GetCount());
}

TEST(LSignalObjectPollTest, LimitAboveIntMaxIsNotForever)
{
    // A raised entry returns at once whatever the limit; an idle one with a limit returns 0.
    LSignalObject s;
    s.Signal();
    struct pollfd entry = {s.fdRead, POLLIN, 0};
    EXPECT_EQ(1, LSignalObjectPoll(&entry, 1, 0xFFFFFFF0u));
    LSignalObject idle;
    struct pollfd quiet = {idle.fdRead, POLLIN, 0};
    EXPECT_EQ(0, LSignalObjectPoll(&quiet, 1, 10));
}

namespace {
void NoOpHandler(int) {}
}  // namespace

// An interrupt during a wait resumes it for the time that is left: it neither ends the wait
// early nor starts it again from the beginning.
TEST(LSignalObjectPollTest, InterruptedWaitKeepsItsLimit)
{
    struct sigaction action = {}, old = {};
    action.sa_handler = NoOpHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: poll returns EINTR
    ASSERT_EQ(0, sigaction(SIGUSR1, &action, &old));
    LSignalObject idle;
    std::atomic<bool> waiting{false};
    std::atomic<unsigned long long> took{0};
    std::atomic<int> result{-1};
    std::thread waiter([&] {
        waiting = true;
        const unsigned long long t0 = LMonotonicMilliseconds();
        result = idle.Wait(150);
        took = LMonotonicMilliseconds() - t0;
    });
    while (!waiting.load())
        usleep(1000);
    for (int i = 0; i < 5; ++i) {
        usleep(20000);
        pthread_kill(waiter.native_handle(), SIGUSR1);
    }
    waiter.join();
    sigaction(SIGUSR1, &old, nullptr);
    EXPECT_EQ(2, result.load());
    EXPECT_GE(took.load(), 150u);
    EXPECT_LT(took.load(), 1000u);
}
