// The close-time checks: the run's minutes, the thank-you pages, the rating count, the survey
// scheduling and the comment post against the local HTTPS server.
#include "services/LCloseTimeChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/LSettings.h"
#include "foundation/support/LSettingsTestFolders.h"
#include "services/LOpenWebPage.h"
#include "services/LTarvoEndpoints.h"
#include "services/support/TarvoTestSite.h"

namespace {

// Runs the checks made when the program closes against settings in a test folder, with the page
// opener replaced by a recorder that fills this list. A test stores the settings a check reads,
// calls it with chosen times, then compares the return value, the opened address and the settings
// written back. Those settings carry state from one call to the next, which is how pages are held
// to a single showing. The comment test sends to a local site instead and reads the requests it
// received.
std::vector<std::string> gOpened;
void Record(const char* address) { gOpened.push_back(address); }

class CloseTimeTest : public LSettingsTestFolders {
protected:
    void SetUp() override
    {
        LSettingsTestFolders::SetUp();
        gOpened.clear();
        // Installed before a test body runs, so no check opens a real browser page; TearDown puts
        // LOpenWebPage back.
        pfnLCloseTimeOpenPage = &Record;
    }
    void TearDown() override
    {
        pfnLCloseTimeOpenPage = &LOpenWebPage;
        LSettingsTestFolders::TearDown();
    }
    static std::string Get(const char* key)
    {
        char out[260];
        LUserSettingGetString("Settings", key, "", out);
        return out;
    }
    static std::string Main() { return LTarvoEndpointGet(kLTarvoWebMain); }
};

TEST_F(CloseTimeTest, RunMinutes)
{
    // 89 seconds count as one minute. The 29 seconds of the next run add none, so the total stays
    // at 1.
    LCloseTimeRecordRun(1000, 1089);
    EXPECT_EQ("89", Get("FirstRunDurationSeconds"));
    EXPECT_EQ("1", Get("MinutesRunSinceLastInstall"));
    LCloseTimeRecordRun(1000, 1029);
    EXPECT_EQ("89", Get("FirstRunDurationSeconds")) << "written once";
    EXPECT_EQ("1", Get("MinutesRunSinceLastInstall"));
    // Taken as a real start, 0 would add 83 minutes for the 5000 seconds.
    LCloseTimeRecordRun(0, 5000);
    EXPECT_EQ("1", Get("MinutesRunSinceLastInstall")) << "no start time, nothing counted";
}

TEST_F(CloseTimeTest, FirstExitPageOnce)
{
    LUserSettingSetString("Software", "SVar", "FG5t");  // the survey's split test off
    LUserSettingSetString("Settings", "FirstRunDurationSeconds", "42");
    EXPECT_TRUE(LCloseTimeFirstExitAfterInstallCheck(1800000000));
    ASSERT_EQ(1u, gOpened.size());
    EXPECT_EQ(0u, gOpened[0].find(Main() + "/software/thanks.html?software=RavelinFTP&")) << gOpened[0];
    // The secsfr value is the stored length of the first run.
    EXPECT_NE(std::string::npos, gOpened[0].find("&secsfr=42&active10s=0"));
    EXPECT_EQ("1", Get("Thanks"));
    // The first call stored Thanks as 1, so the same moment no longer opens a page.
    EXPECT_FALSE(LCloseTimeFirstExitAfterInstallCheck(1800000000));
    EXPECT_EQ(1u, gOpened.size());
}

TEST_F(CloseTimeTest, RatingAtTheNinthClose)
{
    std::vector<int> asked;
    for (int close = 1; close <= 12; close++)
        if (LCloseTimeCountRateIt())
            asked.push_back(close);
    // Both counters go on to 12 after the question, so only the ninth close matches and it is not
    // asked again at the following ones.
    EXPECT_EQ(std::vector<int>{9}, asked);
    EXPECT_EQ("12", Get("Runs"));
    EXPECT_EQ("12", Get("RunsSinceLastInstall"));

    // A bare ampersand would end the ref value and start another parameter, so it must arrive as
    // %26 and the space as %20.
    LUserSettingSetString("Software", "Ref", "a b&c");
    LUserSettingSetString("Software", "IID", "Xy1");
    LCloseTimeRateItPageOpen(3);
    ASSERT_EQ(1u, gOpened.size());
    const std::string& url = gOpened[0];
    EXPECT_EQ(0u, url.find(Main() + "/software/rateit.html?software=RavelinFTP&appname="
                                    "Ravelin%20FTP%20File%20Transfer%20Software&version=5.00&rating=3&buyoffer="
                                    "ravelinftp&os=Mac&lang=en&appbits=64&base=ravelin&domain=tarvosoftware"
                                    "&ref=a%20b%26c&instby=dl&iid=Xy1"))
        << url;
}

TEST_F(CloseTimeTest, OneWeekPage)
{
    const time_t installed = 1800000000;
    LUserSettingSetString("Settings", "InstallDate", std::to_string(installed).c_str());
    EXPECT_FALSE(LCloseTimeThanksForTheWeekCheck(installed + 6 * 86400, nullptr)) << "day 6";
    // This argument holds the page back without marking it as shown: the next call, at the same
    // time, still opens it.
    EXPECT_FALSE(LCloseTimeThanksForTheWeekCheck(installed + 7 * 86400, "-surveysched"));
    EXPECT_TRUE(LCloseTimeThanksForTheWeekCheck(installed + 7 * 86400, "-other"));
    ASSERT_EQ(1u, gOpened.size());
    EXPECT_EQ(0u, gOpened[0].find(Main() + "/software/thanksfortheweek.html?software="));
    EXPECT_FALSE(LCloseTimeThanksForTheWeekCheck(installed + 8 * 86400, nullptr)) << "once";
    // With the flag gone, the refusal on day 14 comes from the end of the time window and not from
    // the earlier showing.
    LUserSettingDeleteItem("Settings", "ThanksWeekShown");
    EXPECT_FALSE(LCloseTimeThanksForTheWeekCheck(installed + 14 * 86400, nullptr)) << "day 14";
}

TEST_F(CloseTimeTest, LongTermPage)
{
    // The page is due at two marks, 180 and 365 days, when the stored count is still below the
    // mark reached. So 200 stored at day 300 opens nothing, 200 at day 365 opens it, and 365
    // stored at day 800 does not. Opening stores the current day count.
    struct Case {
        long shown;
        int days;
        bool opened;
        long shownAfter;
    } cases[] = {{0, 179, false, 0}, {0, 180, true, 180}, {200, 300, false, 200}, {300, 364, false, 300}, {200, 365, true, 365}, {365, 800, false, 365}};
    for (const Case& c : cases) {
        gOpened.clear();
        LUserSettingSetString("Settings", "LongTermDays", std::to_string(c.shown).c_str());
        // The extra 60 seconds put the install clearly past the last full day, so dividing by
        // 86400 gives exactly c.days even if the clock ticks during the test.
        LUserSettingSetString("Settings", "InstallDateFirst",
                              std::to_string((long long)time(nullptr) - c.days * 86400LL - 60).c_str());
        EXPECT_EQ(c.opened, LCloseTimeTrackingCheckLongTerm()) << c.shown << " " << c.days;
        EXPECT_EQ(c.opened ? 1u : 0u, gOpened.size());
        EXPECT_EQ(std::to_string(c.shownAfter), Get("LongTermDays"));
        if (c.opened)
            EXPECT_NE(std::string::npos, gOpened[0].find("&days=" + std::to_string(c.days) + "&runs=1"));
    }
}

TEST_F(CloseTimeTest, SurveyRelaunchTimes)
{
    const time_t build = 1000;
    // A row expects one of three outcomes: 45 seconds ahead with the flag set, 172800 seconds (two
    // days) ahead without it, or 0 for no relaunch. The last three rows lie past 1814400 seconds,
    // 21 days after the build. Times a second or two apart differ in outcome, so the choice
    // depends on the exact value of now.
    struct Case {
        time_t now;
        time_t when;
        bool now_;
    } cases[] = {{1000, 1045, true}, {1002, 1002 + 172800, false}, {1001, 0, false}, {build + 1814400 + 20, build + 1814400 + 65, true}, {build + 1814400 + 10, build + 1814400 + 10 + 172800, false}, {build + 1814400 + 12, 0, false}};
    for (const Case& c : cases) {
        // A row that sets the flag would otherwise make the next one appear to set it too.
        LUserSettingDeleteItem("Software", "ShowSurveyNow");
        EXPECT_EQ(c.when, LCloseTimeSurveyRelaunchTime(c.now, build)) << c.now;
        char now[260];
        LUserSettingGetString("Software", "ShowSurveyNow", "", now);
        EXPECT_EQ(c.now_, std::string(now) == "1") << c.now;
    }
}

TEST_F(CloseTimeTest, CommentIsPostedWhenLongerThanTenCharacters)
{
    TarvoTestSite* site = TarvoTestSite::Shared();
    ASSERT_NE(nullptr, site);
    // Must precede the first send, so that no comment leaves for the real address. The reset then
    // drops requests from earlier tests.
    site->PointEndpointsAtSite();
    ASSERT_TRUE(site->Reset());
    // Exactly ten characters are still too few; the limit has to be exceeded.
    EXPECT_FALSE(LCloseTimeSendComment("1234567890"));
    EXPECT_FALSE(LCloseTimeSendComment("\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00e4"))
        << "ten characters of twenty bytes";
    EXPECT_TRUE(LCloseTimeSendComment("too slow & odd"));
    std::vector<TarvoTestSite::Request> requests;
    // The post can arrive after the call has returned, so this polls for up to 100 times 50 ms,
    // five seconds in all.
    for (int i = 0; i < 100 && requests.empty(); i++) {
        requests = site->Requests();
        if (requests.empty())
            usleep(50000);
    }
    // Just the accepted comment may appear; the two refused ones must not have been posted.
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(0u, requests[0].line.find("POST /cgi-bin/report.exe")) << requests[0].line;
    EXPECT_NE(std::string::npos,
              requests[0].raw.find("software=RavelinFTP&version=5.00&report=COMMENT&text=COMMENT-too%20slow%20%26%20odd"
                                   "&language=en&platform=Mac"))
        << requests[0].raw;
}

}  // namespace
