/*
 * Starts real child programs and checks the text captured from them, the success flag, the time
 * limit and the clean-up of the process. Most tests go through RunScript, which hands a shell
 * script to /bin/sh, and several then call ExpectNoChildLeft to ask the kernel whether a child
 * remains. The OpenPipe test gets bare descriptors and a process id instead, so it has to close
 * and wait by itself.
 */
#include "foundation/LRunCommandOutput.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "foundation/LSignalObject.h"

namespace {

std::string RunScript(const char* script, bool* ok = nullptr, unsigned timeoutMs = 10000)
{
    LStringLongTemplate<char> out;
    const char* argv[] = {"sh", "-c", script, nullptr};
    const bool r = LRunCommandAndGetOutputAsString(out, "/bin/sh", argv, timeoutMs);
    if (ok) *ok = r;
    return std::string(out.c_str(), out.length);
}

void ExpectNoChildLeft()
{
    errno = 0;
    // With WNOHANG, waitpid gives 0 for a child still running and a pid for one that ended
    // uncollected, so -1 with ECHILD means no child exists.
    EXPECT_EQ(-1, waitpid(-1, nullptr, WNOHANG));
    EXPECT_EQ(ECHILD, errno);
}

}  // namespace

TEST(LRunCommandOutputTest, Captures100KBExactly)
{
    bool ok = false;
    // 102400 bytes: 1600 lines of 63 characters and a newline.
    const std::string out = RunScript("i=0; while [ $i -lt 1600 ]; do "
                                      "echo 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcde; "
                                      "i=$((i+1)); done",
                                      &ok);
    EXPECT_TRUE(ok);
    // This is more than the 64 KB a Linux pipe usually holds, so the child blocks unless its
    // output is read while it runs.
    ASSERT_EQ(102400u, out.size());
    const std::string line = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcde\n";
    for (size_t i = 0; i < out.size(); i += line.size())
        ASSERT_EQ(line, out.substr(i, line.size())) << i;
    ExpectNoChildLeft();
}

TEST(LRunCommandOutputTest, LastOutputAfterAPauseIsKept)
{
    bool ok = false;
    EXPECT_EQ("first\nlast", RunScript("echo first; sleep 0.15; printf last", &ok));
    EXPECT_TRUE(ok);
    ExpectNoChildLeft();
}

TEST(LRunCommandOutputTest, OutputOfAProgramThatFailsIsStillGiven)
{
    bool ok = false;
    // Exit status 4 still gives true: the flag tells whether the run finished, not how the program
    // judged it.
    EXPECT_EQ("partial", RunScript("printf partial; exit 4", &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ("", RunScript("true", &ok));
    EXPECT_TRUE(ok);
}

TEST(LRunCommandOutputTest, StandardInputIsAtEndOfFile)
{
    bool ok = false;
    EXPECT_EQ("eof", RunScript("if read x; then echo data; else printf eof; fi", &ok));
    EXPECT_TRUE(ok);
}

TEST(LRunCommandOutputTest, ArgumentsArePassedAsTheyAre)
{
    LStringLongTemplate<char> out;
    // printf repeats its format for each argument left over; a shell in between would expand
    // $(id).
    const char* argv[] = {"printf", "[%s]", "a b", "$(id)", "';'", nullptr};
    EXPECT_TRUE(LRunCommandAndGetOutputAsString(out, "/usr/bin/printf", argv));
    EXPECT_STREQ("[a b][$(id)][';']", out.c_str());
}

TEST(LRunCommandOutputTest, TimeLimitKillsAndCollectsTheChild)
{
    bool ok = true;
    const unsigned long long t0 = LMonotonicMilliseconds();
    // exec puts sleep in the shell's own process, so killing the direct child leaves no grandchild
    // holding the pipe open.
    EXPECT_EQ("begun", RunScript("printf begun; exec sleep 5", &ok, 60));
    EXPECT_FALSE(ok);
    EXPECT_LT(LMonotonicMilliseconds() - t0, 2000u);
    ExpectNoChildLeft();
}

TEST(LRunCommandOutputTest, ChildThatClosesItsOutputButRunsOnIsBounded)
{
    bool ok = true;
    const unsigned long long t0 = LMonotonicMilliseconds();
    // Closing standard output ends the reading at once, so the limit must also cover the wait for
    // exit.
    EXPECT_EQ("x", RunScript("printf x; exec >&-; exec sleep 5", &ok, 80));
    EXPECT_FALSE(ok);
    EXPECT_LT(LMonotonicMilliseconds() - t0, 2000u);
    ExpectNoChildLeft();
}

TEST(LRunCommandOutputTest, MissingProgramGivesEmptyText)
{
    LStringLongTemplate<char> out;
    out = "old";
    EXPECT_FALSE(LRunCommandAndGetOutputAsString(out, "/nonexistent/tool", nullptr));
    EXPECT_STREQ("", out.c_str());
}

TEST(LRunCommandOutputTest, OpenPipeEndsAndFailure)
{
    pid_t pid = 0;
    int readFd = -1, writeFd = -1;
    const char* argv[] = {"cat", nullptr};
    ASSERT_TRUE(OpenPipe(pid, readFd, writeFd, "/bin/cat", argv));
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(fcntl(readFd, F_GETFD) & FD_CLOEXEC);
    EXPECT_TRUE(fcntl(writeFd, F_GETFD) & FD_CLOEXEC);
    ASSERT_EQ(5, write(writeFd, "hello", 5));
    // cat sees end of file only after this close; without it the loop below would wait forever.
    close(writeFd);
    char buffer[16] = {0};
    size_t got = 0;
    ssize_t n;
    while ((n = read(readFd, buffer + got, sizeof buffer - 1 - got)) > 0)
        got += (size_t)n;
    EXPECT_STREQ("hello", buffer);
    close(readFd);
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The three variables still hold values from the first run, so -1 shows that failure resets
    // them.
    EXPECT_FALSE(OpenPipe(pid, readFd, writeFd, "/nonexistent/tool", nullptr));
    EXPECT_EQ(-1, pid);
    EXPECT_EQ(-1, readFd);
    EXPECT_EQ(-1, writeFd);
}
