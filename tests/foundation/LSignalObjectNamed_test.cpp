/*
 * Checks wake-ups between processes that meet at a socket file: a waiter creates it by name in the
 * data folder, and a signaller given the same name reaches it there. The waiter must exist before
 * the signal is sent, or Signal returns false. A signal that has arrived stays until Reset.
 */
#include "foundation/LSignalObjectNamed.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "foundation/LSignalObject.h"
#include "support/ScopedEnv.h"
#include "support/TestThreadState.h"

namespace {

// Points the Application Support folder at a fresh folder for the test.
class NamedSignalTest : public ::testing::Test {
protected:
    std::string folder;
    void SetUp() override
    {
        char tmpl[] = "/tmp/ravelin-named-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        folder = tmpl;
        data.Set(folder.c_str());
    }
    // rmdir removes only an empty folder. The waiters are locals of the tests, so they are already
    // destroyed here.
    void TearDown() override { rmdir(folder.c_str()); }
    ScopedEnv data{"XDG_DATA_HOME", nullptr};  // restored when the test object goes
};

}  // namespace

TEST_F(NamedSignalTest, SignalFromAnotherProcessWakesTheWaiter)
{
    LSignalObjectNamedWaiter waiter("wake.sock");
    ASSERT_TRUE(waiter.IsValid());
    struct stat st;
    ASSERT_EQ(0, stat((folder + "/wake.sock").c_str(), &st));
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_FALSE(waiter.WaitSignal(20));

    const pid_t child = fork();
    if (child == 0) {
        TestWaitUntilAsleep(getppid(), getppid());  // signalled once the wait has begun
        LSignalObjectNamedSignaller signaller("wake.sock");
        _exit(signaller.Signal() ? 0 : 1);
    }
    const unsigned long long t0 = LMonotonicMilliseconds();
    EXPECT_TRUE(waiter.WaitSignal(5000));
    // Well under the 5000 limit, so the signal ended the wait and not the timeout.
    EXPECT_LT(LMonotonicMilliseconds() - t0, 4000u);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(waiter.WaitSignal(0));  // still signalled until reset
    waiter.Reset();
    EXPECT_FALSE(waiter.WaitSignal(20));
}

TEST_F(NamedSignalTest, SignalWithNobodyListeningDoesNothing)
{
    LSignalObjectNamedSignaller signaller("nobody.sock");
    EXPECT_FALSE(signaller.Signal());
    // The name of a waiter that has gone.
    {
        // The inner block destroys this waiter before the name is signalled.
        LSignalObjectNamedWaiter gone("stale.sock");
        ASSERT_TRUE(gone.IsValid());
    }
    LSignalObjectNamedSignaller toStale("stale.sock");
    EXPECT_FALSE(toStale.Signal());
}

TEST_F(NamedSignalTest, StaleSocketFileIsReplaced)
{
    const std::string path = folder + "/again.sock";
    // An ordinary file takes the name, and a socket cannot be bound to a path that exists, so the
    // waiter has to remove it first.
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_NE(nullptr, f);
    fclose(f);
    LSignalObjectNamedWaiter waiter("again.sock");
    ASSERT_TRUE(waiter.IsValid());
    LSignalObjectNamedSignaller signaller("again.sock");
    EXPECT_TRUE(signaller.Signal());
    EXPECT_TRUE(waiter.WaitSignal(1000));
}

TEST_F(NamedSignalTest, NamesThatDoNotFitOrLeaveTheFolderAreRefused)
{
    // 200 characters exceed what a Unix socket address can hold on Linux, even without the folder.
    const std::string tooLong(200, 'n');
    LSignalObjectNamedWaiter longWaiter(tooLong.c_str());
    EXPECT_FALSE(longWaiter.IsValid());
    EXPECT_FALSE(longWaiter.WaitSignal(0));
    LSignalObjectNamedWaiter escaping("../escape.sock");
    EXPECT_FALSE(escaping.IsValid());
    LSignalObjectNamedSignaller longSignaller(tooLong.c_str());
    EXPECT_FALSE(longSignaller.Signal());
}
