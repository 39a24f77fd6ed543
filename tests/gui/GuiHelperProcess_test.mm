// Helper programs of the GUI tests (xdotool and the like) report their real exit status even
// after the toolkit has begun reaping every ended child of the process.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/GuiEventPump.h"
#include "support/GuiTestSupport.h"

namespace {

class GuiHelperProcessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        @autoreleasepool {
            [NSApplication sharedApplication];
            [NSApp finishLaunching];
            // One task of the toolkit's own arms its reaping of any ended child, as the start of its
            // notification daemon does in a fresh session.
            NSTask* task = [NSTask launchedTaskWithLaunchPath:@"/bin/true" arguments:@[]];
            [task waitUntilExit];
        }
    }
};

TEST_F(GuiHelperProcessTest, ExitStatusWhileEventsArePumped)
{
    struct Row {
        const char* script;
        int status;
    } rows[] = {{"exit 0", 0}, {"sleep 0.1; exit 3", 3}, {"exit 7", 7}, {"kill -9 $$", 128 + SIGKILL}};
    for (const Row& row : rows) {
        const char* argv[] = {"sh", "-c", row.script, nullptr};
        EXPECT_EQ(row.status, GuiWaitProcessPumping(GuiSpawn(argv), 5000)) << row.script;
    }
}

TEST_F(GuiHelperProcessTest, ExitStatusWithoutPumping)
{
    const char* argv[] = {"sh", "-c", "exit 4", nullptr};
    pid_t pid = GuiSpawn(argv);
    GuiPumpEvents(300);  // the helper ends meanwhile
    EXPECT_EQ(4, GuiWaitProcess(pid, 5000));
    EXPECT_EQ(-1, GuiWaitProcess(pid, 0)) << "collected once";
}

TEST_F(GuiHelperProcessTest, TimeOutEndsTheHelperAndWhatItStarted)
{
    char marker[64];
    snprintf(marker, sizeof marker, "/tmp/gui-helper-%d", (int)getpid());
    unlink(marker);
    std::string script = std::string("sleep 1; touch ") + marker;
    const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
    EXPECT_EQ(-1, GuiWaitProcessPumping(GuiSpawn(argv), 200));
    GuiPumpEvents(1500);
    EXPECT_NE(0, access(marker, F_OK)) << "the killed helper's own child ran on";
    unlink(marker);
}

TEST(GuiHelperProcessStart, MissingProgramIsAFailure)
{
    const char* argv[] = {"/nonexistent/helper", nullptr};
    EXPECT_EQ(127, GuiWaitProcess(GuiSpawn(argv), 5000));
}

}  // namespace
