// Elevated runs through a recording elevator: the vector it gets, and its answers.
#include "services/LAuthorization.h"

#include <gtest/gtest.h>

#include "LPlatformElevate.h"
#include "services/ServicesTestSupport.h"
#include "support/RecordingFake.h"

namespace {
// Runs commands through LRunCommandWithPrivilege, LAuthorization and LPlatformElevatedRun with the
// elevator path pointed at an executable in the test's own home folder, then checks the result,
// the exit status and what that executable received. The constructor sets the process-wide path
// and the destructor resets it, so a test may point it elsewhere midway. home is declared before
// pkexec because the recorder is built from home.path.
class LAuthorizationTest : public ::testing::Test {
protected:
    LAuthorizationTest() : pkexec(home.path, "pkexec") { LPlatformElevatorSetPath(pkexec.Path().c_str()); }
    ~LAuthorizationTest() override { LPlatformElevatorSetPath(nullptr); }
    ServicesTestHome home;
    RecordingFake pkexec;
};
}  // namespace

TEST_F(LAuthorizationTest, ProgramAndArgumentsReachTheElevatorAsAVector)
{
    ServicesTestJob job;
    EXPECT_EQ(0, LRunCommandWithPrivilege(job, "/bin/cp -rf \"/opt/My App.app\" /opt/Applications", true));
    ASSERT_EQ(1u, pkexec.Calls().size());
    // The elevator's own path comes first, and the quoted path stays one argument with its space
    // kept and its quotes gone.
    const std::vector<std::string> expected = {pkexec.Path(), "/bin/cp", "-rf", "/opt/My App.app", "/opt/Applications"};
    EXPECT_EQ(expected, pkexec.Calls()[0].argv);
    EXPECT_EQ("", pkexec.Input());  // nothing is piped to it
}

TEST_F(LAuthorizationTest, AnswersOfTheElevator)
{
    // The program's own exit code comes back in status with result 0, so 5 gives 0 and 5. 126 and
    // 127 are pkexec's own codes, for a dismissed and a failed authorization: they give results 1
    // and 2, and status is -1.
    const struct {
        int code;
        int result;
        int status;
    } cases[] = {{0, 0, 0}, {5, 0, 5}, {126, 1, -1}, {127, 2, -1}};
    for (const auto& c : cases) {
        pkexec.SetExitCode(c.code);
        ServicesTestJob job;
        LAuthorization authorization;
        int status = 99;
        const char* args[] = {"/a", "/b", nullptr};
        EXPECT_EQ(c.result, authorization.RunCommandWithPrivilege(job, "/bin/cp", args, true, "Installing", status))
            << c.code;
        EXPECT_EQ(c.status, status) << c.code;
    }
    pkexec.SetExitCode(0);
    ServicesTestJob job;
    LAuthorization authorization;
    int status = 99;
    EXPECT_EQ(0, authorization.RunCommandWithPrivilege(job, "/bin/true", nullptr, false, nullptr, status));
    EXPECT_EQ(-1, status);
    // Four waited runs plus this one make five. The last is not waited for, so its record may
    // arrive after the call has returned.
    EXPECT_TRUE(pkexec.WaitForCalls(5, 10000));
}

TEST_F(LAuthorizationTest, RelativeProgramsNeverReachTheElevator)
{
    for (const char* text : {"cp /a /b", "./cp /a /b", "", "\"\""}) {
        ServicesTestJob job;
        EXPECT_EQ(2, LRunCommandWithPrivilege(job, text, true)) << text;
        EXPECT_NE("", job.error) << text;
    }
    EXPECT_TRUE(pkexec.Calls().empty());
}

TEST_F(LAuthorizationTest, MissingElevatorFails)
{
    LPlatformElevatorSetPath((home.path + "/no-pkexec").c_str());
    ServicesTestJob job;
    EXPECT_EQ(2, LRunCommandWithPrivilege(job, "/bin/true", true));
    EXPECT_EQ("/bin/true could not be run as administrator.", job.error);
}

namespace {
// Runs body with this process's standard output going to a pipe; gives what arrived. With
// closeReader the pipe's read end is closed first, so writes to the output fail.
template <class Body>
std::string WithStandardOutputPiped(bool closeReader, Body body)
{
    // Text still in stdio's buffer would otherwise be flushed into the pipe and counted as the
    // body's output.
    fflush(stdout);
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const int saved = dup(1);
    dup2(fds[1], 1);
    close(fds[1]);
    if (closeReader) close(fds[0]);
    // Nothing reads the pipe until body returns, so body must not write more than the pipe can
    // hold.
    body();
    // This also closes the last write end in this process; without that the read loop would never
    // see the end of the data.
    dup2(saved, 1);
    close(saved);
    std::string text;
    if (!closeReader) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, (size_t)n);
        close(fds[0]);
    }
    return text;
}
}  // namespace

TEST_F(LAuthorizationTest, WaitedRunCopiesTheProgramsOutputAndSurvivesAClosedOutput)
{
    // An elevator that runs the program as it is.
    const std::string passThrough = home.path + "/run-as-is";
    ASSERT_TRUE(ServicesWriteFile(passThrough, "#!/bin/sh\nexec \"$@\"\n"));
    ASSERT_EQ(0, chmod(passThrough.c_str(), 0755));
    LPlatformElevatorSetPath(passThrough.c_str());
    const std::string big(3000, 'z');
    int result = -1, status = -1;
    const std::string text = WithStandardOutputPiped(false, [&] {
        // After -c and the script, sh takes the next argument as $0, so the script prints the 3000
        // characters and exits with 4.
        const char* args[] = {"-c", "printf '%s' \"$0\"; exit 4", big.c_str(), nullptr};
        result = LPlatformElevatedRun("/bin/sh", args, true, status);
    });
    EXPECT_EQ(0, result);
    EXPECT_EQ(4, status);
    EXPECT_EQ(big, text);

    // A write to a pipe without a reader raises SIGPIPE, which by default ends the process.
    WithStandardOutputPiped(true, [&] {
        const char* args[] = {"hello", nullptr};
        result = LPlatformElevatedRun("/bin/echo", args, true, status);
    });
    EXPECT_EQ(0, result);  // and this process is still here
}
