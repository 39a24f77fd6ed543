/*
 * Runs real programs through the command runner and checks two separate answers: how the wait
 * ended, and the exit code of the program. The wait result is 0 for done, 1 for a stop and 2 for a
 * time-out or a failed start, while the exit code is -1 whenever no exit status was obtained. The
 * job passed in decides whether a stop can arrive: the void interface never asks for one, and a
 * thread object does once its stop signal is raised. Marker files show what a program did, or did
 * not do, apart from those answers.
 */
#include "foundation/LProcessRunCommand.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "foundation/LThread.h"
#include "support/TestThreadState.h"

namespace {

// A job whose stop has been requested: an LThread object that is never started.
class StoppedJob : public LThread {
public:
    // The stop signal is raised from the start, so a wait that is given this job finds the request
    // already there.
    StoppedJob() { stop.Signal(); }
    void ThreadFunction() override {}
};

// The process id in the name keeps test programs that run at the same time apart. An empty TMPDIR
// counts as unset.
std::string TempPath(const char* name)
{
    const char* tmp = getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/ravelin-run-" + std::to_string(getpid()) + "-" + name;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

TEST(LProcessRunCommandTest, ExitCodeTable)
{
    // The wait result and the exit code vary independently. With a time of 0 the call reports
    // success without waiting, so result 0 alone does not mean that an exit code is known.
    struct Row {
        const char* script;
        unsigned timeoutMs;
        int result;
        int exitCode;
    } rows[] = {
        {"exit 0", 5000, 0, 0},
        {"exit 3", 5000, 0, 3},
        {"exit 255", 5000, 0, 255},
        {"kill -9 $$", 5000, 0, -1},         // ended by a signal: no exit status, never success
        {"read line; exit $?", 5000, 0, 1},  // standard input is empty and closed
        {"sleep 0.3", 40, 2, -1},            // time-out
        {"exit 3", 0, 0, -1},                // no wait
    };
    LProcessInterfaceVoid job;
    for (const Row& row : rows) {
        // The program path is a separate argument, so the first entry here is just the name the
        // program sees as its own.
        const char* argv[] = {"sh", "-c", row.script, nullptr};
        // No row expects 99, so a call that left the code unset would fail the comparison.
        int exitCode = 99;
        const unsigned long long t0 = LMonotonicMilliseconds();
        EXPECT_EQ(row.result, ProcessRunCommandLineProcessWithExitCode(job, "/bin/sh", argv, row.timeoutMs, exitCode))
            << row.script;
        EXPECT_EQ(row.exitCode, exitCode) << row.script;
        // The limit is below the 5000 ms time-out, so a row that ended by running out of time
        // would fail here as well.
        EXPECT_LT(LMonotonicMilliseconds() - t0, 3000u) << row.script;
    }
}

TEST(LProcessRunCommandTest, MissingProgramFails)
{
    LProcessInterfaceVoid job;
    int exitCode = 99;
    // A null argument list is accepted; the failure comes from the path. It reports 2, the same
    // value as a time-out.
    EXPECT_EQ(2, ProcessRunCommandLineProcessWithExitCode(job, "/nonexistent/program", nullptr, 5000, exitCode));
    EXPECT_EQ(-1, exitCode);
    EXPECT_EQ(2, ProcessRunCommandLineProcessWithExitCode(job, "", nullptr, 5000, exitCode));
    LStringListTemplate<char> empty;
    EXPECT_EQ(2, ProcessRunCommandLineProcessWithExitCode(job, empty, 5000, exitCode));
}

TEST(LProcessRunCommandTest, CommandListFormAndArgumentsAreNotShellText)
{
    LProcessInterfaceVoid job;
    const std::string marker = TempPath("inject");
    LStringListTemplate<char> command;
    command.Add("/bin/sh");
    command.Add("-c");
    // With -c, the first argument after the script becomes $0 and the rest are counted by $#.
    // "name" is $0, so "a b" and the touch text make 2. Joined into one shell line, "a b" would
    // split and the touch would create the marker.
    command.Add("exit $#");
    command.Add("name");
    command.Add("a b");
    command.Add(("; touch " + marker).c_str());
    int exitCode = -1;
    EXPECT_EQ(0, ProcessRunCommandLineProcessWithExitCode(job, command, 5000, exitCode));
    EXPECT_EQ(2, exitCode);  // two arguments after $0, passed as they are
    EXPECT_FALSE(Exists(marker));
}

TEST(LProcessRunCommandTest, TimeOutLeavesTheProgramRunning)
{
    const std::string marker = TempPath("late");
    unlink(marker.c_str());
    // The marker is written after 150 ms, well after the 20 ms time-out, so it can appear only if
    // the program was left alive.
    const std::string script = "sleep 0.15; : > '" + marker + "'";
    const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
    LProcessInterfaceVoid job;
    int exitCode = 0;
    EXPECT_EQ(2, ProcessRunCommandLineProcessWithExitCode(job, "/bin/sh", argv, 20, exitCode));
    EXPECT_EQ(-1, exitCode);
    EXPECT_FALSE(Exists(marker));
    // Looks every 10 ms for up to about 3 seconds, which leaves room for a slow machine without
    // slowing the normal case.
    for (int i = 0; i < 300 && !Exists(marker); ++i)
        usleep(10000);
    EXPECT_TRUE(Exists(marker));
    unlink(marker.c_str());
}

TEST(LProcessRunCommandTest, StopRequestedReturnsOne)
{
    StoppedJob job;
    // A short sleep, since the call returns before it ends and the program may still be running
    // after the test.
    const char* argv[] = {"sleep", "0.1", nullptr};
    int exitCode = 0;
    const unsigned long long t0 = LMonotonicMilliseconds();
    EXPECT_EQ(1, ProcessRunCommandLineProcessWithExitCode(job, "/bin/sleep", argv, 5000, exitCode));
    EXPECT_EQ(-1, exitCode);
    EXPECT_LT(LMonotonicMilliseconds() - t0, 1000u);
}

TEST(LProcessRunCommandTest, StopFromAnotherThreadEndsTheWait)
{
    struct Runner : LThread {
        int result = -1;
        // Written by the runner thread and polled by the test thread, so it has to be atomic. The
        // plain result is read only after StopThreadNow has returned.
        std::atomic<pid_t> tid{0};
        void ThreadFunction() override
        {
            const char* argv[] = {"sleep", "0.3", nullptr};
            int exitCode = 0;
            // Stored just before the call, so a non-zero id says the thread is about to wait, not
            // that it already does. The test therefore also waits until the thread is asleep.
            tid = gettid();
            result = ProcessRunCommandLineProcessWithExitCode(*this, "/bin/sleep", argv, 5000, exitCode);
        }
    } runner;
    ASSERT_TRUE(runner.Start(0));
    // The stop comes once the runner waits for the program.
    for (int i = 0; i < 5000 && runner.tid.load() == 0; ++i)
        usleep(1000);
    ASSERT_TRUE(TestWaitUntilAsleep(getpid(), runner.tid.load()));
    const unsigned long long t0 = LMonotonicMilliseconds();
    runner.StopThreadNow();
    // The limit is shorter than the program's 300 ms sleep, so the wait must have ended through
    // the stop and not because the program finished.
    EXPECT_LT(LMonotonicMilliseconds() - t0, 250u);
    EXPECT_EQ(1, runner.result);
}

TEST(LProcessRunCommandTest, ChildrenAreCollected)
{
    LProcessInterfaceVoid job;
    const char* argv[] = {"true", nullptr};
    int exitCode = -1;
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(0, ProcessRunCommandLineProcessWithExitCode(job, "/bin/true", argv, 5000, exitCode));
    // The runner collects before it raises done: no child of ours is left, zombie or not.
    errno = 0;
    // With WNOHANG the call would give 0 for a child still running and a process id for a zombie.
    // Only -1 with ECHILD means that the process has no children left.
    EXPECT_EQ(-1, waitpid(-1, nullptr, WNOHANG));
    EXPECT_EQ(ECHILD, errno);
}
