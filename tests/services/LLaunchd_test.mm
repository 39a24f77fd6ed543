// Launch-at-login agent, scheduled agents and the deferred operations of a process started by a
// scheduled agent, over the launchctl stand-in with a recording systemctl.
#import <AppKit/AppKit.h>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "LPlatformMainQueue.h"
#include "support/ScopedEnv.h"
#include "foundation/LSettings.h"
#include "services/LApplication.h"
#include "services/LExecutablePath.h"
#include "services/LLaunchAtLogin.h"
#include "services/LLaunchd.h"
#include "services/LScheduler.h"
#include "services/support/LaunchctlTestFolders.h"

#define EXPECT_NSEQ(expected, actual) EXPECT_TRUE([(expected) isEqual:(actual)]) << [[(actual) description] UTF8String]

namespace {

std::string Setting(const char* name)
{
    char value[260];
    LUserSettingGetString("Settings", name, "<none>", value);
    return value;
}

unsigned Mode(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (unsigned)(st.st_mode & 07777) : 0u;
}

std::string Exe()
{
    char exe[260];
    EXPECT_TRUE(LGetExecutablePath(exe, sizeof exe));
    return exe;
}

// A local time today at h:m:s.
time_t Today(int h, int m, int s)
{
    time_t now = time(nullptr);
    struct tm t;
    localtime_r(&now, &t);
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    t.tm_isdst = -1;
    return mktime(&t);
}

class LLaunchdTest : public LaunchctlTestFolders {
protected:
    const std::string loginLabel = "com.tarvosoftware.ravelinftp";
    std::string LoginPlist() const { return agents + "/" + loginLabel + ".plist"; }

    NSAutoreleasePool* pool = nil;
    void SetUp() override
    {
        pool = [NSAutoreleasePool new];
        LaunchctlTestFolders::SetUp();
    }
    void TearDown() override
    {
        [pool release];
        LApplication::bIsLaunchedFromScheduler = false;
        LLaunchd::lslPlistsToLoad.Clear();
        LLaunchd::lslPlistsToUnload.Clear();
        LaunchctlTestFolders::TearDown();
    }

    NSDictionary* Read(const std::string& path)
    {
        return [NSDictionary dictionaryWithContentsOfFile:[NSString stringWithUTF8String:path.c_str()]];
    }
};

TEST_F(LLaunchdTest, LoginPlistIsWrittenInItsExactLayout)
{
    std::string folder = home + "/Library/NewAgents";
    ASSERT_TRUE(LCreateLaunchAtLoginPlist(folder.c_str(), "/opt/Tools & <More>/RavelinFTP"));
    EXPECT_EQ(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//GNUstep//DTD plist 0.9//EN\" \"http://www.gnustep.org/plist-0_9.xml\">\n"
        "<plist version=\"1.0\">\n"
        "<dict>\n"
        "   <key>Label</key>\n"
        "   <string>com.tarvosoftware.ravelinftp</string>\n"
        "   <key>ProgramArguments</key>\n"
        "   <array>\n"
        "      <string>/opt/Tools &amp; &lt;More&gt;/RavelinFTP</string>\n"
        "   </array>\n"
        "   <key>KeepAlive</key>\n"
        "   <false/>\n"
        "   <key>RunAtLoad</key>\n"
        "   <true/>\n"
        "</dict>\n"
        "</plist>\n",
        ReadFile(folder + "/com.tarvosoftware.ravelinftp.plist"));
    EXPECT_EQ(0644u, Mode(folder + "/com.tarvosoftware.ravelinftp.plist"));
    EXPECT_EQ(0700u, Mode(folder));
    // A longer earlier file is replaced whole.
    ASSERT_TRUE(LCreateLaunchAtLoginPlist(folder.c_str(), "/a"));
    EXPECT_TRUE(LIsLaunchAtLogin((folder + "/com.tarvosoftware.ravelinftp.plist").c_str()) == (Exe() == "/a"));
    EXPECT_EQ(std::string::npos, ReadFile(folder + "/com.tarvosoftware.ravelinftp.plist").find("More"));
}

TEST_F(LLaunchdTest, ContentCheckNeedsThisProgramRunAtLoadAndNoKeepAlive)
{
    ASSERT_TRUE(LCreateLaunchAtLoginPlist(agents.c_str(), Exe().c_str()));
    const std::string good = ReadFile(LoginPlist());
    EXPECT_TRUE(LIsLaunchAtLogin(LoginPlist().c_str()));
    struct Case {
        const char* what;
        std::string from, to;
    } cases[] = {
        {"moved program", Exe(), "/opt/elsewhere/RavelinFTP"},
        {"RunAtLoad false", "<key>RunAtLoad</key>\n   <true/>", "<key>RunAtLoad</key>\n   <false/>"},
        {"KeepAlive true", "<key>KeepAlive</key>\n   <false/>", "<key>KeepAlive</key>\n   <true/>"},
        {"other label", "<string>com.tarvosoftware.ravelinftp</string>", "<string>com.other</string>"},
        {"not a plist", good, "not a plist"},
    };
    for (const Case& c : cases) {
        std::string text = good;
        size_t at = text.find(c.from);
        ASSERT_NE(std::string::npos, at) << c.what;
        text.replace(at, c.from.size(), c.to);
        WriteFile(LoginPlist(), text);
        EXPECT_FALSE(LIsLaunchAtLogin(LoginPlist().c_str())) << c.what;
    }
    EXPECT_FALSE(LIsLaunchAtLogin((agents + "/missing.plist").c_str()));
}

TEST_F(LLaunchdTest, LaunchAtLoginLifecycle)
{
    LUserSettingSetString("Settings", "DisableLaunchAtLogin", "1");
    ASSERT_TRUE(LLaunchAtLoginUser());
    EXPECT_EQ("<none>", Setting("DisableLaunchAtLogin"));
    EXPECT_NE(std::string::npos, ReadFile(Autostart(loginLabel)).find(Exe()));
    EXPECT_TRUE(LIsLaunchAtLoginUser());

    // Removing the file keeps the job until the end of the process.
    ASSERT_TRUE(LLaunchAtLoginUserRemove());
    EXPECT_FALSE(Exists(LoginPlist()));
    EXPECT_EQ("1", Setting("DisableLaunchAtLogin"));
    EXPECT_EQ(0, RunLaunchctl({"list", loginLabel}));
    EXPECT_FALSE(LLaunchAtLoginUserRemove());
    ASSERT_TRUE(LLaunchAtLoginRemoveAtTerminate());
    EXPECT_EQ("<none>", Setting("DisableLaunchAtLogin"));
    EXPECT_EQ(1, RunLaunchctl({"list", loginLabel}));
    EXPECT_FALSE(Exists(Autostart(loginLabel)));
    EXPECT_TRUE(LLaunchAtLoginRemoveAtTerminate());
}

TEST_F(LLaunchdTest, FileLaunchdDoesNotKnowIsDeletedByTheCheck)
{
    ASSERT_TRUE(LCreateLaunchAtLoginPlist(agents.c_str(), Exe().c_str()));
    EXPECT_FALSE(LIsLaunchAtLoginUser());
    EXPECT_FALSE(Exists(LoginPlist()));
    EXPECT_EQ("1", Setting("DisableLaunchAtLogin"));
}

TEST_F(LLaunchdTest, ScheduleForms)
{
    struct Case {
        const char* what;
        unsigned char daily, weekly;
        uint32_t mask;
        int h, m, s;
        const char* interval;  // the StartCalendarInterval as the plist's description, or null for none
        const char* timer;     // the timer's OnCalendar lines
    } cases[] = {
        {"daily", 1, 0, 0, 9, 5, 0, "{Hour = 9; Minute = 5; }", "OnCalendar=*-*-* 09:05:00\n"},
        {"daily, seconds round up", 1, 0, 0, 9, 4, 30, "{Hour = 9; Minute = 5; }", "OnCalendar=*-*-* 09:05:00\n"},
        {"Mon+Wed", 0, 1, 0x0a, 23, 59, 0,
         "({Hour = 23; Minute = 59; Weekday = 1; }, {Hour = 23; Minute = 59; Weekday = 3; })",
         "OnCalendar=Mon *-*-* 23:59:00\nOnCalendar=Wed *-*-* 23:59:00\n"},
        {"empty mask", 0, 1, 0, 10, 0, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        LScheduler when;
        when.bDaily = c.daily;
        when.bWeekly = c.weekly;
        when.uWeekdayMask = c.mask;
        ASSERT_TRUE(when.Add("Test", nullptr, "-surveysched", Today(c.h, c.m, c.s))) << c.what;
        std::string path = agents + "/com.tarvosoftware.ravelinftp.schedule.Test.plist";
        NSDictionary* d = Read(path);
        ASSERT_TRUE(d != nil) << c.what;
        EXPECT_EQ(0644u, Mode(path));
        EXPECT_NSEQ(([NSArray arrayWithObjects:[NSString stringWithUTF8String:Exe().c_str()], @"-scheduled_launch",
                                               @"-surveysched", nil]),
                    [d objectForKey:@"ProgramArguments"]);
        id interval = [d objectForKey:@"StartCalendarInterval"];
        std::string timer = ReadFile(Unit("com.tarvosoftware.ravelinftp.schedule.Test.timer"));
        if (!c.interval) {
            EXPECT_TRUE(interval == nil) << c.what;
            EXPECT_EQ("", timer) << c.what;
            continue;
        }
        EXPECT_NE(std::string::npos, timer.find(std::string("[Timer]\n") + c.timer + "Unit=")) << c.what << timer;
        NSString* text = [[interval description] stringByReplacingOccurrencesOfString:@"\n" withString:@""];
        text = [text stringByReplacingOccurrencesOfString:@"    " withString:@" "];
        EXPECT_STREQ(c.interval, [text UTF8String]) << c.what;
        EXPECT_EQ(0, RunLaunchctl({"list", "com.tarvosoftware.ravelinftp.schedule.Test"})) << c.what;
    }

    // Yearly: month and day of the date.
    LScheduler yearly;
    time_t when = Today(7, 30, 0);
    struct tm t;
    localtime_r(&when, &t);
    ASSERT_TRUE(yearly.Add("Year", "/opt/RavelinFTP/RavelinFTP", nullptr, when));
    NSDictionary* d = Read(agents + "/com.tarvosoftware.ravelinftp.schedule.Year.plist");
    NSDictionary* expected = [NSDictionary
        dictionaryWithObjectsAndKeys:[NSNumber numberWithInt:t.tm_mon + 1], @"Month", [NSNumber numberWithInt:t.tm_mday],
                                     @"Day", [NSNumber numberWithInt:7], @"Hour", [NSNumber numberWithInt:30], @"Minute",
                                     nil];
    EXPECT_NSEQ(expected, [d objectForKey:@"StartCalendarInterval"]);
    EXPECT_NSEQ(([NSArray arrayWithObjects:@"/opt/RavelinFTP/RavelinFTP", @"-scheduled_launch", nil]),
                [d objectForKey:@"ProgramArguments"]);

    ASSERT_TRUE(yearly.Delete("Year"));
    EXPECT_FALSE(Exists(agents + "/com.tarvosoftware.ravelinftp.schedule.Year.plist"));
    EXPECT_EQ(1, RunLaunchctl({"list", "com.tarvosoftware.ravelinftp.schedule.Year"}));
    EXPECT_FALSE(Exists(Unit("com.tarvosoftware.ravelinftp.schedule.Year.timer")));
}

// Runs the main run loop until done() holds; false after 10 s.
template <class F>
bool PumpUntil(F done)
{
    LPlatformMainQueueInstall();
    uint64_t end = LPlatformMonotonicMilliseconds() + 10000;
    while (!done()) {
        if (LPlatformMonotonicMilliseconds() > end) return false;
        LPlatformRunLoopRunOnce(NSDefaultRunLoopMode, 50);
    }
    return true;
}

TEST_F(LLaunchdTest, ScheduledProcessDefersToASecondInstance)
{
    const std::string label = "com.tarvosoftware.ravelinftp.schedule.Survey";
    LScheduler daily;
    daily.bDaily = 1;
    ASSERT_TRUE(daily.Add("Survey", nullptr, nullptr, Today(8, 0, 0)));  // loaded now: this run's own job
    std::string plist = agents + "/" + label + ".plist";
    ASSERT_TRUE(daily.Add("Other", nullptr, nullptr, Today(8, 0, 0)));
    std::string other = agents + "/com.tarvosoftware.ravelinftp.schedule.Other.plist";
    ASSERT_EQ(0, RunLaunchctl({"unload", other}));
    unlink(systemctlLog.c_str());

    LApplication::bIsLaunchedFromScheduler = true;
    daily.bDaily = 0;
    daily.bWeekly = 1;
    daily.uWeekdayMask = 1u << 5;
    ASSERT_TRUE(daily.Add("Survey", nullptr, nullptr, Today(8, 0, 0)));
    ASSERT_TRUE(LLaunchd::LaunchdUnload(other.c_str()));
    ASSERT_TRUE(LLaunchd::LaunchdLoad(plist.c_str()));  // already listed: not twice
    EXPECT_FALSE(LLaunchd::LaunchdLoad((agents + "/missing.plist").c_str()));
    ASSERT_TRUE(PumpUntil([] { return LLaunchd::lslPlistsToUnload.GetCount() == 2; }));
    // Anything posted before this marker has run.
    static bool drained;
    drained = false;
    LPlatformMainQueueAsync(^{
        drained = true;
    });
    ASSERT_TRUE(PumpUntil([] { return drained; }));
    ASSERT_EQ(2u, LLaunchd::lslPlistsToUnload.GetCount());
    ASSERT_EQ(1u, LLaunchd::lslPlistsToLoad.GetCount());
    EXPECT_EQ(plist, LLaunchd::lslPlistsToLoad[0]);
    EXPECT_TRUE(LLaunchd::bTerminationMonitorOn);
    // Nothing reached launchd: the old daily timer still stands.
    EXPECT_EQ("", SystemctlCalls());
    EXPECT_NE(std::string::npos, ReadFile(Unit(label + ".timer")).find("OnCalendar=*-*-* 08:00:00"));

    std::string second = root + "/second";
    ScopedEnv log("RAVELIN_TEST_SECOND_LOG", second.c_str());
    snprintf(LLaunchd::szDeferredOperationsProgram, sizeof LLaunchd::szDeferredOperationsProgram, "%s",
             RAVELIN_SOURCE_DIR "/tests/services/support/record-second-instance");
    [[NSNotificationCenter defaultCenter] postNotificationName:NSApplicationWillTerminateNotification object:nil];
    LLaunchd::szDeferredOperationsProgram[0] = 0;
    ASSERT_TRUE(PumpUntil([&] { return Exists(second + ".done"); }));
    std::string args = ReadFile(second);
    ASSERT_EQ(0u, args.find("-call_launchctl_script\n")) << args;
    std::string file = args.substr(strlen("-call_launchctl_script\n"));
    file.pop_back();
    EXPECT_EQ("unload " + plist + "\nunload " + other + "\nload " + plist + "\n", ReadFile(second + ".file"));
    EXPECT_EQ(0600u, Mode(second + ".file"));

    // The second instance: not started by a schedule; the lines run in order.
    LApplication::bIsLaunchedFromScheduler = false;
    ASSERT_EQ(0, RunLaunchctl({"load", other}));
    unlink(systemctlLog.c_str());
    EXPECT_TRUE(LLaunchd::RunDeferredOperationsFile(file.c_str()));
    EXPECT_FALSE(Exists(file));
    const std::string otherLabel = "com.tarvosoftware.ravelinftp.schedule.Other";
    EXPECT_EQ("--user disable --now " + label + ".timer\n--user daemon-reload\n--user disable --now " + otherLabel +
                  ".timer\n--user daemon-reload\n--user daemon-reload\n--user enable --now " + label + ".timer\n",
              SystemctlCalls());
    EXPECT_NE(std::string::npos, ReadFile(Unit(label + ".timer")).find("OnCalendar=Fri *-*-* 08:00:00"));
    EXPECT_EQ(1, RunLaunchctl({"list", otherLabel}));
}

TEST_F(LLaunchdTest, ReplayRefusesFilesItCannotTrust)
{
    // A loaded job: a replay that ran any line of a refused file would reach systemctl.
    LScheduler daily;
    daily.bDaily = 1;
    ASSERT_TRUE(daily.Add("X", nullptr, nullptr, Today(6, 0, 0)));
    std::string plist = agents + "/com.tarvosoftware.ravelinftp.schedule.X.plist";
    ASSERT_EQ(0, RunLaunchctl({"list", "com.tarvosoftware.ravelinftp.schedule.X"}));
    unlink(systemctlLog.c_str());
    struct Case {
        const char* what;
        std::string text;
        unsigned mode;
    } cases[] = {
        {"0666 file", "unload " + plist + "\n", 0666},
        {"group-readable", "unload " + plist + "\n", 0640},
        {"foreign path", "unload " + plist + "\nload " + root + "/com.tarvosoftware.ravelinftp.plist\n", 0600},
        {"other program's agent", "load " + agents + "/com.other.plist\n", 0600},
        {"path through ..", "load " + agents + "/../LaunchAgents/com.tarvosoftware.ravelinftp.x.plist\n", 0600},
        {"other verb", "remove com.tarvosoftware.ravelinftp\n", 0600},
        {"blank line", "load " + plist + "\n\n", 0600},
    };
    for (const Case& c : cases) {
        std::string file = root + "/0deferred";
        WriteFile(file, c.text);
        chmod(file.c_str(), c.mode);
        EXPECT_FALSE(LLaunchd::RunDeferredOperationsFile(file.c_str())) << c.what;
        EXPECT_FALSE(Exists(file)) << c.what;
    }
    // A link is not followed (and left alone).
    std::string target = root + "/target";
    WriteFile(target, "load " + plist + "\n");
    chmod(target.c_str(), 0600);
    ASSERT_EQ(0, symlink(target.c_str(), (root + "/0link").c_str()));
    EXPECT_FALSE(LLaunchd::RunDeferredOperationsFile((root + "/0link").c_str()));
    EXPECT_TRUE(Exists(target));
    EXPECT_FALSE(LLaunchd::RunDeferredOperationsFile((root + "/missing").c_str()));
    EXPECT_EQ("", SystemctlCalls());
    EXPECT_EQ(0, RunLaunchctl({"list", "com.tarvosoftware.ravelinftp.schedule.X"}));
}

}  // namespace
