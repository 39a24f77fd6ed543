// Exit codes survive a reaper that collects every child of the process (as the toolkit's does).
#include "LPlatformRunWaited.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

// Checks that a child's exit code reaches the caller even when other code has already collected
// the child with waitpid. LPlatformSpawnWaited starts the child and LPlatformCollectWaited fetches
// its code; LPlatformRunWaited gives the outcome in one call.
TEST(LPlatformRunWaitedTest, ExitCodesSurviveAnotherReaper)
{
    for (int code : {0, 3, 42}) {
        const std::string script = "exit " + std::to_string(code);
        const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
        LPlatformWaitedChild child;
        ASSERT_TRUE(LPlatformSpawnWaited(child, argv, -1, -1));
        // Someone else collects every child first (as the toolkit's reaper does).
        int status = 0;
        // This takes the exit status away from the process, so the collect call below has to learn
        // the code through child.statusFd.
        ASSERT_EQ(child.pid, waitpid(-1, &status, 0));
        int exitCode = -5;
        EXPECT_TRUE(LPlatformCollectWaited(child, exitCode));
        EXPECT_EQ(code, exitCode);
        EXPECT_EQ(-1, child.statusFd);
    }
}

TEST(LPlatformRunWaitedTest, SignalsAndMissingProgramsAreNotSuccess)
{
    const char* killed[] = {"/bin/sh", "-c", "kill -9 $$", nullptr};
    int exitCode = 0;
    EXPECT_TRUE(LPlatformRunWaited(killed, -1, -1, exitCode));
    EXPECT_EQ(-1, exitCode);
    const char* missing[] = {"/nonexistent/program", nullptr};
    // A missing program still counts as a run and gives 127, the shell's code for it; a relative
    // name is refused with false.
    EXPECT_TRUE(LPlatformRunWaited(missing, -1, -1, exitCode));
    EXPECT_EQ(127, exitCode);
    const char* relative[] = {"sh", "-c", "true", nullptr};
    EXPECT_FALSE(LPlatformRunWaited(relative, -1, -1, exitCode));
}

TEST(LPlatformRunWaitedTest, ArgumentsAreNeverParsedByTheWaiter)
{
    // With sh -c the word after the script becomes $0, so the odd string arrives as $1 and as the
    // only argument.
    const char* argv[] = {"/bin/sh", "-c", "[ \"$1\" = '$(exit 9); \"x' ] && [ $# -eq 1 ]", "arg0", "$(exit 9); \"x",
                          nullptr};
    int exitCode = -5;
    EXPECT_TRUE(LPlatformRunWaited(argv, -1, -1, exitCode));
    EXPECT_EQ(0, exitCode);
}
