// The external-run job: splitting, programs waited for or not, applications watched until they quit.
#include "services/LProcessRunExternalExe.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "services/LInstallProcessRunNonElevated.h"
#include "services/LMacApplicationObserver.h"
#include "services/ServicesTestSupport.h"
#include "support/RecordingFake.h"

// Checks the job that runs an external command, from splitting the command line to the end of the
// program. Process returns 0 for success, 2 for failure with a text in job.error, and 1 when the
// job was stopped. A plain program is started and, with bWait, waited for; an .app bundle is
// launched as an application and watched until it quits. The detached cases also look through
// /proc, because a child that nobody collects would stay behind as a zombie.
TEST(LSplitExecutableAndArgumentsTest, Table)
{
    const std::string longProgram = "/" + std::string(299, 'p');
    // After a closing quote the arguments keep their leading blank, " -a b". Without quotes the
    // cut is at the first blank, which is dropped: "/opt/My" and "Tools/run -a".
    const struct {
        std::string command;
        bool ok;
        const char* program;
        const char* arguments;
    } cases[] = {
        {"\"/opt/My Tools/run\" -a b", true, "/opt/My Tools/run", " -a b"},
        {"/opt/My Tools/run -a", true, "/opt/My", "Tools/run -a"},
        {"/bin/true", true, "/bin/true", ""},
        {"\"/bin/true\"", true, "/bin/true", ""},
        {"", false, "", ""},
        {"\"", false, "", ""},
        {longProgram, false, "", ""},
        {"/bin/echo " + std::string(300, 'x'), false, "", ""},
    };
    for (const auto& c : cases) {
        // The junk shows that a failed split empties both buffers, even when only the arguments
        // are too long and the program would have fitted.
        char program[260] = "junk", arguments[260] = "junk";
        EXPECT_EQ(c.ok, LSplitExecutableAndArguments(program, arguments, c.command.c_str())) << c.command;
        EXPECT_STREQ(c.program, program) << c.command;
        EXPECT_STREQ(c.arguments, arguments) << c.command;
    }
}

namespace {
// Zombie children of this process.
int ZombieChildren()
{
    int count = 0;
    const pid_t self = getpid();
    for (const std::string& name : ServicesFolderNames("/proc")) {
        // Only the folders of processes have names that start with a digit from 1 to 9.
        if (name[0] < '1' || name[0] > '9') continue;
        std::ifstream stat("/proc/" + name + "/stat");
        std::string text;
        std::getline(stat, text);
        // The program's name stands in parentheses and may hold blanks or a ")" itself, so the
        // fields are counted from the last one. In "12 (a) b) Z 7" the state is Z and the parent
        // 7.
        const size_t close = text.rfind(')');
        // A process may end between the listing and the read; its text is then empty and it is
        // skipped.
        if (close == std::string::npos) continue;
        char state = 0;
        int parent = 0;
        if (sscanf(text.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == self && state == 'Z') ++count;
    }
    return count;
}

// Until no child of ours is a zombie, at most ms.
bool NoZombieWithin(int ms)
{
    // Looks before it waits, so it returns at once when there is no zombie. With 10000 ms it gives
    // up after 500 sleeps of 20 ms.
    for (int waited = 0; ZombieChildren() != 0; waited += 20) {
        if (waited >= ms) return false;
        usleep(20000);
    }
    return true;
}

// X.app holding a copy of /bin/sleep as its program, with a bundle identifier.
std::string MakeSleepBundle(const std::string& folder, const char* name)
{
    const std::string bundle = folder + "/" + name + ".app";
    mkdir(bundle.c_str(), 0700);
    mkdir((bundle + "/Contents").c_str(), 0700);
    mkdir((bundle + "/Contents/MacOS").c_str(), 0700);
    const std::string program = bundle + "/Contents/MacOS/" + name;
    std::ifstream in("/bin/sleep", std::ios::binary);
    // The temporary stream is closed at the end of this statement. A program file that is still
    // open for writing cannot be started on Linux.
    std::ofstream(program, std::ios::binary) << in.rdbuf();
    chmod(program.c_str(), 0755);
    ServicesWriteFile(bundle + "/Contents/Info.plist",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                      "<key>CFBundleIdentifier</key><string>org.example." +
                          std::string(name) +
                          "</string></dict></plist>\n");
    return bundle;
}
}  // namespace

TEST(LProcessRunExternalExeTest, WaitedProgramsGiveTheirOutcome)
{
    ServicesTestHome home;
    const std::string missing = home.path + "/nothing here";
    // A null error means that the text is not compared, only the result.
    const struct {
        std::string command;
        int result;
        const char* error;
    } cases[] = {
        {"/bin/sh -c \"exit 0\"", 0, ""},
        {"/bin/sh -c \"exit 3\"", 2, "sh ended with exit code 3"},
        {"\"" + missing + "\"", 2, nullptr},
        {"", 2, " doesn't exist"},
        {"\"", 2, "\" doesn't exist"},
        {"sh -c true", 2, nullptr},
    };
    for (const auto& c : cases) {
        ServicesTestJob job;
        LProcessRunExternalExeData data;
        data.szCommand = c.command.c_str();
        data.bWait = true;
        EXPECT_EQ(c.result, Process(job, data)) << c.command;
        if (c.error) EXPECT_EQ(c.error, job.error) << c.command;
    }
    ServicesTestJob job;
    LProcessRunExternalExeData data;
    // The message names the program without its quotes and without the argument x.
    const std::string command = "\"" + missing + "\" x";
    data.szCommand = command.c_str();
    EXPECT_EQ(2, Process(job, data));
    EXPECT_EQ(missing + " doesn't exist", job.error);
    // Unquoted, a path with a blank is cut at the blank, even where the whole path exists.
    mkdir((home.path + "/My Tools").c_str(), 0700);
    ASSERT_TRUE(ServicesWriteFile(home.path + "/My Tools/run", "#!/bin/sh\nexit 0\n"));
    chmod((home.path + "/My Tools/run").c_str(), 0755);
    const std::string unquoted = home.path + "/My Tools/run -a";
    data.szCommand = unquoted.c_str();
    EXPECT_EQ(2, Process(job, data));
    EXPECT_EQ(home.path + "/My doesn't exist", job.error);
    // The same path in quotes reaches the program, whose exit code 0 gives success although this
    // job failed before.
    const std::string quoted = "\"" + home.path + "/My Tools/run\" -a";
    data.szCommand = quoted.c_str();
    EXPECT_EQ(0, Process(job, data));
}

TEST(LProcessRunExternalExeTest, TimeLimitGivesFailureAndStopGivesOne)
{
    ServicesTestJob job;
    LProcessRunExternalExeData data;
    // The program lets go of the test's output at once, so that nothing waits for it after the test.
    data.szCommand = "/bin/sh -c \"exec >/dev/null 2>&1; sleep 5\"";
    data.bWait = true;
    // The program sleeps for 5 seconds, so the limit of 100 ms ends the wait long before it does.
    data.uTimeoutMs = 100;
    EXPECT_EQ(2, Process(job, data));
    ServicesTestJob stopped;
    // The stop is requested before the job starts, so Process finds it already set and answers 1,
    // not the 2 of a time limit.
    stopped.RequestStop();
    EXPECT_EQ(1, Process(stopped, data));
}

TEST(LProcessRunExternalExeTest, DetachedRunsLeaveNoZombie)
{
    ServicesTestHome home;
    RecordingFake tool(home.path, "tool");
    ServicesTestJob job;
    LProcessRunExternalExeData data;
    const std::string command = tool.Path() + " one \"two words\"";
    // bWait keeps its default here, so Process returns without the program's outcome.
    data.szCommand = command.c_str();
    EXPECT_EQ(0, Process(job, data));
    ASSERT_TRUE(LInstallProcessRunNonElevated(tool.Path().c_str(), "-arg"));
    ASSERT_TRUE(LInstallProcessRunNonElevated(tool.Path().c_str(), nullptr));
    // None of the three starts waits for its program, so the calls must be awaited before they are
    // compared.
    ASSERT_TRUE(tool.WaitForCalls(3, 10000));
    EXPECT_TRUE(NoZombieWithin(10000));
    std::vector<std::vector<std::string>> argvs;
    for (const auto& call : tool.Calls())
        argvs.push_back(call.argv);
    // Detached programs may record themselves in any order; sorting makes the comparison
    // independent of it.
    std::sort(argvs.begin(), argvs.end());
    const std::vector<std::vector<std::string>> expected = {
        {tool.Path()},
        {tool.Path(), "-arg"},
        {tool.Path(), "one", "two words"}};
    EXPECT_EQ(expected, argvs);
    EXPECT_FALSE(LInstallProcessRunNonElevated("tool", nullptr));
}

namespace {
// Runs the job on command and, once the job waits for the application (after its two status
// lines and the launch wait), does act with the application's process id.
template <class Act>
LProcessResult RunAndActWhileWaiting(ServicesTestJob& job, const std::string& bundle, const std::string& command,
                                     Act act)
{
    LProcessRunExternalExeData data;
    data.szCommand = command.c_str();
    data.bWait = true;
    // Process blocks the calling thread until the application ends or the job is stopped, so the
    // act has to come from a second thread that is started first.
    std::thread actor([&] {
        // Waits for the third status line and the second wait, at most 3000 times 10 ms, about 30
        // seconds. After that it acts anyway, so that a job that hangs can still be ended.
        for (int i = 0; i < 3000 && (job.statusCount < 3 || job.waitsEntered < 2); ++i)
            usleep(10000);
        LProcessSerialNumber serial;
        // A job of its own for the lookup, since the other one is in use by Process on the other
        // thread.
        ServicesTestJob look;
        act(LGetProcessSerialNumber(look, serial, bundle.c_str()) ? serial.pid : 0);
    });
    const LProcessResult result = Process(job, data);
    // The thread uses locals of this function by reference and must end before they go; destroying
    // a thread that was not joined would also end the whole program.
    actor.join();
    return result;
}
}  // namespace

TEST(LProcessRunExternalExeTest, ApplicationWaitedForEndsWithZeroWhenItQuits)
{
    ServicesTestHome home;
    const std::string bundle = MakeSleepBundle(home.path, "Quits");
    ServicesTestJob job;
    pid_t app = 0;
    EXPECT_EQ(0, RunAndActWhileWaiting(job, bundle, bundle + " 30", [&](pid_t pid) {
                  app = pid;
                  // kill with 0 would signal the test's own process group, so an application that
                  // was not found must not get here.
                  if (pid > 0) kill(pid, SIGTERM);
              }))
        << job.error;
    EXPECT_GT(app, 0);
    // The third line is the last one before the long wait, which is why the acting thread counts
    // to three.
    const std::vector<std::string> status = {"0 Launching Quits", "0 Waiting for Quits.app",
                                             "1 Ravelin FTP will resume when Quits.app has exited."};
    EXPECT_EQ(status, job.status);
    EXPECT_TRUE(NoZombieWithin(10000));
}

TEST(LProcessRunExternalExeTest, ApplicationWaitedForEndsWithOneAtCancelAndKeepsRunning)
{
    ServicesTestHome home;
    const std::string bundle = MakeSleepBundle(home.path, "Stays");
    ServicesTestJob job;
    EXPECT_EQ(1, RunAndActWhileWaiting(job, bundle, bundle + " 30", [&](pid_t) { job.RequestStop(); }));
    LProcessSerialNumber serial;
    ServicesTestJob look;
    ASSERT_TRUE(LGetProcessSerialNumber(look, serial, bundle.c_str()));
    // Signal 0 sends nothing and only asks whether the process exists.
    EXPECT_EQ(0, kill(serial.pid, 0));
    // The cancelled job left the application running for up to 30 seconds, so the test ends it
    // itself and then checks that it is collected.
    kill(serial.pid, SIGKILL);
    EXPECT_TRUE(NoZombieWithin(10000));
}

TEST(LExpandDotAppToPointToExecutableTest, FirstProgramOfTheBundleOrNothing)
{
    ServicesTestHome home;
    const std::string bundle = MakeSleepBundle(home.path, "Tool");
    char out[260];
    LExpandDotAppToPointToExecutable(out, bundle.c_str());
    EXPECT_EQ(bundle + "/Contents/MacOS/Tool", out);
    // out still holds the program found above, so the call must empty it when there is no bundle.
    LExpandDotAppToPointToExecutable(out, (home.path + "/None.app").c_str());
    EXPECT_STREQ("", out);
}

TEST(LProcessRunExternalExeTest, ApplicationWithoutIdentifierFails)
{
    ServicesTestHome home;
    const std::string bundle = MakeSleepBundle(home.path, "Bare");
    // The program itself stays in place, so only the missing identifier can make the launch fail.
    unlink((bundle + "/Contents/Info.plist").c_str());
    ServicesTestJob job;
    LProcessRunExternalExeData data;
    data.szCommand = bundle.c_str();
    EXPECT_EQ(2, Process(job, data));
    EXPECT_EQ("Failed to get bundle identifier for application \"" + bundle + "\"", job.error);
}

TEST(LMacApplicationObserverTest, ObserverFailsForAProcessThatIsGone)
{
    ServicesTestJob job;
    LProcessSerialNumber none;
    none.pid = 0;
    LMacApplicationObserver observer(job, "/opt/Gone.app", none);
    EXPECT_TRUE(observer.bFailed);
    EXPECT_EQ("Gone.app is not running.", job.error);
    ServicesTestJob stopped;
    // A stopped job ends the lookup with false, without a serial number.
    stopped.RequestStop();
    LProcessSerialNumber serial;
    EXPECT_FALSE(LGetProcessSerialNumber(stopped, serial, "/bin/sh"));
}
