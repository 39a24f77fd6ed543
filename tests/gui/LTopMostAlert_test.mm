// Under Xvfb: the services' top-most questions go through the framework's alert panel; the
// hang detector's leftover marker asks once, answered inside the alert's loop.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "gui/LMainMenu.h"
#include "gui/LModalAnswerer.h"
#include "gui/support/GuiTestWindow.h"
#include "services/LHangDetector.h"
#include "services/LServicesAlerts.h"
#include "services/support/LaunchctlTestFolders.h"
#include "support/GuiEventPump.h"

namespace {

class TopMostAlertTest : public LaunchctlTestFolders {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        LaunchctlTestFolders::SetUp();
        pool = [[NSAutoreleasePool alloc] init];
        guLHangDetectorSecondAlertDelayMs = 0;
    }
    void TearDown() override
    {
        GuiPumpEvents(30);
        [pool drain];
        guLHangDetectorSecondAlertDelayMs = 600;
        LaunchctlTestFolders::TearDown();
    }
    NSAutoreleasePool* pool = nil;
};

TEST_F(TopMostAlertTest, FirstButtonIsTrue)
{
    for (int answer : {1, 2}) {
        LModalAnswerer answerer;
        answerer.answers = {answer};
        EXPECT_EQ(answer == 1, LServicesAskTopMost(nil, "Send the report?", "Report", "Send", "Keep"));
        ASSERT_EQ(1u, answerer.log.size());
        EXPECT_EQ("alert", answerer.log[0].kind);
        EXPECT_EQ("Report", answerer.log[0].caption);
        EXPECT_EQ(std::vector<std::string>({"Send", "Keep"}), answerer.log[0].buttons);
    }
    EXPECT_EQ(0u, LMainMenu::uRefCount);
}

TEST_F(TopMostAlertTest, LeftoverMarkerAsksOnceThenTheNextStartNothing)
{
    pid_t pid = fork();
    if (pid == 0) {  // a run killed while watching: its marker stays behind
        LHangDetector* detector = new LHangDetector;
        detector->InitAndTest(nullptr);
        _exit(detector->eLastOutcome);
    }
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(LHangDetector::kWatching, WEXITSTATUS(status));

    LModalAnswerer answerer;
    answerer.answers = {1, 2};  // "It Crashed", then "No" to the bug report
    LHangDetector next;
    next.InitAndTest(nullptr);
    EXPECT_EQ(LHangDetector::kLeftoverAsked, next.eLastOutcome);
    ASSERT_EQ(2u, answerer.log.size());
    EXPECT_EQ(kLAbnormalTerminationTitle, answerer.log[0].caption);
    EXPECT_EQ(kLAbnormalTerminationAskText, answerer.log[0].text);
    EXPECT_EQ(std::vector<std::string>({"It Crashed", "Something Else"}), answerer.log[0].buttons);
    EXPECT_EQ(kLAbnormalTerminationReportText, answerer.log[1].text);
    EXPECT_EQ(std::vector<std::string>({"Report Bug", "No"}), answerer.log[1].buttons);
    next.Destroy();

    LHangDetector after;
    after.InitAndTest(nullptr);
    EXPECT_EQ(LHangDetector::kWatching, after.eLastOutcome);
    EXPECT_EQ(2u, answerer.log.size());
    after.Destroy();
    EXPECT_EQ(0u, LMainMenu::uRefCount);
}

}  // namespace
