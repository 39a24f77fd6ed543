// The close-time sequence of the main window's services part, headless: which pages, dialogs
// and steps a close reaches, in their order, from the state the settings hold; the run's
// minutes; a quit asked for by the system skipping the sequence.
#include "services/LMainWindowUtilBase.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "foundation/LSettings.h"
#include "foundation/support/LSettingsTestFolders.h"
#include "services/LCloseTimeChecks.h"
#include "services/LOpenWebPage.h"
#include "services/LShareLinks.h"
#include "support/RecordingOpener.h"

namespace {

// Pages, dialogs and steps share this one log, so a single comparison checks both what was reached
// and in which order. It is global because the page hook is a plain function.
std::vector<std::string> gLog;

// The page's name: the last path part before the query.
void RecordPage(const char* address)
{
    std::string a = address;
    // The query is cut off before the last slash is sought, as it may hold slashes itself. Without
    // a "?" find gives npos, and substr then takes the whole address.
    size_t end = a.find('?');
    std::string path = a.substr(0, end);
    gLog.push_back(path.substr(path.rfind('/') + 1));
}

// The dialogs and the related-programs step are recorded in the same log; the clock is fixed.
class RecordingUtilBase : public LMainWindowUtilBase {
public:
    void RateItDialogOpen(NSView*) override { gLog.push_back("rate"); }
    bool RunLikeSurvey() override
    {
        gLog.push_back("survey");
        // The recorded survey reports false, and the sequence still goes on to the related
        // programs.
        return false;
    }
    void CheckRelatedPrograms(NSView*) override { gLog.push_back("related"); }
    time_t Now() const override { return now; }
    // The time is taken once, when the object is built, so the dates computed from it in a test
    // cannot drift.
    time_t now = time(nullptr);
};

class CloseSequenceTest : public LSettingsTestFolders {
protected:
    void SetUp() override
    {
        LSettingsTestFolders::SetUp();
        gLog.clear();
        pfnLCloseTimeOpenPage = &RecordPage;
        LUserSettingSetString("Software", "SVar", "FG5t");  // no survey scheduling
    }
    void TearDown() override
    {
        // The hook is process-wide, so the real opener is put back for later tests.
        pfnLCloseTimeOpenPage = &LOpenWebPage;
        LSettingsTestFolders::TearDown();
    }
    static std::string Get(const char* section, const char* key)
    {
        char out[260];
        LUserSettingGetString(section, key, "", out);
        return out;
    }
};

TEST_F(CloseSequenceTest, StepsInTheirOrder)
{
    const long long day = 86400;
    // The rows pin the edges. The week page comes on day 7 but not on day 6 or 14. The rating
    // comes when eight runs are stored and this close is the ninth, but not at the tenth. A survey
    // flag of "1" takes the rating's place, while "0" does not.
    struct Case {
        const char* what;
        long long installedDaysAgo;  // InstallDate and InstallDateFirst
        const char* thanks;
        const char* week;
        const char* runs;
        const char* longTerm;
        const char* showSurvey;
        std::vector<std::string> log;
    } cases[] = {
        {"first close", 0, "", "", "", "", "", {"thanks.html", "related"}},
        {"day 7, ninth close", 7, "", "", "8", "", "", {"thanks.html", "thanksfortheweek.html", "rate", "related"}},
        {"day 6", 6, "1", "", "3", "", "", {"related"}},
        {"day 14", 14, "1", "", "3", "", "", {"related"}},
        {"a year, every page due", 365, "", "", "8", "180", "", {"thanksforusing.html", "thanks.html", "rate", "related"}},
        {"survey asked for: no rating", 7, "1", "1", "8", "", "1", {"survey", "related"}},
        {"survey flag \"0\": the rating", 7, "1", "1", "8", "", "0", {"rate", "related"}},
        {"tenth close", 7, "1", "1", "9", "", "", {"related"}},
    };
    for (const Case& c : cases) {
        gLog.clear();
        RecordingUtilBase util;
        // The extra 60 seconds put the install just past the full number of days, so 7 days ago
        // counts as 7 and not 6.
        std::string installed = std::to_string((long long)util.now - c.installedDaysAgo * day - 60);
        LUserSettingSetString("Settings", "InstallDate", installed.c_str());
        LUserSettingSetString("Settings", "InstallDateFirst", installed.c_str());
        LUserSettingSetString("Settings", "Thanks", c.thanks);
        LUserSettingSetString("Settings", "ThanksWeekShown", c.week);
        LUserSettingSetString("Settings", "Runs", c.runs);
        LUserSettingSetString("Settings", "LongTermDays", c.longTerm);
        LUserSettingSetString("Software", "ShowSurvey", c.showSurvey);
        // The loop shares one settings store, so the flag is removed to show that a "1" found
        // later was set by this close.
        LUserSettingDeleteItem("Software", "ShowSurveyNow");
        util.EvMainWindowUtilBaseDestroy(nullptr);
        EXPECT_EQ(c.log, gLog) << c.what;
        // When a survey is asked for, the request is used up, ShowSurveyNow is set in its place
        // and the run is not counted.
        if (c.showSurvey[0] == '1') {
            EXPECT_EQ("", Get("Software", "ShowSurvey")) << c.what << ": deleted";
            EXPECT_EQ("1", Get("Software", "ShowSurveyNow")) << c.what;
            EXPECT_EQ(c.runs, Get("Settings", "Runs")) << c.what << ": not counted";
        } else {
            // atoi turns the empty setting of a first close into 0, so "1" is stored; "8" becomes
            // "9".
            EXPECT_EQ(std::to_string(atoi(c.runs) + 1), Get("Settings", "Runs")) << c.what;
        }
    }
}

TEST_F(CloseSequenceTest, RunMinutesAndASystemQuit)
{
    RecordingUtilBase util;
    // A run of 89 seconds is stored as one minute, while the first run's length keeps the exact
    // seconds.
    util.runStartTime = util.now - 89;
    util.bSkipCloseSequence = true;
    util.EvMainWindowUtilBaseDestroy(nullptr);
    EXPECT_TRUE(gLog.empty()) << "a quit by the system skips every step";
    EXPECT_EQ("", Get("Settings", "Thanks"));
    EXPECT_EQ("", Get("Settings", "Runs"));
    // The run's length is recorded even when the sequence is skipped, unlike the run count checked
    // above.
    EXPECT_EQ("1", Get("Settings", "MinutesRunSinceLastInstall"));
    EXPECT_EQ("89", Get("Settings", "FirstRunDurationSeconds"));
    // A second object stands for the next run. Its close is an ordinary one, so the thanks page is
    // now marked as shown.
    RecordingUtilBase next;
    next.runStartTime = next.now - 29;
    next.EvMainWindowUtilBaseDestroy(nullptr);
    EXPECT_EQ("1", Get("Settings", "MinutesRunSinceLastInstall")) << "29 s add nothing";
    EXPECT_EQ("1", Get("Settings", "Thanks"));
}

TEST(MainWindowUtilBaseShare, TwitterSharesTheHomePageWithoutItsScheme)
{
    // The opener is in place before the command runs, so the address is recorded and no browser is
    // started.
    RecordingOpener opener;
    LMainWindowUtilBase util;
    const char* rest = strstr(util.szHomePage, "://");
    ASSERT_NE(nullptr, rest);
    EXPECT_STREQ(rest + 3, util.szSharePage);
    util.CmShareTwitter();
    char expected[kLShareAddressSize];
    // The expected address comes from the same function that builds share links, so the test
    // checks which command and page are used, not how the address is put together.
    ASSERT_TRUE(LShareGetPageURL(kLShareCommandTwitter, util.szSharePage, expected));
    EXPECT_EQ(std::vector<std::string>{expected}, opener.WaitForUrls(1));
}

}  // namespace
