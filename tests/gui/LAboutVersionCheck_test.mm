// Under Xvfb, answered as a user would: the version check in its progress window against the
// local stand-in for the update host (fictional version files, tests/services/data/tarvo-site),
// with the real alerts, the "Follow Tarvo Software Releases" choice dialog and a recording
// xdg-open: no browser starts.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/LSettings.h"
#include "gui/LDialogMenu.h"
#include "gui/LModalAnswerer.h"
#include "gui/support/GuiModalScript.h"
#include "gui/support/GuiTestFocus.h"
#include "gui/support/GuiTestWindow.h"
#include "services/LAboutVersionCheckWindow.h"
#include "services/LTarvoEndpoints.h"
#include "services/LVersionCheck.h"
#include "services/support/RecordingOpener.h"
#include "services/support/TarvoTestSite.h"
#include "services/support/WebTestHome.h"
#include "support/GuiEventPump.h"
#include "support/GuiTestSupport.h"

namespace {

const char kVersionPath[] = "/versions/ravelinftp_mac.txt";

std::string Fixture(const char* name)
{
    std::ifstream in(std::string(RAVELIN_SOURCE_DIR) + "/tests/services/data/tarvo-site/versions/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

NSView* FindTag(NSView* root, NSInteger tag)
{
    if (!root) return nil;
    if ([root tag] == tag && ![root isHiddenOrHasHiddenAncestor]) return root;
    for (NSView* child in [root subviews]) {
        NSView* found = FindTag(child, tag);
        if (found) return found;
    }
    return nil;
}

NSView* InModal(NSInteger tag)
{
    NSWindow* modal = [NSApp modalWindow];
    return modal ? FindTag([modal contentView], tag) : nil;
}

// The modal window is up, has the keyboard and shows the control.
bool Ready(NSInteger tag)
{
    NSWindow* modal = [NSApp modalWindow];
    if (!modal || ![modal isVisible] || !InModal(tag)) return false;
    if (![modal isKeyWindow] || !GuiWindowHasInputFocus(modal)) {
        GuiActivateWindow(modal);
        return false;
    }
    return true;
}

// Answers the alerts from the queue; the first one of each run is photographed as it stands.
class ShootingAnswerer : public LModalAnswerer {
public:
    const char* shot = nullptr;
    int Answer(const Question& question) override
    {
        if (shot) {
            GuiPumpEvents(300);
            TakeScreenshot(shot);
            shot = nullptr;
        }
        return LModalAnswerer::Answer(question);
    }
};

class AboutVersionCheckTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        site = TarvoTestSite::Shared();
        ASSERT_NE(nullptr, site);
        site->PointEndpointsAtSite();
        ASSERT_TRUE(site->Reset());
        ASSERT_TRUE(owner.Create(480, 300));
        owner.ShowWindow(true);
        GuiPumpEvents(200);
    }
    void TearDown() override
    {
        if (site) site->Reset();
        if (owner.IsWindowValid()) owner.DestroyCommon();
        GuiPumpEvents(50);
        [pool drain];
    }
    // The version file's requests since the last reset.
    size_t VersionRequests()
    {
        size_t n = 0;
        for (const TarvoTestSite::Request& r : site->Requests())
            if (r.line == std::string("GET ") + kVersionPath + " HTTP/1.0" && r.listener == "tls") n++;
        return n;
    }
    WebTestHome home;
    RecordingOpener opener;
    TarvoTestSite* site = nullptr;
    GuiTestWindow owner;
    NSAutoreleasePool* pool = nil;
};

TEST_F(AboutVersionCheckTest, CurrentVersionOffersTheNewsletterThenTheChoices)
{
    ASSERT_TRUE(site->Script(kVersionPath, 200, Fixture("current.txt").c_str()));
    ShootingAnswerer answerer;
    answerer.shot = "version-current";
    answerer.answers = {1};  // "Sign Up"
    // The choice dialog: photographed, then its Twitter link clicked.
    GuiModalScript script;
    pid_t click = -1;
    script.Add("choices up", [&] {
        NSWindow* modal = [NSApp modalWindow];
        return modal && [[modal title] isEqualToString:@"Follow Tarvo Software Releases"] &&
               Ready(LDialogMenu::kFirstLinkId + 1);
    });
    script.Add("choose", [&] {
        NSView* b = InModal(LDialogMenu::kFirstLinkId + 1);
        TakeScreenshot("version-follow-releases");
        NSPoint p = GuiScreenCentre(b);
        click = GuiStartClick((int)p.x, (int)p.y);
        return click > 0;
    });
    script.Start();
    LAboutCheckForVersionUpdate(owner);
    EXPECT_TRUE(script.Finished()) << script.Failed();
    if (click > 0) EXPECT_EQ(0, GuiWaitProcessPumping(click, 10000));
    EXPECT_EQ(1u, VersionRequests());
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("alert", answerer.log[0].kind);
    EXPECT_EQ("Version Current", answerer.log[0].caption);
    EXPECT_EQ((std::vector<std::string>{"Sign Up", "Maybe Later"}), answerer.log[0].buttons);
    EXPECT_TRUE(answerer.log[0].ownerSet);
    // The newsletter page, then the second choice's network page.
    const std::vector<std::string> urls = opener.WaitForUrls(2);
    ASSERT_EQ(2u, urls.size());
    EXPECT_EQ(site->Base() + "/software/newsletter.html?software=RavelinFTP&appname=Ravelin%20FTP&version=5.00MAC",
              urls[0]);
    EXPECT_EQ(LTarvoEndpointGet(kLTarvoShareTwitterPage), urls[1]);
}

TEST_F(AboutVersionCheckTest, AnswersOfTheUpdateHost)
{
    struct Case {
        const char* name;
        int status;
        const char* fixture;
        int button;         // the button pressed in the one alert
        const char* title;  // that alert's title
        const char* firstButton;
        const char* opened;  // the page opened, "" for none
    } cases[] = {
        {"newer, View", 200, "ravelinftp_mac.txt", 1, "Updated Version Available", "View",
         "https://www.tarvosoftware.invalid/ravelinftp/whatsnew.html"},
        {"newer, Cancel", 200, "ravelinftp_mac.txt", 2, "Updated Version Available", "View", ""},
        {"a local info page", 200, "local-info.txt", 1, "Updated Version Available", "View", ""},
        {"no download", 200, "no-download.txt", 1, "No Version Information", "OK", ""},
        {"not found", 404, "ravelinftp_mac.txt", 1, "No Version Information", "OK", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(site->Reset());
        ASSERT_TRUE(site->Script(kVersionPath, c.status, Fixture(c.fixture).c_str()));
        const size_t before = opener.Urls().size();
        ShootingAnswerer answerer;
        if (c.button == 1 && c.opened[0]) answerer.shot = "version-updated-available";
        answerer.answers = {c.button};
        LAboutCheckForVersionUpdate(owner);
        EXPECT_EQ(1u, VersionRequests());
        ASSERT_EQ(1u, answerer.log.size());
        EXPECT_EQ(c.title, answerer.log[0].caption);
        ASSERT_FALSE(answerer.log[0].buttons.empty());
        EXPECT_EQ(c.firstButton, answerer.log[0].buttons[0]);
        if (c.opened[0]) {
            const std::vector<std::string> urls = opener.WaitForUrls(before + 1);
            ASSERT_EQ(before + 1, urls.size());
            EXPECT_EQ(c.opened, urls.back());
        } else {
            // Nothing is opened: the opener is given time it does not use.
            EXPECT_EQ(before, opener.WaitForUrls(before + 1, 1000).size());
        }
    }
}

TEST_F(AboutVersionCheckTest, StartUpCheckOfAnOldBuildAsksInItsWindows)
{
    struct Case {
        int button;
        bool goesOn;
        bool productPage;
    } cases[] = {{2, true, false}, {1, false, true}};  // "Maybe later", "Get New Version"
    LVersionCheckUseWindows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(site->Reset());
        ASSERT_TRUE(site->Script(kVersionPath, 200, Fixture("ravelinftp_mac.txt").c_str()));
        LUserSettingDeleteItem("Settings", "NewerVersion");
        LUserSettingDeleteItem("Settings", "OSCheck");
        const size_t before = opener.Urls().size();
        LVersionCheckEnvironment env = LVersionCheckEnvironmentGet();
        env.buildDate = env.now - 2 * 366 * 86400;  // older than 18 months
        env.osReleaseDate = INT64_MAX;
        ShootingAnswerer answerer;
        if (c.goesOn) answerer.shot = "version-startup-available";
        answerer.answers = {c.button};
        EXPECT_EQ(c.goesOn, LAboutCheckOSVersionWith(false, env));
        EXPECT_EQ(1u, VersionRequests());
        ASSERT_EQ(1u, answerer.log.size());
        EXPECT_EQ("Updated Version Available", answerer.log[0].caption);
        EXPECT_EQ((std::vector<std::string>{"Get New Version", "Maybe later"}), answerer.log[0].buttons);
        EXPECT_FALSE(answerer.log[0].ownerSet);
        char stored[260];
        LUserSettingGetString("Settings", "NewerVersion", "", stored);
        EXPECT_STREQ("501", stored);
        if (c.productPage) {
            char page[260];
            LAboutProductPageGetURL(page);
            const std::vector<std::string> urls = opener.WaitForUrls(before + 1);
            ASSERT_EQ(before + 1, urls.size());
            EXPECT_EQ(page, urls.back());
        } else {
            EXPECT_EQ(before, opener.WaitForUrls(before + 1, 1000).size());
        }
    }
    LVersionCheckSetPresenters(nullptr, nullptr);
    LVersionCheckSetDefaultRunner(nullptr);
}

}  // namespace
