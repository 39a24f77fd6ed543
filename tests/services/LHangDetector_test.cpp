// The hang marker between real processes: a running instance, a killed one, a clean end.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <vector>

#include "services/LBugReport.h"
#include "services/LHangDetector.h"
#include "services/LServicesAlerts.h"
#include "services/support/LaunchctlTestFolders.h"

namespace {

// A scripted answerer for the top-most alerts: records what it was shown, answers from a list
// (the second button when the list is empty).
struct Shown {
    std::string text, title, first, second;
};
std::vector<Shown> gShown;
std::deque<bool> gAnswers;
std::vector<std::string> gOpened;
int gAsked = 0;

bool Answer(NSView*, const char* text, const char* title, const char* first, const char* second)
{
    gShown.push_back({text, title, first, second});
    gAsked++;
    if (gAnswers.empty()) return false;
    bool first_ = gAnswers.front();
    gAnswers.pop_front();
    return first_;
}
void RecordPage(const char* address) { gOpened.push_back(address); }

class LHangDetectorTest : public LaunchctlTestFolders {
protected:
    std::string marker;
    bool (*framework)(NSView*, const char*, const char*, const char*, const char*) = nullptr;
    void SetUp() override
    {
        LaunchctlTestFolders::SetUp();
        char path[260];
        ASSERT_TRUE(LHangDetector::GetMarkerPath(path));
        marker = path;
        gAsked = 0;
        gShown.clear();
        gAnswers.clear();
        gOpened.clear();
        framework = pfnLAlertDisplayTopMostDialog;
        pfnLAlertDisplayTopMostDialog = Answer;
        pfnLBugReportOpenWebPage = RecordPage;
    }
    void TearDown() override
    {
        pfnLAlertDisplayTopMostDialog = framework;
        LaunchctlTestFolders::TearDown();
    }
    // Runs InitAndTest in a child process; its outcome, and the child ends without cleaning up
    // when killed is set (as a killed run would).
    static int InChild(bool killed)
    {
        pid_t pid = fork();
        if (pid == 0) {
            LHangDetector* detector = new LHangDetector;
            detector->InitAndTest(nullptr);
            int outcome = detector->eLastOutcome;
            if (!killed) detector->Destroy();
            _exit(outcome);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(LHangDetectorTest, SecondInstanceNeitherAsksNorWatches)
{
    EXPECT_EQ(0u, marker.find(root + "/cache/_ravelinftp_rl_"));
    LHangDetector first;
    first.InitAndTest(nullptr);
    ASSERT_EQ(LHangDetector::kWatching, first.eLastOutcome);
    struct stat st;
    ASSERT_EQ(0, stat(marker.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    EXPECT_EQ(16, st.st_size);

    EXPECT_EQ(LHangDetector::kOtherRunning, InChild(false));
    EXPECT_TRUE(Exists(marker));
    EXPECT_EQ(0, gAsked);
    first.Destroy();
    EXPECT_FALSE(Exists(marker));
    EXPECT_EQ(LHangDetector::kWatching, InChild(false));
    EXPECT_FALSE(Exists(marker));
}

TEST_F(LHangDetectorTest, LeftoverAsksOnceThenTheNextStartNothing)
{
    ASSERT_EQ(LHangDetector::kWatching, InChild(true));
    ASSERT_TRUE(Exists(marker));

    LHangDetector next;
    next.InitAndTest(nullptr);
    EXPECT_EQ(LHangDetector::kLeftoverAsked, next.eLastOutcome);
    EXPECT_EQ(1, gAsked);
    EXPECT_FALSE(Exists(marker));  // the leftover went, and this run has no marker of its own
    next.Destroy();

    LHangDetector after;
    after.InitAndTest(nullptr);
    EXPECT_EQ(LHangDetector::kWatching, after.eLastOutcome);
    EXPECT_EQ(1, gAsked);
    LDebugHangDetectorDestroy();  // the global one holds nothing: no effect
    EXPECT_TRUE(Exists(marker));
    after.Destroy();
    EXPECT_FALSE(Exists(marker));
}

TEST_F(LHangDetectorTest, DamagedLeftoverIsDeletedWithoutAsking)
{
    WriteFile(marker, "short");
    LHangDetector detector;
    detector.InitAndTest(nullptr);
    EXPECT_EQ(LHangDetector::kLeftoverNotAsked, detector.eLastOutcome);
    EXPECT_EQ(0, gAsked);
    EXPECT_FALSE(Exists(marker));
}

TEST(LHangDetectorRecord, TimeTest)
{
    struct Case {
        uint64_t storedS, storedMs, nowS;
        uint32_t nowMs;
        bool asks;
    } cases[] = {
        {1000, 1000000, 1000, 1000000, true},
        {1000, 1000000, 1100, 1100000 + 1999, true},
        {1000, 1000000, 1100, 1100000 + 2000, false},
        {1000, 1000000, 1100, 1100000 - 2000, false},
        // The 32-bit value wrapped in between: modular arithmetic still agrees.
        {4294967, 4294967000u, 4294968, (uint32_t)(4294968000ull & 0xffffffffu), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.asks, LHangDetector::RecordAsks(c.storedS, c.storedMs, c.nowS, c.nowMs)) << c.nowMs;
}

TEST_F(LHangDetectorTest, AnswersToTheTwoQuestions)
{
    guLHangDetectorSecondAlertDelayMs = 0;
    struct Case {
        std::deque<bool> answers;
        size_t alerts;
        bool page;
    } cases[] = {
        {{false}, 1, false},        // "Something Else"
        {{true, false}, 2, false},  // "It Crashed", then "No"
        {{true, true}, 2, true},    // "It Crashed", then "Report Bug"
    };
    for (const Case& c : cases) {
        ASSERT_EQ(LHangDetector::kWatching, InChild(true));
        gShown.clear();
        gOpened.clear();
        gAnswers = c.answers;
        LHangDetector detector;
        detector.InitAndTest(nullptr);
        ASSERT_EQ(c.alerts, gShown.size());
        EXPECT_EQ("Abnormal Termination Detected", gShown[0].title);
        EXPECT_EQ(0u, gShown[0].text.find("Did Ravelin FTP hang or crash when last run?\r\n\r\nClick 'It Crashed'"));
        EXPECT_EQ("It Crashed", gShown[0].first);
        EXPECT_EQ("Something Else", gShown[0].second);
        if (c.alerts == 2) {
            EXPECT_EQ(0u, gShown[1].text.find("Oops! Ravelin FTP had an abnormal termination."));
            EXPECT_EQ("Report Bug", gShown[1].first);
            EXPECT_EQ("No", gShown[1].second);
        }
        // No report was found: the page opens without a dump.
        ASSERT_EQ(c.page ? 1u : 0u, gOpened.size());
        if (c.page) EXPECT_EQ(std::string::npos, gOpened[0].find("dump"));
    }
    guLHangDetectorSecondAlertDelayMs = 600;
}

}  // namespace
