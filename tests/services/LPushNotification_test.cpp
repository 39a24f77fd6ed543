// Notifications: reading the notification file, the show conditions, the user's answers, and the
// client thread against the maker's update host on the local test server.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/LSettings.h"
#include "foundation/support/LSettingsTestFolders.h"
#include "services/LOSVersion.h"
#include "services/LPushNotificationClient.h"
#include "services/LPushNotificationSettings.h"
#include "services/support/TarvoTestSite.h"
#include "support/RecordingFake.h"
#include "support/ScopedEnv.h"

namespace {

// Follows a notification from a line of text to the user's answer. LPushNotificationData reads the
// line and decides with CanShow whether it fits the system, the application, the date and earlier
// answers, which are kept in the settings. LPushNotificationClient downloads the file on a thread
// of its own, picks a notification and posts kLPushCmdShow to the window; Command then shows it
// and carries out its buttons. The tests replace the system version, the clock, the window and the
// update host, and must do so before Init, which starts the thread.
const char kFixture[] = RAVELIN_SOURCE_DIR "/tests/services/data/tarvo-site/components/notifications/ravelinftp.txt";
const char kFilePath[] = "/components/notifications/ravelinftp.txt";

int gMajor = 13, gMinor = 6;
bool FakeGestalt(unsigned selector, int& value)
{
    switch (selector) {
    case 0x73797331u: value = gMajor; return true;
    case 0x73797332u: value = gMinor; return true;
    case 0x73797333u: value = 0; return true;
    default: return false;
    }
}

// Tests move this by hand instead of waiting. The client's thread reads it through FakeNow, so it
// changes only while no client thread is running.
time_t gNow = 1800000000;  // 2027-01-15
time_t FakeNow() { return gNow; }

time_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 lets mktime work out daylight saving itself. The result is in the machine's own time
    // zone, which is what the dates in a notification are compared with.
    t.tm_isdst = -1;
    return mktime(&t);
}

class PushNotificationTest : public LSettingsTestFolders {
protected:
    void SetUp() override
    {
        LSettingsTestFolders::SetUp();
        LOSVersionSource source;
        source.gestalt = &FakeGestalt;
        LOSVersionSetSource(source);
        // ShowConditions changes both numbers, so every test starts again from 13.6.
        gMajor = 13;
        gMinor = 6;
    }
    void TearDown() override
    {
        LOSVersionSetSource(LOSVersionSource());
        LSettingsTestFolders::TearDown();
    }
    static LPushNotificationData Line(const char* text)
    {
        LPushNotificationData n;
        bool supported = false;
        n.ReadLine(text, supported);
        // Understanding a line and showing it are separate questions: a line for another system
        // passes here and is held back later by CanShow.
        EXPECT_TRUE(supported) << text;
        return n;
    }
};

TEST_F(PushNotificationTest, ReadsTheFileUpToTheEmptyLine)
{
    FILE* file = fopen(kFixture, "r");
    ASSERT_NE(nullptr, file);
    struct Expected {
        const char* id;
        bool supported;
    } expected[] = {{"welcome", true}, {"future", false}, {"inst", true}, {"../x", false}, {"ctl\nline", false}};
    std::vector<LPushNotificationData> read;
    for (const Expected& e : expected) {
        LPushNotificationData n;
        // Starts with the opposite of the expected answer, so the check fails if Read leaves it
        // alone.
        bool supported = !e.supported;
        ASSERT_TRUE(n.Read(file, supported)) << e.id;
        EXPECT_STREQ(e.id, n.id);
        EXPECT_EQ(e.supported, supported) << e.id;
        read.push_back(n);
    }
    LPushNotificationData last;
    bool supported = false;
    EXPECT_FALSE(last.Read(file, supported)) << "the empty line ends the file";
    fclose(file);

    const LPushNotificationData& welcome = read[0];
    EXPECT_EQ(kLPushOSMac, welcome.os);
    EXPECT_STREQ("Hello there, world", welcome.body);
    EXPECT_EQ(kLPushActionWebPage, welcome.button1.action);
    EXPECT_STREQ("Read", welcome.button1.label);
    EXPECT_STREQ("https://127.0.0.1/news?a=1&b=2", welcome.button1.data.c_str());
    EXPECT_EQ(kLPushActionLater, welcome.button2.action);
    EXPECT_EQ(kLPushNotificationNoBound, welcome.osmax);
    // The third entry read. An install button keeps its details in comp, key and swift, and data
    // stays empty.
    const LPushNotificationData& inst = read[2];
    EXPECT_EQ(kLPushActionInstall, inst.button1.action);
    EXPECT_STREQ("zip", inst.button1.comp);
    EXPECT_STREQ("RavelinSync", inst.button1.key);
    EXPECT_TRUE(inst.button1.swift);
    EXPECT_STREQ("", inst.button1.data.c_str());
}

TEST_F(PushNotificationTest, LineCases)
{
    // vital lists the keys that a reader must understand. "colour" matters only where the line
    // also carries it, as in the third case. An id may have 259 characters but not 260, and it is
    // judged after decoding, so %2F counts as a slash and %7F as a control character.
    struct Case {
        std::string line;
        bool supported;
    } cases[] = {
        {"id=a&vital=id,body,os&body=x", true},
        {"id=a&vital=colour&body=x", true},  // vital names a key the line does not carry: understood
        {"id=a&vital=colour&colour=1&body=x", false},
        {"id=a&body=x&btn1act=install&btn1data=key%3Dk%26swift%3Dyes", true},
        {"id=" + std::string(260, 'a') + "&body=x", false},
        {"id=" + std::string(259, 'a') + "&body=x", true},
        {"body=no+id", false},
        {"id=a%2Fb&body=x", false},
        {"id=a%7Fb&body=x", false},
    };
    for (const Case& c : cases) {
        LPushNotificationData n;
        bool supported = !c.supported;
        n.ReadLine(c.line.c_str(), supported);
        EXPECT_EQ(c.supported, supported) << c.line;
    }
    // btn1data holds a second list of keys, decoded to "key=k&swift=yes"; "yes" does not switch
    // swift on. An unknown action or system gets its Unknown value, and the line as a whole stays
    // supported.
    LPushNotificationData n = Line("id=a&body=x&btn1act=install&btn1data=key%3Dk%26swift%3Dyes&btn2act=dance&os=bsd");
    EXPECT_FALSE(n.button1.swift);
    EXPECT_EQ(kLPushActionUnknown, n.button2.action);
    EXPECT_EQ(kLPushOSUnknown, n.os);
}

TEST_F(PushNotificationTest, ShowConditions)
{
    const time_t noon = LocalTime(2027, 1, 15, 12, 0, 0);
    // System bounds are major times 100 plus minor: 13.6 is 1306, which osmin=1306 lets through,
    // and 15.0 is 1500, above osmax=1400. Bounds include their own value, as appmin=500 with
    // appmax=500 shows. datemin starts at local midnight, and datemax lasts until 23:59:59 of its
    // day.
    struct Case {
        const char* line;
        int major, minor;
        time_t now;
        bool shown;
    } cases[] = {
        {"id=a&body=x", 13, 6, noon, true},
        {"id=a&body=x&os=win", 13, 6, noon, false},
        {"id=a&body=x&os=bsd", 13, 6, noon, false},
        {"id=a&body=x&osmin=1400", 13, 6, noon, false},
        {"id=a&body=x&osmin=1306", 13, 6, noon, true},
        {"id=a&body=x&osmax=1400", 13, 6, noon, true},
        {"id=a&body=x&osmax=1400", 15, 0, noon, false},
        {"id=a&body=x&appmin=501", 13, 6, noon, false},
        {"id=a&body=x&appmax=499", 13, 6, noon, false},
        {"id=a&body=x&appmin=500&appmax=500", 13, 6, noon, true},
        {"id=a&body=x&svnmin=826740", 13, 6, noon, false},
        {"id=a&body=x&svnmax=826739", 13, 6, noon, true},
        {"id=a&body=x&datemin=2027-1-15", 13, 6, LocalTime(2027, 1, 15, 0, 0, 0), true},
        {"id=a&body=x&datemin=2027-1-16", 13, 6, LocalTime(2027, 1, 15, 23, 59, 59), false},
        {"id=a&body=x&datemax=2027-1-15", 13, 6, LocalTime(2027, 1, 15, 23, 59, 59), true},
        {"id=a&body=x&datemax=2027-1-14", 13, 6, noon, false},
    };
    for (const Case& c : cases) {
        gMajor = c.major;
        gMinor = c.minor;
        LOSVersionSource source;
        source.gestalt = &FakeGestalt;
        // Drops the cached version, or the case on 15.0 would still be judged as 13.6.
        LOSVersionSetSource(source);
        EXPECT_EQ(c.shown, Line(c.line).CanShow(c.now)) << c.line << " on " << c.major << "." << c.minor;
    }
}

TEST_F(PushNotificationTest, AnswersHideIt)
{
    const time_t t = 1800000000;
    LPushNotificationData n = Line("id=news&body=x");
    ASSERT_TRUE(n.RemindLaterSet(t));
    // Hidden up to the last second of the reminder time, shown again exactly when it is over.
    EXPECT_FALSE(n.CanShow(t + kLPushNotificationRemindSeconds - 1));
    EXPECT_TRUE(n.CanShow(t + kLPushNotificationRemindSeconds));

    LPushNotificationSettingsList list;
    LPushNotificationSettingsRecord record;
    // GetRecord finds the answers by id. The record reads the settings at each call, so below it
    // sees values that are set after it was fetched.
    ASSERT_TRUE(list.GetRecord("news", record));
    EXPECT_STREQ("PushNotifications/news/", record.keyPath);
    EXPECT_EQ(t, record.RemindLaterGet());

    ASSERT_TRUE(n.ViewedSet(t + 5));
    EXPECT_EQ(t + 5, record.ViewedGet());
    EXPECT_EQ(0, record.RemindLaterGet()) << "setting one answer deletes the other";
    // Unlike a reminder, a viewed mark does not run out, not even after ten poll periods.
    EXPECT_FALSE(n.CanShow(t + 10 * kLPushPollSeconds));
    // The id becomes part of the settings path, as in "PushNotifications/news/", so one with a
    // slash is refused.
    EXPECT_FALSE(list.GetRecord("../x", record));
}

// The main window as the client sees it: what it was asked to show and run.
class FakeWindow : public LPushNotificationWindow {
public:
    // Guards posted alone, because the client posts from its own thread. shown and installs are
    // filled while the test's own thread is inside Command.
    std::mutex mutex;
    std::vector<int> posted;
    std::vector<std::string> shown;  // "body|label1|cmd1|label2|cmd2|close"
    std::vector<std::string> installs;
    // What RunInstallAndLaunch answers; a test sets it to 2 to play a failed install.
    int installResult = 0;

    void PostCommand(int command) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        posted.push_back(command);
    }
    void ShowInfoBar(const char* body, const char* label1, int command1, const char* label2, int command2,
                     int closeCommand) override
    {
        shown.push_back(std::string(body) + "|" + label1 + "|" + std::to_string(command1) + "|" + label2 + "|" +
                        std::to_string(command2) + "|" + std::to_string(closeCommand));
    }
    int RunInstallAndLaunch(const char* title, const char* key) override
    {
        installs.push_back(std::string(title) + "|" + key);
        return installResult;
    }
    // For use while the client's thread may still be posting. Once finished is signalled, the
    // tests read posted directly.
    size_t PostedCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return posted.size();
    }
};

class PushNotificationClientTest : public PushNotificationTest {
protected:
    TarvoTestSite* site = nullptr;
    FakeWindow window;

    void SetUp() override
    {
        PushNotificationTest::SetUp();
        // One server serves all tests, so Reset below has to clear the requests and scripted
        // answers of the test before.
        site = TarvoTestSite::Shared();
        ASSERT_NE(nullptr, site);
        site->PointEndpointsAtSite();
        ASSERT_TRUE(site->Reset());
        gNow = 1800000000;
    }
    // Must be called before Init, which starts the thread that reads these fields. The short waits
    // keep the tests quick, and runs is the number of program starts that Init finds in the
    // settings.
    void Prepare(LPushNotificationClient& client, long runs)
    {
        client.firstWaitMs = 0;
        client.retryWaitMs = 20;
        client.clock = &FakeNow;
        client.keyWindow = true;
        LUserSettingSetString("Settings", "Runs", std::to_string(runs).c_str());
    }
    // Counts since the last Reset, over all clients of a test, so a second download shows as 2.
    size_t FileRequests()
    {
        size_t n = 0;
        for (const TarvoTestSite::Request& r : site->Requests())
            if (r.line.find(kFilePath) != std::string::npos)
                n++;
        return n;
    }
    // The time of the last poll as text, or an empty string when there has been none.
    static std::string Polled()
    {
        char text[260];
        LUserSettingGetString("PushNotifications", "Polled", "", text);
        return text;
    }
};

TEST_F(PushNotificationClientTest, FirstRunStartsNoThread)
{
    LPushNotificationClient client;
    // With Runs at 1 the client asks nothing and records no poll; the other tests use 2 or more.
    Prepare(client, 1);
    client.Init(&window);
    EXPECT_FALSE(client.started.IsSignalled());
    EXPECT_EQ(0u, FileRequests());
    EXPECT_EQ("", Polled());
}

TEST_F(PushNotificationClientTest, DownloadsShowsAndRunsTheButtons)
{
    {
        LPushNotificationClient client;
        Prepare(client, 2);
        client.Init(&window);
        // The thread ends once it has posted, so after this the window and the client can be read
        // without a lock.
        ASSERT_EQ(0, client.finished.Wait(20000));
        ASSERT_EQ(std::vector<int>{kLPushCmdShow}, window.posted);
        EXPECT_EQ(1u, FileRequests());
        EXPECT_EQ(std::to_string(gNow), Polled());

        ASSERT_TRUE(client.Command(kLPushCmdShow, 0));
        ASSERT_EQ(1u, window.shown.size());
        // 811 and 812 are the commands of the two buttons and 813 that of the close box. The
        // client refuses 814 below, so the window can handle it elsewhere.
        EXPECT_EQ("Hello there, world|Read|811|Later|812|813", window.shown[0]);
        ASSERT_TRUE(client.Command(kLPushCmdButton2, 0));  // later
        EXPECT_STREQ("", client.notification.id) << "the client forgets it";
        EXPECT_FALSE(client.Command(814, 0));
    }
    // Within the week the copy is used and nothing is asked; "welcome" waits 12 hours, so the
    // install notification comes next, and its button runs the sibling's job.
    window.posted.clear();
    gNow += 3600;
    LPushNotificationClient client;
    Prepare(client, 3);
    client.Init(&window);
    ASSERT_EQ(0, client.finished.Wait(20000));
    // Still the one request of the first client: this one read the stored copy.
    EXPECT_EQ(1u, FileRequests());
    ASSERT_EQ(1u, window.posted.size());
    EXPECT_STREQ("inst", client.notification.id);
    ASSERT_TRUE(client.Command(kLPushCmdShow, 0));
    // This notification has no second button, which reaches the window as an empty label and
    // command 0.
    EXPECT_EQ("Get it|Install|811||0|813", window.shown.back());
    window.installResult = 2;
    ASSERT_TRUE(client.Command(kLPushCmdButton1, 0));
    ASSERT_EQ(1u, window.installs.size());
    EXPECT_EQ("Run RavelinSync|RavelinSync", window.installs[0]);
    EXPECT_EQ(2, client.ApplicationInstallAndRun("NotOurs", "NotOurs", false)) << "only the maker's programs";
    // The refused program did not even reach the window; the one entry is from the button.
    EXPECT_EQ(1u, window.installs.size());
    LPushNotificationSettingsList list;
    LPushNotificationSettingsRecord record;
    ASSERT_TRUE(list.GetRecord("inst", record));
    EXPECT_EQ(0, record.ViewedGet()) << "a failed install records nothing";
}

TEST_F(PushNotificationClientTest, WaitsForTheKeyWindowAndAFreeBar)
{
    LPushNotificationClient client;
    Prepare(client, 2);
    client.keyWindow = false;
    client.Init(&window);
    // It goes through the list again every retry wait; nothing is shown meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(0u, window.PostedCount());
    EXPECT_FALSE(client.finished.IsSignalled());
    // Set before keyWindow becomes true. The other way round, the thread could find a key window
    // and a free bar for a moment and post.
    client.infoBarShowing = true;
    client.keyWindow = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(0u, window.PostedCount());
    client.infoBarShowing = false;
    ASSERT_EQ(0, client.finished.Wait(20000));
    EXPECT_EQ(1u, window.PostedCount());
}

TEST_F(PushNotificationClientTest, AFailedDownloadIsNotRetriedForAWeek)
{
    ASSERT_TRUE(site->Script(kFilePath, 404, "gone"));
    {
        LPushNotificationClient client;
        Prepare(client, 2);
        client.Init(&window);
        ASSERT_EQ(0, client.finished.Wait(20000));
    }
    // The time is recorded for a failed download as well, which is what holds back the next try.
    EXPECT_EQ(std::to_string(gNow), Polled());
    EXPECT_EQ(1u, FileRequests());
    char copy[260];
    ASSERT_TRUE(LPushNotificationGetCopyPath(copy));
    struct stat st;
    EXPECT_NE(0, stat(copy, &st)) << "no copy is made of a failed download";
    // The server gives its normal answer again, so a request sent too early would succeed and show
    // up in the count.
    ASSERT_TRUE(site->Script(kFilePath, 0));
    // One second short of the poll period; the single second added further down makes it due.
    gNow += kLPushPollSeconds - 1;
    {
        LPushNotificationClient client;
        Prepare(client, 3);
        client.Init(&window);
        ASSERT_EQ(0, client.finished.Wait(20000));
    }
    EXPECT_EQ(1u, FileRequests());
    // No copy was stored and nothing was downloaded, so there is no notification to show.
    EXPECT_TRUE(window.posted.empty());
    gNow += 1;
    LPushNotificationClient client;
    Prepare(client, 4);
    client.Init(&window);
    ASSERT_EQ(0, client.finished.Wait(20000));
    EXPECT_EQ(2u, FileRequests());
    EXPECT_EQ(1u, window.posted.size());
}

TEST_F(PushNotificationClientTest, WebPageAndCloseCountAsViewed)
{
    RecordingFake open(home, "xdg-open");
    // The folder with the fake comes first, so it is found before a real xdg-open.
    ScopedEnv path("PATH", (home + ":/usr/bin:/bin").c_str());
    LPushNotificationClient client;
    Prepare(client, 2);
    client.Init(&window);
    ASSERT_EQ(0, client.finished.Wait(20000));
    ASSERT_TRUE(client.Command(kLPushCmdShow, 0));
    ASSERT_TRUE(client.Command(kLPushCmdButton1, 0));
    ASSERT_TRUE(open.WaitForCalls(1, 10000));
    // The program's name and the whole address as one argument; a shell would have split it at the
    // "&".
    ASSERT_EQ(2u, open.Calls()[0].argv.size());
    EXPECT_EQ("https://127.0.0.1/news?a=1&b=2", open.Calls()[0].argv[1]);
    LPushNotificationSettingsList list;
    LPushNotificationSettingsRecord record;
    ASSERT_TRUE(list.GetRecord("welcome", record));
    EXPECT_EQ(gNow, record.ViewedGet());

    // The close box needs no well-formed notification.
    client.notification = Line("id=closed&body=x&btn2act=later");
    ASSERT_FALSE(client.notification.IsWellFormed());
    ASSERT_TRUE(client.Command(kLPushCmdButton2, 0));
    // An id without an answer has a record too, and its times read as 0.
    ASSERT_TRUE(list.GetRecord("closed", record));
    EXPECT_EQ(0, record.RemindLaterGet()) << "a button of a malformed notification does nothing";
    ASSERT_TRUE(client.Command(kLPushCmdClose, 0));
    EXPECT_EQ(gNow, record.ViewedGet());
}

}  // namespace
