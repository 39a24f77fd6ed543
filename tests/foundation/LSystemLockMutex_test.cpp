/*
 * Tests a named lock that is shared between processes and rests on a System V semaphore found by a
 * key made from the name. A forked child acts as the competing holder, and two pipes keep it in
 * step with the test. Such a semaphore outlives the processes that use it, so the tests remove
 * theirs at the end.
 */
#include "foundation/LSystemLockMutex.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "foundation/LSignalObject.h"

namespace {

// The process id keeps two test runs on one machine from competing for the same lock.
std::string UniqueName(const char* what) { return std::string("ravelin-test-") + what + "-" + std::to_string(getpid()); }

void RemoveSemaphore(const std::string& name)
{
    // Without IPC_CREAT this finds an existing semaphore but does not make one, so cleaning up
    // after a lock that was not created does nothing.
    const int id = semget((key_t)LSystemLockMutex::KeyFor(name.c_str()), 1, 0600);
    if (id >= 0) semctl(id, 0, IPC_RMID);
}

// A child process that takes the lock, reports on the pipe, then waits for a byte (or is killed).
pid_t StartHolder(const std::string& name, int& reportFd, int& releaseFd)
{
    // The first pipe carries the child's result to the test, the second carries the order to
    // release back to the child.
    int report[2], release[2];
    if (pipe(report) != 0 || pipe(release) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        // Once the child has closed its own copy of the write end, the death of the test process
        // ends the read below with 0, and the child leaves instead of waiting for ever.
        close(release[1]);
        LSystemLockMutex lock(name.c_str());
        const char held = lock.Lock(1000) ? 'L' : 'F';
        if (write(report[1], &held, 1) != 1) _exit(3);
        char byte;
        if (read(release[0], &byte, 1) < 0) _exit(4);
        lock.Unlock();
        // _exit skips the exit handlers and output buffers inherited from the test process. It
        // also skips the lock's destructor, hence the explicit Unlock before it.
        _exit(0);
    }
    // With this end closed here, a child that dies early makes the caller's read return 0 instead
    // of blocking.
    close(report[1]);
    close(release[0]);
    reportFd = report[0];
    releaseFd = release[1];
    return pid;
}

}  // namespace

TEST(LSystemLockMutexTest, SecondProcessHoldingTheLockKeepsUsOut)
{
    const std::string name = UniqueName("held");
    int reportFd = -1, releaseFd = -1;
    const pid_t holder = StartHolder(name, reportFd, releaseFd);
    ASSERT_GT(holder, 0);
    char held = 0;
    // This blocks until the child has tried to lock, so the attempts below are certain to meet a
    // held lock.
    ASSERT_EQ(1, read(reportFd, &held, 1));
    ASSERT_EQ('L', held);

    LSystemLockMutex lock(name.c_str());
    const unsigned long long t0 = LMonotonicMilliseconds();
    // A time of 0 means a single try, while 50 must be waited out in full before the call fails.
    EXPECT_FALSE(lock.Lock(0));
    EXPECT_FALSE(lock.Lock(50));
    EXPECT_GE(LMonotonicMilliseconds() - t0, 50u);
    EXPECT_FALSE(lock.IsLocked());

    // Released by the holder while we retry: we get it within the time.
    ASSERT_EQ(1, write(releaseFd, "x", 1));
    EXPECT_TRUE(lock.Lock(3000));
    EXPECT_TRUE(lock.IsLocked());
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    lock.Unlock();
    EXPECT_FALSE(lock.IsLocked());
    close(reportFd);
    close(releaseFd);
    RemoveSemaphore(name);
}

TEST(LSystemLockMutexTest, AHolderThatDiesReleasesTheLock)
{
    const std::string name = UniqueName("dies");
    int reportFd = -1, releaseFd = -1;
    const pid_t holder = StartHolder(name, reportFd, releaseFd);
    ASSERT_GT(holder, 0);
    char held = 0;
    ASSERT_EQ(1, read(reportFd, &held, 1));
    ASSERT_EQ('L', held);
    LSystemLockMutex lock(name.c_str());
    EXPECT_FALSE(lock.Lock(20));
    // SIGKILL gives the child no chance to run Unlock or a destructor, so the release has to
    // happen without the holder's help.
    kill(holder, SIGKILL);
    // Waiting for the child makes sure it has really ended before the next attempt.
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(lock.Lock(1000));
    close(reportFd);
    close(releaseFd);
    lock.Unlock();
    RemoveSemaphore(name);
}

TEST(LSystemLockMutexTest, OneHolderAtATimeWithinAProcessToo)
{
    const std::string name = UniqueName("local");
    // The lock belongs to the object, not to the process: b is kept out by a although both live
    // here. Locking a twice is not counted, since one Unlock is enough to let b in.
    LSystemLockMutex a(name.c_str()), b(name.c_str());
    EXPECT_TRUE(a.Lock(0));
    EXPECT_TRUE(a.Lock(0));  // already held by this object
    EXPECT_FALSE(b.Lock(20));
    a.Unlock();
    EXPECT_TRUE(b.Lock(0));
    b.Unlock();
    {
        LSystemLockMutex c(name.c_str());
        EXPECT_TRUE(c.Lock(0));
    }  // the destructor unlocks
    EXPECT_TRUE(a.Lock(0));
    a.Unlock();
    RemoveSemaphore(name);
}

TEST(LSystemLockMutexTest, SemaphoreIsPrivateToTheUser)
{
    const std::string name = UniqueName("mode");
    LSystemLockMutex lock(name.c_str());
    ASSERT_TRUE(lock.Lock(0));
    // With no flags this looks up the semaphore that Lock created and fails if there is none.
    const int id = semget((key_t)LSystemLockMutex::KeyFor(name.c_str()), 1, 0);
    ASSERT_GE(id, 0);
    struct semid_ds info = {};
    ASSERT_EQ(0, semctl(id, 0, IPC_STAT, &info));
    EXPECT_EQ(0600u, info.sem_perm.mode & 0777u);
    EXPECT_EQ(geteuid(), info.sem_perm.uid);
    lock.Unlock();
    // The first semaphore must be gone, because IPC_EXCL below fails when the key is already in
    // use.
    RemoveSemaphore(name);
    // A semaphore under the key that others may use is refused.
    const int open = semget((key_t)LSystemLockMutex::KeyFor(name.c_str()), 1, IPC_CREAT | IPC_EXCL | 0666);
    ASSERT_GE(open, 0);
    LSystemLockMutex refused(name.c_str());
    EXPECT_FALSE(refused.Lock(0));
    semctl(open, 0, IPC_RMID);
}
