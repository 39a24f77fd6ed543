// The hang marker between real processes: a running instance, a killed one, a clean end.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "services/LHangDetector.h"
#include "services/support/LaunchctlTestFolders.h"

namespace {

int gAsked = 0;
void CountAsk(NSView*) { gAsked++; }

class LHangDetectorTest : public LaunchctlTestFolders {
protected:
    std::string marker;
    void SetUp() override
    {
        LaunchctlTestFolders::SetUp();
        char path[260];
        ASSERT_TRUE(LHangDetector::GetMarkerPath(path));
        marker = path;
        gAsked = 0;
        LHangDetector::pfnAskAboutAbnormalTermination = CountAsk;
    }
    void TearDown() override
    {
        LHangDetector::pfnAskAboutAbnormalTermination = nullptr;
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

}  // namespace
