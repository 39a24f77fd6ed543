// Under Xvfb, driven as a user would: the rating dialog (each choice and what it opens, Escape
// opening nothing) and the survey wizard walked through its two pages (liked, disliked with a
// comment posted to the local report host, ask me later, run it again, ask me next time), and
// the scheduled survey start's branches.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "foundation/LSettings.h"
#include "foundation/LUnixAppArguments.h"
#include "gui/LCommandCodes.h"
#include "gui/support/GuiModalScript.h"
#include "gui/support/GuiTestFocus.h"
#include "gui/support/GuiTestWindow.h"
#include "services/LApplication.h"
#include "services/LApplicationSurvey.h"
#include "services/LCloseTimeChecks.h"
#include "services/LMainWindowUtilBase.h"
#include "services/LOpenWebPage.h"
#include "services/support/TarvoTestSite.h"
#include "support/GuiEventPump.h"
#include "support/GuiTestSupport.h"

namespace {

std::vector<std::string> gPages;
void RecordPage(const char* address) { gPages.push_back(address); }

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

std::string ButtonTitle(NSInteger tag)
{
    NSView* v = InModal(tag);
    return [v isKindOfClass:[NSButton class]] ? [[(NSButton*)v title] UTF8String] : "";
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

// A click on a control of the modal window with xdotool; the next Done() waits for it.
struct Clicker {
    pid_t pid = -1;
    bool Click(NSInteger tag)
    {
        NSView* v = InModal(tag);
        if (!v) return false;
        NSPoint p = GuiScreenCentre(v);
        pid = GuiStartClick((int)p.x, (int)p.y);
        return pid > 0;
    }
    bool Done()
    {
        int status = -1;
        return pid > 0 && GuiPollProcess(pid, status);
    }
};

class RateItSurveyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        GuiTestStartApplication();
        // The scheduled survey's agent is removed through the launchctl stand-in: recorded only.
        static char folder[] = "/tmp/ravelin-survey-XXXXXX";
        if (mkdtemp(folder)) {
            std::string fake = std::string(folder) + "/systemctl";
            symlink(RAVELIN_SOURCE_DIR "/tests/support/recording-fake", fake.c_str());
            setenv("RAVELIN_SYSTEMCTL", fake.c_str(), 1);
        }
    }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        gPages.clear();
        pfnLCloseTimeOpenPage = &RecordPage;
        for (const char* key : {"ShowSurvey", "ShowSurveyNow"})
            LUserSettingDeleteItem("Software", key);
    }
    void TearDown() override
    {
        pfnLCloseTimeOpenPage = &LOpenWebPage;
        GuiPumpEvents(30);
        [pool drain];
    }
    static std::string Setting(const char* key)
    {
        char out[260];
        LUserSettingGetString("Software", key, "", out);
        return out;
    }
    NSAutoreleasePool* pool = nil;
};

TEST_F(RateItSurveyTest, EachRatingOpensItsPageAndEscapeNothing)
{
    struct Case {
        int link;  // 0-3, or -1 for Escape
        const char* rating;
    } cases[] = {{0, "&rating=1"}, {1, "&rating=2"}, {2, "&rating=3"}, {3, "&rating=4"}, {-1, nullptr}};
    for (const Case& c : cases) {
        gPages.clear();
        GuiModalScript script;
        Clicker click;
        pid_t key = -1;
        std::string caption, titles;
        script.Add("dialog up", [&] { return Ready(200); });
        script.Add("choose", [&] {
            caption = [[[NSApp modalWindow] title] UTF8String];
            if (c.link == 0) TakeScreenshot("rate-it-dialog");
            if (c.link < 0) return (key = GuiStartKey("Escape")) > 0;
            return click.Click(200 + c.link);
        });
        script.Start();
        LMainWindowUtilBase util;
        util.RateItDialogOpen(nil);
        EXPECT_TRUE(script.Finished()) << script.Failed();
        if (key > 0) EXPECT_EQ(0, GuiWaitProcessPumping(key, 10000));
        if (click.pid > 0) EXPECT_EQ(0, GuiWaitProcessPumping(click.pid, 10000));
        EXPECT_EQ("Rate Ravelin FTP", caption);
        if (!c.rating) {
            EXPECT_TRUE(gPages.empty());
            continue;
        }
        ASSERT_EQ(1u, gPages.size()) << c.link;
        EXPECT_NE(std::string::npos, gPages[0].find("/software/rateit.html?software=RavelinFTP")) << gPages[0];
        EXPECT_NE(std::string::npos, gPages[0].find(c.rating)) << gPages[0];
    }
}

TEST_F(RateItSurveyTest, DislikedWithACommentPostsIt)
{
    TarvoTestSite* site = TarvoTestSite::Shared();
    ASSERT_NE(nullptr, site);
    site->PointEndpointsAtSite();
    ASSERT_TRUE(site->Reset());
    GuiModalScript script;
    Clicker click;
    pid_t typing = -1;
    std::string finishOnFirst, finishOnSecond, cancelOnSecond;
    bool cancelHiddenOnFirst = false, runAgainShown = false;
    script.Add("first page", [&] { return Ready(LRateProgram::kDisliked); });
    script.Add("its buttons", [&] {
        finishOnFirst = ButtonTitle(kCmdWizardFinish);
        cancelHiddenOnFirst = InModal(kCmdCancel) == nil;
        runAgainShown = InModal(LRateProgram::kRunAgain) != nil && InModal(LRateProgram::kAskNextTime) == nil;
        TakeScreenshot("survey-rate-program");
        return click.Click(LRateProgram::kDisliked);
    });
    script.Add("comment page", [&] { return click.Done() && Ready(LRateDislikeComment::kComment); });
    script.Add("type", [&] {
        finishOnSecond = ButtonTitle(kCmdWizardFinish);
        cancelOnSecond = ButtonTitle(kCmdCancel);
        if (!click.Click(LRateDislikeComment::kComment)) return false;
        return true;
    });
    script.Add("typed", [&] {
        if (!click.Done()) return false;
        if (typing < 0) {
            const char* argv[] = {"xdotool", "type", "--delay", "40", "too slow & odd", nullptr};
            typing = GuiSpawn(argv);
            return false;
        }
        int status = -1;
        return GuiPollProcess(typing, status);
    });
    script.Add("submit", [&] {
        TakeScreenshot("survey-comment");
        return click.Click(kCmdWizardFinish);
    });
    script.Start();
    EXPECT_FALSE(LApplicationLikeSurvey());
    EXPECT_TRUE(script.Finished()) << script.Failed();
    if (click.pid > 0) GuiWaitProcessPumping(click.pid, 10000);
    EXPECT_EQ("Ask Me Later", finishOnFirst);
    EXPECT_TRUE(cancelHiddenOnFirst);
    EXPECT_TRUE(runAgainShown);
    EXPECT_EQ("Submit", finishOnSecond);
    EXPECT_EQ("I don't want to tell you", cancelOnSecond);
    EXPECT_EQ("", Setting("ShowSurvey")) << "answered: not asked again";
    EXPECT_TRUE(gPages.empty());
    std::vector<TarvoTestSite::Request> requests;
    for (int i = 0; i < 100 && requests.empty(); i++) {
        requests = site->Requests();
        if (requests.empty()) GuiPumpEvents(50);
    }
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(0u, requests[0].line.find("POST /cgi-bin/report.exe")) << requests[0].line;
    EXPECT_NE(std::string::npos, requests[0].raw.find("text=COMMENT-too%20slow%20%26%20odd")) << requests[0].raw;
}

// One page-one answer per case: what the wizard gives back and leaves in the settings.
TEST_F(RateItSurveyTest, FirstPageAnswers)
{
    struct Case {
        const char* what;
        bool surveyNow;  // ShowSurveyNow set before: "Ask me next time" instead of "run it again"
        int control;
        bool runAgain;
        const char* showSurvey;
        size_t pages;
    } cases[] = {
        {"liked", false, LRateProgram::kLiked, false, "", 1},
        {"ask me later", false, kCmdWizardFinish, false, "1", 0},
        {"run it again", false, LRateProgram::kRunAgain, true, "", 0},
        {"ask me next time", true, LRateProgram::kAskNextTime, false, "", 0},
    };
    for (const Case& c : cases) {
        gPages.clear();
        LUserSettingDeleteItem("Software", "ShowSurvey");
        if (c.surveyNow) LUserSettingSetString("Software", "ShowSurveyNow", "1");
        GuiModalScript script;
        Clicker click;
        script.Add("first page", [&] { return Ready(c.control); });
        script.Add("answer", [&] { return click.Click(c.control); });
        script.Start();
        EXPECT_EQ(c.runAgain, LApplicationLikeSurvey()) << c.what;
        EXPECT_TRUE(script.Finished()) << c.what << ": " << script.Failed();
        if (click.pid > 0) GuiWaitProcessPumping(click.pid, 10000);
        EXPECT_EQ(c.showSurvey, Setting("ShowSurvey")) << c.what;
        EXPECT_EQ("", Setting("ShowSurveyNow")) << c.what << ": deleted when the page was made";
        ASSERT_EQ(c.pages, gPages.size()) << c.what;
        if (c.pages) EXPECT_NE(std::string::npos, gPages[0].find("/software/likeit.html?software=RavelinFTP")) << gPages[0];
    }
}

TEST_F(RateItSurveyTest, ScheduledStart)
{
    // Without the argument nothing happens.
    const char* plain[] = {"ravelinftp", nullptr};
    LUnixAppCopyCommandLineArguments(1, plain);
    bool shown = false;
    EXPECT_FALSE(RunApplicationSurveyThenQuit(shown));
    EXPECT_FALSE(shown);
    // Asked for at the last close: left for the end of the next run, quit now.
    const char* scheduled[] = {"ravelinftp", "-scheduled_launch", "-surveysched", nullptr};
    LUnixAppCopyCommandLineArguments(3, scheduled);
    LUserSettingSetString("Software", "ShowSurveyNow", "1");
    EXPECT_TRUE(RunApplicationSurveyThenQuit(shown));
    EXPECT_FALSE(shown);
    EXPECT_EQ("1", Setting("ShowSurvey"));
    EXPECT_TRUE(LApplication::bIsLaunchedFromScheduler);
    // The survey runs; "run it for me again now" starts the program without the argument.
    LUserSettingDeleteItem("Software", "ShowSurveyNow");
    {
        GuiModalScript script;
        Clicker click;
        script.Add("first page", [&] { return Ready(LRateProgram::kRunAgain); });
        script.Add("run again", [&] { return click.Click(LRateProgram::kRunAgain); });
        script.Start();
        EXPECT_FALSE(RunApplicationSurveyThenQuit(shown));
        EXPECT_TRUE(script.Finished()) << script.Failed();
        if (click.pid > 0) GuiWaitProcessPumping(click.pid, 10000);
    }
    EXPECT_TRUE(shown);
    ASSERT_EQ(2, gargc);
    EXPECT_STREQ("-scheduled_launch", gargv[1]);
    EXPECT_EQ(nullptr, gargv[2]);
    // Any other answer quits.
    LUnixAppCopyCommandLineArguments(3, scheduled);
    shown = false;
    {
        GuiModalScript script;
        Clicker click;
        script.Add("first page", [&] { return Ready(LRateProgram::kLiked); });
        script.Add("liked", [&] { return click.Click(LRateProgram::kLiked); });
        script.Start();
        EXPECT_TRUE(RunApplicationSurveyThenQuit(shown));
        EXPECT_TRUE(script.Finished()) << script.Failed();
        if (click.pid > 0) GuiWaitProcessPumping(click.pid, 10000);
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ("0", Setting("ShowSurvey"));
    EXPECT_EQ(1u, gPages.size());
    LUnixAppCopyCommandLineArguments(1, plain);
}

}  // namespace
