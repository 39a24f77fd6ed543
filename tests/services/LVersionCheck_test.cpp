// The version check: the reply parser on fixture files (fictional, tests/services/data/tarvo-site),
// the job against the local stand-in for the update host, and the About box's and the start-up
// decisions over a scripted environment.
#include "services/LVersionCheck.h"

#include "services/LOpenWebPage.h"
#include "services/LTarvoEndpoints.h"

#include "foundation/LDateTime.h"
#include "foundation/LSettings.h"
#include "support/RecordingOpener.h"
#include "support/TarvoTestSite.h"
#include "support/WebTestHome.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened gives an empty string, not a test failure of its own.
std::string Fixture(const char* name)
{
    std::ifstream in(std::string(RAVELIN_SOURCE_DIR) + "/tests/services/data/tarvo-site/versions/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads from the "Settings" section only. A deleted or never stored item reads as "", which the
// tests use to check that a flag was cleared.
std::string Get(const char* name)
{
    LStringLongTemplate<char> v;
    LUserSettingGetString("Settings", name, "", v);
    return v.c_str();
}

TEST(LVersionReplyParse, FixturesAndShapes)
{
    // The reply needs version, info and download in this order, each with a value, and a version
    // that reads as a number. Other text may stand before, between and behind them, and a value
    // ends at '&': "info=page&download=1" gives "page".
    struct Case {
        std::string text;
        bool ok;
        double version;
        const char* info;
    } cases[] = {
        {Fixture("ravelinftp_mac.txt"), true, 5.01, "https://www.tarvosoftware.invalid/ravelinftp/whatsnew.html"},
        {Fixture("current.txt"), true, 5.00, "https://www.tarvosoftware.invalid/ravelinftp/index.html"},
        {Fixture("no-download.txt"), false, 0, ""},
        {"version=5.1&info=i&download=d", true, 5.1, "i"},
        {"junk version=6&x=1 info=page&download=1 trailing", true, 6, "page"},
        {"version=&info=i&download=d", false, 0, ""},
        {"version=5.01&info=&download=d", false, 0, ""},
        {"version=5.01&info=i&download=", false, 0, ""},
        {"version=abc&info=i&download=d", false, 0, ""},
        {"download=d&info=i&version=5.01", false, 0, ""},  // each is looked for behind the one before
        {"", false, 0, ""},
    };
    for (const Case& c : cases) {
        double version = -1;
        char info[260];
        EXPECT_EQ(c.ok, LVersionReplyParse(c.text.c_str(), version, info)) << c.text;
        // After a failed parse neither output is looked at, so the table makes no promise about
        // them.
        if (!c.ok) continue;
        EXPECT_DOUBLE_EQ(c.version, version) << c.text;
        EXPECT_STREQ(c.info, info);
    }
    double version;
    char info[260];
    // An address that is too long does not fail the parse; it is cut to the 259 characters that
    // fit beside the terminator in info[260].
    ASSERT_TRUE(LVersionReplyParse(("version=5.01&info=" + std::string(400, 'i') + "&download=d").c_str(), version, info));
    EXPECT_EQ(259u, strlen(info));
}

// Asks to stop from the first query on, which stands for a user who cancels at once.
class StoppedJob : public LProcessInterfaceVoid {
public:
    bool IsToStop() override { return true; }
};

class VersionJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        site_ = TarvoTestSite::Shared();
        ASSERT_NE(nullptr, site_);
        site_->PointEndpointsAtSite();
        ASSERT_TRUE(site_->Reset());
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp failed to get the site.
        if (!site_) return;
        site_->Reset();
        // FailuresAndStop ends with the endpoints on another server, and later tests expect them
        // on the site.
        site_->PointEndpointsAtSite();
    }
    WebTestHome home_;
    TarvoTestSite* site_ = nullptr;
    LProcessInterfaceVoid job_;
};

TEST_F(VersionJobTest, FetchesAndReadsTheVersionFile)
{
    LProcessCheckForVersionUpdates check;
    // The return value tells only whether the job succeeded; the version and the address are left
    // in the check object.
    EXPECT_EQ(0, Process(job_, check));
    EXPECT_DOUBLE_EQ(5.01, check.onlineVersion);
    EXPECT_STREQ("https://www.tarvosoftware.invalid/ravelinftp/whatsnew.html", check.infoAddress);
    const auto requests = site_->Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("tls", requests[0].listener);
    EXPECT_EQ("GET /versions/ravelinftp_mac.txt HTTP/1.0", requests[0].line);
}

TEST_F(VersionJobTest, FailuresAndStop)
{
    LProcessCheckForVersionUpdates check;
    ASSERT_TRUE(site_->Script("/versions/ravelinftp_mac.txt", 200, Fixture("no-download.txt").c_str()));
    EXPECT_EQ(2, Process(job_, check));
    // The body is a valid version file, so only the 404 status can make this run fail.
    ASSERT_TRUE(site_->Script("/versions/ravelinftp_mac.txt", 404, Fixture("ravelinftp_mac.txt").c_str()));
    EXPECT_EQ(2, Process(job_, check));
    StoppedJob stopped;
    // A stop gives 1 and the failures give 2, which lets the start-up check end the program after
    // a stop and go on after a failure.
    EXPECT_EQ(1, Process(stopped, check));
    site_->PointEndpointsAt(site_->Server().HttpsUntrusted(""));
    // Empties the request list, which still holds the runs above. The check for no requests then
    // speaks of the untrusted server alone.
    ASSERT_TRUE(site_->Reset());
    EXPECT_EQ(2, Process(job_, check));
    EXPECT_TRUE(site_->Requests().empty());
}

TEST_F(VersionJobTest, StoredNewerVersionSavesTheRequest)
{
    double version = 0;
    // Versions are stored in hundredths, so 501 is 5.01. That is newer than the running 5.00 and
    // is answered without a request.
    LUserSettingSetString("Settings", "NewerVersion", "501");
    EXPECT_EQ(0, LAboutAppUpdateVersionGet(version));
    EXPECT_DOUBLE_EQ(5.01, version);
    EXPECT_TRUE(site_->Requests().empty());

    // 500 is the running version itself and so no news: the host has to be asked.
    LUserSettingSetString("Settings", "NewerVersion", "500");
    ASSERT_TRUE(site_->Script("/versions/ravelinftp_mac.txt", 200, Fixture("current.txt").c_str()));
    EXPECT_EQ(0, LAboutAppUpdateVersionGet(version));
    EXPECT_DOUBLE_EQ(5.00, version);
    EXPECT_EQ(1u, site_->Requests().size());

    // Status 0 takes the scripted reply away, and the site's own file with version 5.01 is served
    // again.
    ASSERT_TRUE(site_->Script("/versions/ravelinftp_mac.txt", 0));
    EXPECT_EQ(0, LAboutAppUpdateVersionGet(version));
    EXPECT_EQ("501", Get("NewerVersion"));  // 5.01 in hundredths, not 500
    EXPECT_EQ(2u, site_->Requests().size());
    EXPECT_EQ(0, LAboutAppUpdateVersionGet(version));
    // The third call stored 501, so this fourth one is answered from the setting and the number of
    // requests stays at 2.
    EXPECT_EQ(2u, site_->Requests().size());
}

TEST_F(VersionJobTest, RunningProgramOnTheEmulatedSystemGoesOn)
{
    // This build is young and the emulated system (11.0) fits: no request, even when strict.
    EXPECT_TRUE(LAboutCheckOSVersion(true));
    EXPECT_TRUE(LAboutCheckOSVersion(false));
    EXPECT_TRUE(site_->Requests().empty());
    const LVersionCheckEnvironment env = LVersionCheckEnvironmentGet();
    EXPECT_EQ(11u, env.osMajor);
    EXPECT_EQ(0u, env.osMinor);
}

// ---- the start-up check ----

class OSCheckTest : public ::testing::Test {
protected:
    // Sets up an environment with no real clock, system, network or window: a build of 10 January
    // 2026 on system 13.5, released a year earlier. The callbacks read the members when they are
    // called, not now, so a test can change online, onlineResult or button later and still steer
    // the answers.
    OSCheckTest()
    {
        time_t build = 0;
        LDateTime::SetDateTime(build, 2026, 1, 10, 0, 0, 0);
        env.buildDate = build;
        env.now = build;
        env.osMajor = 13;
        env.osMinor = 5;
        env.osReleaseDate = LDateTime((time_t)build).AdjustByMonths(-12).time;
        env.getOnlineVersion = [this](double& v) {
            ++asks;
            v = online;
            return onlineResult;
        };
        env.alert = [this](const LVersionAlert& a) {
            alerts.push_back(a);
            return button;
        };
        env.openPage = [this](const char* url) { pages.push_back(url); };
    }
    // Counts from the build date and not from the current env.now, so repeated calls do not add
    // up.
    void MonthsAfterBuild(int months) { env.now = LDateTime((time_t)env.buildDate).AdjustByMonths(months).time; }

    WebTestHome home_;
    LVersionCheckEnvironment env;
    int asks = 0;
    double online = 5.00;
    int onlineResult = 0;
    int button = 0;
    std::vector<LVersionAlert> alerts;
    std::vector<std::string> pages;
};

TEST_F(OSCheckTest, YoungBuildNeverAsks)
{
    // 17 months still count as young. The tests that expect a question use 19.
    for (int months : {0, 6, 17}) {
        MonthsAfterBuild(months);
        EXPECT_TRUE(LAboutCheckOSVersionWith(false, env));
    }
    EXPECT_EQ(0, asks);
}

TEST_F(OSCheckTest, CrashFlagAsksOnceForAYoungBuild)
{
    // At two months age gives no reason to ask, so the request must come from the crash flag.
    MonthsAfterBuild(2);
    LUserSettingSetString("Settings", "VersionCheckAfterCrash", "1");
    EXPECT_TRUE(LAboutCheckOSVersionWith(false, env));
    EXPECT_EQ(1, asks);
    EXPECT_EQ(std::to_string(env.now), Get("LastCrashCheck"));
    // The flag is used up by the check; left in place it would ask for another one at a later
    // start.
    EXPECT_EQ("", Get("VersionCheckAfterCrash"));
    // Within 28 days of that check a new flag asks nothing.
    LUserSettingSetString("Settings", "VersionCheckAfterCrash", "1");
    // 28 days are 2419200 seconds, so this is one second before the waiting time ends.
    env.now += 2419199;
    EXPECT_TRUE(LAboutCheckOSVersionWith(false, env));
    EXPECT_EQ(1, asks);
}

TEST_F(OSCheckTest, SameSystemAsksOnceThenNextMinorAsksAgain)
{
    MonthsAfterBuild(19);
    EXPECT_TRUE(LAboutCheckOSVersionWith(false, env));
    EXPECT_EQ(1, asks);
    // Major times 100 plus minor: 13 * 100 + 5 = 1305.
    EXPECT_EQ("1305", Get("OSCheck"));
    EXPECT_TRUE(LAboutCheckOSVersionWith(false, env));
    EXPECT_EQ(1, asks);
    // 1306 differs from the stored 1305, so the new system version counts as not yet checked.
    env.osMinor = 6;
    EXPECT_TRUE(LAboutCheckOSVersionWith(false, env));
    EXPECT_EQ(2, asks);
    EXPECT_EQ("1306", Get("OSCheck"));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(OSCheckTest, OldSystemGoesOnWithoutAsking)
{
    MonthsAfterBuild(19);
    // The build is old enough and no system version is stored, so only the system's release date
    // of 60 months ago can prevent the question.
    env.osReleaseDate = LDateTime((time_t)env.now).AdjustByMonths(-60).time;
    EXPECT_TRUE(LAboutCheckOSVersionWith(false, env));
    EXPECT_EQ(0, asks);
}

TEST_F(OSCheckTest, OnlineAnswers)
{
    // Button 0 is "Get New Version" and 1 is "Cancel". On a system later than 14.6 a strict check
    // returns false whichever is pressed, while otherwise "Cancel" lets the program go on. Where
    // osCheckAfter is "", the system version was not stored, so the next start asks again.
    struct Case {
        bool strict;
        unsigned major, minor;
        int result;
        double online;
        bool promptDisabled;
        int button;
        bool expected;
        const char* alertTitle;  // "" none
        bool pageOpened;
        const char* osCheckAfter;
    } cases[] = {
        {false, 13, 5, 1, 0, false, 0, false, "", false, ""},        // stopped by the user: end
        {false, 13, 5, 2, 0, false, 0, true, "", false, ""},         // failed: go on
        {false, 13, 5, 0, 5.00, false, 0, true, "", false, "1305"},  // nothing newer
        {true, 15, 0, 0, 5.01, false, 0, false, "Updated Version Required", true, ""},
        {true, 15, 0, 0, 5.01, false, 1, false, "Updated Version Required", false, ""},
        {true, 14, 6, 0, 5.01, false, 1, true, "Updated Version Available", false, "1406"},  // 14.6 still fits
        {false, 15, 0, 0, 5.01, false, 0, false, "Updated Version Available", true, "1500"},
        {false, 15, 0, 0, 5.01, false, 1, true, "Updated Version Available", false, "1500"},
        {false, 15, 0, 0, 5.01, true, 0, true, "", false, "1500"},
    };
    for (const Case& c : cases) {
        // The 1305 stored by one row would otherwise keep the next row on 13.5 from asking.
        LUserSettingDeleteItem("Settings", "OSCheck");
        // With the prompt disabled the newer version is still asked for and 1500 is stored, but no
        // alert appears and the program goes on.
        LUserSettingSetString("Settings", "PromptUpdateDisabled", c.promptDisabled ? "1" : "0");
        // All rows use the same age, past the limit for a young build, so their differences come
        // from the system and the online answer.
        MonthsAfterBuild(19);
        env.osMajor = c.major;
        env.osMinor = c.minor;
        onlineResult = c.result;
        online = c.online;
        button = c.button;
        alerts.clear();
        pages.clear();
        EXPECT_EQ(c.expected, LAboutCheckOSVersionWith(c.strict, env)) << c.major << "." << c.minor << " " << c.online;
        if (c.alertTitle[0]) {
            ASSERT_EQ(1u, alerts.size());
            EXPECT_EQ(c.alertTitle, alerts[0].title);
            EXPECT_EQ("Get New Version", alerts[0].buttons[0]);
        } else {
            EXPECT_TRUE(alerts.empty());
        }
        EXPECT_EQ(c.pageOpened ? 1u : 0u, pages.size());
        EXPECT_EQ(c.osCheckAfter, Get("OSCheck"));
    }
}

TEST_F(OSCheckTest, RequiredAlertText)
{
    MonthsAfterBuild(19);
    env.osMajor = 15;
    env.osMinor = 0;
    // button is still 0, so the alert is answered with "Get New Version": the product page opens
    // and the check still returns false.
    online = 5.01;
    EXPECT_FALSE(LAboutCheckOSVersionWith(true, env));
    ASSERT_EQ(1u, alerts.size());
    EXPECT_EQ("This version of Ravelin FTP File Transfer Software (v 5.00) will only work on macOS 14.6 or earlier. "
              "A newer version is available for download on " +
                  LAboutWebSiteName() + ".",
              alerts[0].text);
    EXPECT_EQ((std::vector<std::string>{"Get New Version", "Cancel"}), alerts[0].buttons);
    ASSERT_EQ(1u, pages.size());
    char page[260];
    LAboutProductPageGetURL(page);
    EXPECT_EQ(page, pages[0]);
}

// ---- the About box's check ----

TEST_F(OSCheckTest, AboutBoxOutcomes)
{
    std::vector<int> choiceIds;
    // The second of the two choices offered; its page is expected as pages[1].
    int chosen = 5002;
    // The lambda holds references to choiceIds and chosen, which live in this test's body, so
    // env.choose may be called only while the test runs.
    env.choose = [&](const std::string& title, const std::string&, const std::vector<LVersionChoice>& choices) {
        EXPECT_EQ("Follow Tarvo Software Releases", title);
        for (const auto& c : choices)
            choiceIds.push_back(c.id);
        return chosen;
    };
    std::vector<std::string> outside;
    env.openOutsidePage = [&](const char* url) { outside.push_back(url); };
    env.mailAccount = "ana+ftp@example.invalid";
    LProcessCheckForVersionUpdates check;

    // Result 2 means that the job failed, so the version in check is not used and the box says
    // that there is none.
    LAboutCheckForVersionUpdateWith(2, check, env);
    ASSERT_EQ(1u, alerts.size());
    EXPECT_EQ("No Version Information", alerts[0].title);

    alerts.clear();
    // The same as the running version, which counts as current and leads to the newsletter and
    // then to the choice of pages to follow.
    check.onlineVersion = 5.00;
    button = 0;  // "Sign Up"
    LAboutCheckForVersionUpdateWith(0, check, env);
    ASSERT_EQ(1u, alerts.size());
    EXPECT_EQ("Version Current", alerts[0].title);
    EXPECT_EQ((std::vector<int>{5001, 5002}), choiceIds);
    ASSERT_EQ(2u, pages.size());
    // The address is escaped: '+' becomes %2B and '@' becomes %40. A bare '+' in a query is
    // commonly read as a space, which would change the address.
    EXPECT_EQ(std::string(LTarvoEndpointGet(kLTarvoWebMain)) +
                  "/software/newsletter.html?software=RavelinFTP&appname=Ravelin%20FTP&version=5.00MAC"
                  "&email=ana%2Bftp%40example.invalid",
              pages[0]);
    EXPECT_EQ(LTarvoEndpointGet(kLTarvoShareTwitterPage), pages[1]);

    alerts.clear();
    pages.clear();
    check.onlineVersion = 5.01;
    snprintf(check.infoAddress, sizeof check.infoAddress, "https://www.tarvosoftware.invalid/whatsnew.html");
    LAboutCheckForVersionUpdateWith(0, check, env);
    ASSERT_EQ(1u, alerts.size());
    EXPECT_EQ("Updated Version Available", alerts[0].title);
    EXPECT_EQ((std::vector<std::string>{"View", "Cancel"}), alerts[0].buttons);
    // The address from the reply goes through openOutsidePage, while the program's own pages go
    // through openPage. The two lists are kept apart to show which way was taken.
    EXPECT_EQ((std::vector<std::string>{"https://www.tarvosoftware.invalid/whatsnew.html"}), outside);
    EXPECT_TRUE(pages.empty());

    alerts.clear();
    // check still holds the newer 5.01, so only the setting can keep the alert away.
    LUserSettingSetString("Settings", "PromptUpdateDisabled", "1");
    LAboutCheckForVersionUpdateWith(0, check, env);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(OSCheckTest, InfoAddressFromTheReplyOpensOnlyWebPages)
{
    RecordingOpener opener;
    // Uses the real checked opener in place of a recording lambda, so that its decision about the
    // address is part of the test.
    env.openOutsidePage = [](const char* url) { LOpenWebPageChecked(url); };
    LProcessCheckForVersionUpdates check;
    check.onlineVersion = 5.02;
    // button is 0, so "View" is pressed and this address does reach the opener, which must turn it
    // down because it is no web page.
    snprintf(check.infoAddress, sizeof check.infoAddress, "file:///etc/passwd");
    LAboutCheckForVersionUpdateWith(0, check, env);
    snprintf(check.infoAddress, sizeof check.infoAddress, "https://www.tarvosoftware.invalid/whatsnew.html");
    LAboutCheckForVersionUpdateWith(0, check, env);
    // The whole list is compared: had the file address been opened as well, it would stand in
    // front of the https one.
    EXPECT_EQ((std::vector<std::string>{"https://www.tarvosoftware.invalid/whatsnew.html"}), opener.WaitForUrls(1));
}

}  // namespace
