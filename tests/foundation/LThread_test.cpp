#include "foundation/LThread.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <functional>

#include "support/TestThreadState.h"

namespace {

// Runs body on the thread; stops its own thread in its destructor, before its members go.
class BodyThread : public LThread {
public:
    std::function<void(BodyThread&)> body;
    std::atomic<int> runs{0};

    explicit BodyThread(std::function<void(BodyThread&)> b) : body(std::move(b)) {}
    ~BodyThread() override { StopThreadNow(); }
    void ThreadFunction() override
    {
        ++runs;
        if (body) body(*this);
    }
};

void UntilStopped(BodyThread& t)
{
    while (!t.IsToStop())
        t.ProcessWait(10);
}

bool IsRunning(LThread& t)
{
    t.mutex.Lock();
    const bool r = t.running;
    t.mutex.Unlock();
    return r;
}

}  // namespace

// Every wait of a thread against signalled, elapsed, stop requested and time-out.
TEST(LThreadTest, WaitResultTable)
{
    BodyThread job(nullptr);  // never started: the waits only look at the signals
    LSignalObject raised, idle;
    raised.Signal();
    LSignalObjectGroup groupRaised, groupIdle, groupEmpty;
    groupRaised.Add(idle);
    groupRaised.Add(raised);
    groupIdle.Add(idle);
    struct Row {
        const char* what;
        bool stop;
        std::function<int()> run;
        int expected;
        unsigned minMs, maxMs;
    } rows[] = {
        {"wait elapses", false, [&] { return job.ProcessWait(30); }, 0, 30, 2000},
        {"wait, stop requested", true, [&] { return job.ProcessWait(1000); }, 1, 0, 500},
        {"signal raised", false, [&] { return job.ProcessWaitSignal(raised, 1000); }, 0, 0, 500},
        {"signal time-out", false, [&] { return job.ProcessWaitSignal(idle, 30); }, 2, 30, 2000},
        {"signal 0 ms", false, [&] { return job.ProcessWaitSignal(idle, 0); }, 2, 0, 500},
        {"signal, stop requested", true, [&] { return job.ProcessWaitSignal(idle, 1000); }, 1, 0, 500},
        {"signal and stop: stop wins", true, [&] { return job.ProcessWaitSignal(raised, 1000); }, 1, 0, 500},
        {"group raised", false, [&] { return job.ProcessWaitSignalObjectGroup(groupRaised, 1000); }, 0, 0, 500},
        {"group time-out", false, [&] { return job.ProcessWaitSignalObjectGroup(groupIdle, 30); }, 2, 30, 2000},
        {"empty group time-out", false, [&] { return job.ProcessWaitSignalObjectGroup(groupEmpty, 30); }, 2, 30, 2000},
        {"group, stop requested", true, [&] { return job.ProcessWaitSignalObjectGroup(groupIdle, 1000); }, 1, 0, 500},
        {"group and stop: stop wins", true, [&] { return job.ProcessWaitSignalObjectGroup(groupRaised, 1000); }, 1, 0, 500},
        {"until stopped", true, [&] { return job.ProcessWaitUntilStopped(); }, 1, 0, 500},
        {"signal forever", false, [&] { return job.ProcessWaitSignalForever(raised); }, 0, 0, 500},
        {"group forever, stop", true, [&] { return job.ProcessWaitSignalObjectGroupForever(groupIdle); }, 1, 0, 500},
    };
    for (const Row& row : rows) {
        job.stop.Reset();
        if (row.stop) job.stop.Signal();
        EXPECT_EQ(row.stop, job.IsToStop()) << row.what;
        const unsigned long long t0 = LMonotonicMilliseconds();
        EXPECT_EQ(row.expected, row.run()) << row.what;
        const unsigned long long took = LMonotonicMilliseconds() - t0;
        EXPECT_GE(took, row.minMs) << row.what;
        EXPECT_LE(took, row.maxMs) << row.what;
    }
}

TEST(LThreadTest, GroupWaitLeavesGroupAndLimitsIt255)
{
    BodyThread job(nullptr);
    LSignalObject objects[10];
    LSignalObjectGroup group;
    for (auto& o : objects)
        group.Add(o);
    objects[3].Signal();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(0, job.ProcessWaitSignalObjectGroup(group, 100));
        ASSERT_EQ(10u, group.count);
        for (size_t k = 0; k < 10; ++k) {
            EXPECT_EQ(objects[k].fdRead, group.entries[k].fd);
            EXPECT_EQ(0, group.entries[k].revents);
        }
    }
    LSignalObjectGroup full;
    for (int i = 0; i < 255; ++i)
        full.Add(objects[3]);
    EXPECT_EQ(0, job.ProcessWaitSignalObjectGroup(full, 100));
    full.Add(objects[3]);  // 256: one more than a thread's wait takes
    EXPECT_EQ(2, job.ProcessWaitSignalObjectGroup(full, 100));
}

TEST(LThreadTest, WaitOnTheThreadWakesOnSignalAndOnStop)
{
    LSignalObject wake;
    std::atomic<int> first{-1}, second{-1};
    std::atomic<pid_t> tid{0};
    BodyThread t([&](BodyThread& self) {
        tid = gettid();
        first = self.ProcessWaitSignalForever(wake);
        wake.Reset();
        second = self.ProcessWaitSignal(wake, LWAIT_FOREVER);  // ends by the stop below
    });
    // Raise wake only once the thread waits, stop once it waits again after the first result.
    ASSERT_TRUE(t.Start(0));
    for (int i = 0; i < 5000 && tid.load() == 0; ++i)
        usleep(1000);
    ASSERT_TRUE(TestWaitUntilAsleep(getpid(), tid.load()));
    wake.Signal();
    for (int i = 0; i < 5000 && first.load() < 0; ++i)
        usleep(1000);
    EXPECT_EQ(0, first.load());
    ASSERT_TRUE(TestWaitUntilAsleep(getpid(), tid.load()));
    t.StopThreadNow();
    EXPECT_EQ(1, second.load());
}

TEST(LThreadTest, StartRunsAndStopThreadNowWaitsForTheEnd)
{
    std::atomic<bool> ended{false};
    BodyThread t([&](BodyThread& self) {
        UntilStopped(self);
        usleep(50000);  // keeps running a while after seeing the stop
        ended = true;
    });
    ASSERT_TRUE(t.Start(0));
    EXPECT_TRUE(t.started.IsSignalled());
    EXPECT_TRUE(IsRunning(t));
    EXPECT_GT(t.machThreadId.load(), 0);
    EXPECT_FALSE(t.finished.IsSignalled());
    t.StopThreadNow();
    EXPECT_TRUE(ended.load());  // not returned while the thread still ran
    EXPECT_TRUE(t.finished.IsSignalled());
    EXPECT_FALSE(IsRunning(t));
    EXPECT_EQ(-1, t.machThreadId.load());
    t.mutex.Lock();
    EXPECT_EQ((pthread_t)0, t.thread);
    t.mutex.Unlock();
}

TEST(LThreadTest, SecondStartWhileRunningIsIgnored)
{
    BodyThread t(UntilStopped);
    ASSERT_TRUE(t.Start(0));
    EXPECT_TRUE(t.Start(0));
    EXPECT_TRUE(t.Start(5));
    t.StopThreadNow();
    EXPECT_EQ(1, t.runs.load());
}

TEST(LThreadTest, StopThreadNowOnANeverStartedThreadReturnsAtOnce)
{
    BodyThread t(UntilStopped);
    const unsigned long long t0 = LMonotonicMilliseconds();
    t.StopThreadNow();
    EXPECT_LT(LMonotonicMilliseconds() - t0, 500u);
    EXPECT_TRUE(t.IsToStop());
    EXPECT_EQ(0, t.runs.load());
}

// A thread that ends by itself detaches; the object can be started again, and each start
// resets the three signals.
TEST(LThreadTest, SelfEndingThreadDetachesAndRestarts)
{
    BodyThread t([](BodyThread&) {});
    for (int i = 1; i <= 20; ++i) {
        ASSERT_TRUE(t.Start(0));
        EXPECT_EQ(0, t.finished.Wait(5000));
        EXPECT_FALSE(t.IsToStop());
        // Wait until the thread let go of the mutex, then start again.
        while (IsRunning(t))
            usleep(1000);
        EXPECT_EQ(i, t.runs.load());
    }
    t.StopThreadNow();
    ASSERT_TRUE(t.Start(0));  // a start after a stop resets the stop signal
    t.finished.Wait(5000);
    EXPECT_EQ(21, t.runs.load());
}

std::atomic<bool> gWorkerEntered{false}, gWorkerEnded{false};

TEST(LThreadTest, DestructorWaitsForARunningThread)
{
    // Only LThread's destructor stops this thread. The object's type changes during destruction,
    // so the body uses no member of the subclass and makes no virtual call, and the object is
    // deleted only once the body runs.
    struct Worker : LThread {
        void ThreadFunction() override
        {
            gWorkerEntered = true;
            while (!LThread::IsToStop())
                LThread::ProcessWait(5);
            usleep(30000);
            gWorkerEnded = true;
        }
    };
    Worker* w = new Worker;
    ASSERT_TRUE(w->Start(0));
    while (!gWorkerEntered.load())
        usleep(1000);
    delete w;
    EXPECT_TRUE(gWorkerEnded.load());
}

TEST(LThreadTest, SubclassDestructorStopsBeforeItsMembersGo)
{
    std::atomic<bool> ended{false};
    BodyThread* t = new BodyThread([&](BodyThread& self) {
        UntilStopped(self);
        usleep(30000);
        ended = true;
    });
    ASSERT_TRUE(t->Start(0));
    delete t;
    EXPECT_TRUE(ended.load());
}

TEST(LThreadTest, StopFromItsOwnThreadDoesNotDeadlock)
{
    std::atomic<bool> returned{false};
    BodyThread t([&](BodyThread& self) {
        self.StopThreadNow();
        returned = true;
    });
    ASSERT_TRUE(t.Start(0));
    EXPECT_EQ(0, t.finished.Wait(5000));
    EXPECT_TRUE(returned.load());
    EXPECT_TRUE(t.IsToStop());
}

TEST(LThreadTest, PriorityIsKeptForTheRunningThreadOnly)
{
    BodyThread t(UntilStopped);
    t.SetPriority(7);  // no thread: nothing
    EXPECT_EQ(0, t.priority);
    ASSERT_TRUE(t.Start(4));
    t.mutex.Lock();
    const pthread_t handle = t.thread;
    t.mutex.Unlock();
    EXPECT_EQ(4, LThread::GetPriority(handle));
    t.SetPriority(9);
    EXPECT_EQ(9, LThread::GetPriority(handle));
    t.StopThreadNow();
    // Starting at the caller's priority.
    BodyThread u(UntilStopped);
    const int mine = LThread::GetPriority(pthread_self());
    ASSERT_TRUE(u.Start(mine));
    EXPECT_EQ(mine, u.priority);
    u.StopThreadNow();
}
