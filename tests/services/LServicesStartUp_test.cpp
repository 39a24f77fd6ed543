// The services' start-up modes: which command lines they take, and the replay through them.
#include <gtest/gtest.h>

#include <vector>

#include "services/LCrashReportFinder.h"
#include "services/LServicesAlerts.h"
#include "services/LServicesStartUp.h"
#include "services/support/LaunchctlTestFolders.h"

namespace {

// The crash handler's question is answered "No" without a window.
class LServicesStartUpTest : public LaunchctlTestFolders {
protected:
    void SetUp() override
    {
        LaunchctlTestFolders::SetUp();
        // The dialog hook is a process-wide pointer, so it is saved here and put back in TearDown
        // for the tests that follow.
        framework = pfnLAlertDisplayTopMostDialog;
        pfnLAlertDisplayTopMostDialog = nullptr;
    }
    void TearDown() override
    {
        pfnLAlertDisplayTopMostDialog = framework;
        LaunchctlTestFolders::TearDown();
    }
    bool (*framework)(NSView*, const char*, const char*, const char*, const char*) = nullptr;
};

TEST_F(LServicesStartUpTest, ModesAndOtherCommandLines)
{
    // Cuts the crash handler's wait to one poll while the table runs; the count is set to 12 again
    // after the loop.
    LCrashHandlerWait::uPolls = 1;
    std::string script = root + "/0ops";
    struct Case {
        std::vector<const char*> argv;
        // The argument count has to fit exactly: "-crashhandler" takes nothing more, and
        // "-call_launchctl_script" needs a path. A path to no file is still taken as the mode and
        // ends with 0.
        bool mode;
    } cases[] = {
        {{"RavelinFTP", "-crashhandler"}, true},
        {{"RavelinFTP", "-crashhandler", "x"}, false},
        {{"RavelinFTP", "-call_launchctl_script"}, false},
        {{"RavelinFTP", "-call_launchctl_script", "/nonexistent/0abc"}, true},
        {{"RavelinFTP"}, false},
        {{"RavelinFTP", "-scheduled_launch"}, false},
    };
    for (const Case& c : cases) {
        int exitCode = -1;
        EXPECT_EQ(c.mode, LServicesRunStartUpMode((int)c.argv.size(), c.argv.data(), exitCode)) << c.argv.back();
        // The exit code is checked only for a mode that was taken; starting from -1 shows that the
        // call really set it.
        if (c.mode) EXPECT_EQ(0, exitCode);
    }
    LCrashHandlerWait::uPolls = 12;

    // The replay: an agent loaded, the file gone.
    const std::string label = "com.tarvosoftware.ravelinftp.schedule.S";
    std::string plist = agents + "/" + label + ".plist";
    WriteFile(plist,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Label</key><string>" + label +
                  "</string><key>ProgramArguments</key><array><string>/opt/R/RavelinFTP</string></array>"
                  "<key>StartCalendarInterval</key><dict><key>Hour</key><integer>3</integer></dict></dict></plist>\n");
    // The script holds one launchctl command per line, here a single load.
    WriteFile(script, "load " + plist + "\n");
    chmod(script.c_str(), 0600);
    const char* argv[] = {"RavelinFTP", "-call_launchctl_script", script.c_str()};
    int exitCode = -1;
    ASSERT_TRUE(LServicesRunStartUpMode(3, argv, exitCode));
    EXPECT_EQ(0, exitCode);
    // The replay deletes its script once done, and the agent stays listed under its label.
    EXPECT_FALSE(Exists(script));
    EXPECT_EQ(0, RunLaunchctl({"list", label}));
    // The agent gives Hour 3 and no Minute, so the timer matches every minute of that hour:
    // 03:*:00.
    EXPECT_NE(std::string::npos, ReadFile(Unit(label + ".timer")).find("OnCalendar=*-*-* 03:*:00"));
}

}  // namespace
