// flocktimed against a second process that holds the lock.
#include "foundation/LFileLock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "foundation/support/LFileTestFolder.h"

namespace {

// Seconds on the monotonic clock, which a change of the system time does not move.
double Now()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

class LFileLockTest : public LFileTestFolder {
protected:
    // It stays -1 until a child exists. TearDown must check for that, since kill with -1 signals
    // every process it may reach.
    pid_t holder = -1;

    // A child that takes operation on the file, reports through a pipe, then holds it for holdMs.
    void HoldInChild(int operation, int holdMs)
    {
        Write("lockfile", "");
        // The byte through this pipe tells the parent that the child is past its flock call;
        // without it the test could take the lock first.
        int ready[2];
        ASSERT_EQ(0, pipe(ready));
        holder = fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            // The child opens the file itself, so the lock belongs to its own open file and
            // conflicts with the parent's.
            int fd = open(Path("lockfile").c_str(), O_RDWR);
            flock(fd, operation);
            char c = 1;
            ssize_t ignored = write(ready[1], &c, 1);
            (void)ignored;
            usleep(holdMs * 1000);
            // _exit ends the child without running the test framework's cleanup, and its lock goes
            // with it.
            _exit(0);
        }
        char c;
        // With the parent's write end closed, a child that dies early makes the read return 0
        // instead of blocking for good.
        close(ready[1]);
        ASSERT_EQ(1, read(ready[0], &c, 1));
        close(ready[0]);
    }
    void TearDown() override
    {
        if (holder > 0) {
            kill(holder, SIGKILL);
            waitpid(holder, nullptr, 0);
        }
        LFileTestFolder::TearDown();
    }
};

TEST_F(LFileLockTest, GivesUpAfterAboutTheTimeGiven)
{
    HoldInChild(LOCK_EX, 10000);
    int fd = open(Path("lockfile").c_str(), O_RDWR | O_CLOEXEC);
    double start = Now();
    EXPECT_EQ(-1, flocktimed(fd, LOCK_EX, 500));
    double elapsed = Now() - start;
    // The lower bound allows for coarse sleeps, the upper one for a busy machine.
    EXPECT_GT(elapsed, 0.45);
    EXPECT_LT(elapsed, 2.0);
    EXPECT_EQ(-1, flocktimed(fd, LOCK_SH, 100));  // shared is refused against exclusive too
    close(fd);
}

TEST_F(LFileLockTest, GetsTheLockOnceTheOtherProcessLetsGo)
{
    HoldInChild(LOCK_EX, 200);
    int fd = open(Path("lockfile").c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_EQ(0, flocktimed(fd, LOCK_EX, 5000));
    close(fd);
}

TEST_F(LFileLockTest, SharedLocksGoTogether)
{
    HoldInChild(LOCK_SH, 10000);
    int fd = open(Path("lockfile").c_str(), O_RDONLY | O_CLOEXEC);
    double start = Now();
    EXPECT_EQ(0, flocktimed(fd, LOCK_SH, 500));
    // A wait would take up to 500 ms, so this shows the lock came at once.
    EXPECT_LT(Now() - start, 0.2);
    close(fd);
}

TEST_F(LFileLockTest, InvalidDescriptorFailsAtOnce)
{
    double start = Now();
    EXPECT_EQ(-1, flocktimed(-1, LOCK_EX, 500));
    // Nothing is open under this number, and the call must not spend its 500 ms retrying.
    EXPECT_EQ(-1, flocktimed(12345, LOCK_EX, 500));
    EXPECT_LT(Now() - start, 0.1);
}

}  // namespace
