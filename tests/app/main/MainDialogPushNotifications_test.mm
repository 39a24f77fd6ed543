// Under Xvfb: the maker's notification file comes from the update host (the local HTTPS test
// site) and its first showable notification comes up in the real main window's info bar (810)
// with its two buttons and the cross. Clicks by xdotool on them run 811-813: "Later" hides it for
// 12 hours, the cross and a page count as viewed, a page opens through the recording xdg-open,
// a hostile address opens nothing, "Install" starts an installed sibling and one of another
// maker runs nothing. The client's first wait, retry wait and clock are the test's.
#include "MainDialogFixture.h"

#include "gui/LInfoBar.h"
#include "services/LPushNotificationClient.h"
#include "services/LPushNotificationSettings.h"
#include "services/support/RecordingOpener.h"
#include "services/support/SignedImageFixtures.h"
#include "services/support/TarvoTestSite.h"

namespace {

time_t gNow = 1800000000;  // 2027-01-15
time_t FakeNow() { return gNow; }

const char kFilePath[] = "/components/notifications/ravelinftp.txt";
const char kFile[] =
    "id=news&body=Ravelin+Sync+is+out&btn1act=webpage&btn1label=Read+more"
    "&btn1data=https%3A%2F%2F127.0.0.1%2Fnews%3Fa%3D1&btn2act=later&btn2label=Later\n"
    "id=hostile&body=Open+this&btn1act=webpage&btn1label=Open&btn1data=file%3A%2F%2F%2Fetc%2Fpasswd\n"
    "id=closeme&body=Close+me&btn1act=later&btn1label=Later\n"
    "id=get&body=Get+Ravelin+Sync&btn1act=install&btn1label=Install&btn1data=comp%3Dzip%26key%3DRavelinSync\n"
    "id=foreign&body=Get+this&btn1act=install&btn1label=Install&btn1data=key%3DNotOurs\n";

class MainDialogPushTest : public MainDialogTest {
protected:
    TarvoTestSite* site = nullptr;
    RecordingOpener opener;

    void SetUp() override
    {
        MainDialogTest::SetUp();
        site = TarvoTestSite::Shared();
        ASSERT_NE(nullptr, site);
        site->PointEndpointsAtSite();
        ASSERT_TRUE(site->Reset());
        ASSERT_TRUE(site->Script(kFilePath, 200, kFile));
        gNow = 1800000000;
        LUserSettingSetString("Settings", "Runs", "2");  // the client starts from the second run on
        beforeInit = [this] {
            window->pushClient.firstWaitMs = 0;
            window->pushClient.retryWaitMs = 50;
            window->pushClient.clock = &FakeNow;
        };
    }
    void TearDown() override
    {
        MainDialogTest::TearDown();
        site->Reset();
    }
    size_t FileRequests()
    {
        size_t n = 0;
        for (const TarvoTestSite::Request& r : site->Requests())
            if (r.line.find(kFilePath) != std::string::npos) n++;
        return n;
    }
    // Waits for the bar with message: painted, so that its buttons have their places.
    bool BarShows(const char* message)
    {
        LInfoBar<LMainWindow>& bar = window->infoBar;
        return GuiPumpUntil(
            [&] {
                return bar.IsShown() && strcmp(bar.message, message) == 0 && bar.closeRect.right > bar.closeRect.left &&
                       (!bar.buttons[0].label[0] || bar.buttons[0].rect.right > bar.buttons[0].rect.left);
            },
            20000);
    }
    // The next notification, as the client's thread picks it when it runs again.
    bool NextShows(const char* message)
    {
        if (!GuiPumpUntil([&] { return window->pushClient.finished.IsSignalled(); }, 5000)) return false;
        window->pushClient.Start(4);
        return BarShows(message);
    }
    // A real click on the bar's part r; true once the bar has hidden.
    bool Click(const LRectangle& r)
    {
        NSView* bar = window->GetControlHandle(kLInfoBarControlId);
        int sx = 0, sy = 0;
        window->_GetControlAbsoluteScreenPositionPixels(bar, sx, sy);
        if (GuiWaitProcessPumping(GuiStartClick(sx + (r.left + r.right) / 2, sy + (r.top + r.bottom) / 2)) != 0) return false;
        return GuiPumpUntil([&] { return !window->infoBar.IsShown(); }, 5000);
    }
    struct Answers {
        time_t viewed = -1, later = -1;
    };
    static Answers AnswersOf(const char* id)
    {
        Answers a;
        LPushNotificationSettingsList list;
        LPushNotificationSettingsRecord record;
        if (list.GetRecord(id, record)) {
            a.viewed = record.ViewedGet();
            a.later = record.RemindLaterGet();
        }
        return a;
    }
};

TEST_F(MainDialogPushTest, TheInfoBarShowsTheNotificationAndItsButtonsAnswerIt)
{
    Open();
    ASSERT_TRUE(WaitKeyFocus());
    ASSERT_TRUE(BarShows("Ravelin Sync is out"));
    EXPECT_EQ(1u, FileRequests());
    char polled[260];
    LUserSettingGetString("PushNotifications", "Polled", "", polled);
    EXPECT_EQ(std::to_string(gNow), polled);
    LInfoBar<LMainWindow>& bar = window->infoBar;
    EXPECT_STREQ("Read more", bar.buttons[0].label);
    EXPECT_EQ(kLPushCmdButton1, bar.buttons[0].command);
    EXPECT_STREQ("Later", bar.buttons[1].label);
    EXPECT_EQ(kLPushCmdButton2, bar.buttons[1].command);
    EXPECT_STREQ("", bar.buttons[2].label);
    EXPECT_EQ(kLPushCmdClose, bar.closeButton);
    EXPECT_TRUE(TakeScreenshot("push-notification-info-bar"));

    // "Later" (812): hidden for 12 hours, nothing opened.
    ASSERT_TRUE(Click(bar.buttons[1].rect));
    EXPECT_EQ(gNow, AnswersOf("news").later);
    EXPECT_EQ(0, AnswersOf("news").viewed);

    // The next one's page is no web address: the click (811) opens nothing.
    ASSERT_TRUE(NextShows("Open this"));
    EXPECT_STREQ("", bar.buttons[1].label) << "one button";
    ASSERT_TRUE(Click(bar.buttons[0].rect));
    EXPECT_EQ(gNow, AnswersOf("hostile").viewed);

    // The cross (813) counts as viewed.
    ASSERT_TRUE(NextShows("Close me"));
    ASSERT_TRUE(Click(bar.closeRect));
    EXPECT_EQ(gNow, AnswersOf("closeme").viewed);
    EXPECT_EQ(0, AnswersOf("closeme").later);

    // "Install" of a sibling that is installed: started, and viewed.
    TestSigningKey key;
    ASSERT_TRUE(MakeTestSigningKey(root, "key", key));
    ASSERT_TRUE(MakeRecordingBundle(home + "/Applications/RavelinSync.app", "RavelinSync", "com.tarvosoftware.ravelinsync", key));
    ASSERT_TRUE(NextShows("Get Ravelin Sync"));
    ASSERT_TRUE(Click(bar.buttons[0].rect));
    std::string launched = home + "/launched";
    EXPECT_TRUE(GuiPumpUntil([&] { return ReadAll(launched) == "ran \n"; }, 10000)) << ReadAll(launched);
    EXPECT_EQ(gNow, AnswersOf("get").viewed);

    // A key that is no program of the maker runs nothing and records nothing: it comes back.
    ASSERT_TRUE(NextShows("Get this"));
    ASSERT_TRUE(Click(bar.buttons[0].rect));
    GuiPumpEvents(300);
    EXPECT_EQ(nil, [NSApp modalWindow]);
    EXPECT_EQ(0, AnswersOf("foreign").viewed);
    ASSERT_TRUE(NextShows("Get this"));
    ASSERT_TRUE(Click(bar.closeRect));
    EXPECT_EQ(gNow, AnswersOf("foreign").viewed);

    // Twelve hours on, the first comes back; its page (811) opens through xdg-open.
    gNow += 43200;
    ASSERT_TRUE(NextShows("Ravelin Sync is out"));
    ASSERT_TRUE(Click(bar.buttons[0].rect));
    EXPECT_EQ((std::vector<std::string>{"https://127.0.0.1/news?a=1"}), opener.WaitForUrls(1));
    EXPECT_EQ(gNow, AnswersOf("news").viewed);
    EXPECT_EQ(0, AnswersOf("news").later) << "one answer deletes the other";

    // All answered: nothing more comes up, and within the week the file is not asked for again.
    ASSERT_TRUE(GuiPumpUntil([&] { return window->pushClient.finished.IsSignalled(); }, 5000));
    window->pushClient.Start(4);
    GuiPumpEvents(500);
    EXPECT_FALSE(bar.IsShown());
    EXPECT_EQ(1u, FileRequests());
    EXPECT_EQ(1u, opener.Urls().size()) << "the hostile address was never opened";
}

}  // namespace
