// The crash-report finder over fixture folders, and the crash handler's wait for a fresh report.
#include <gtest/gtest.h>

#include <time.h>

#include <string>
#include <vector>

#include "services/LCrashReportFinder.h"
#include "services/LExecutablePath.h"
#include "services/support/LaunchctlTestFolders.h"

namespace {

// Each test gets an empty DiagnosticReports folder under the test home, the place the finder
// searches.
class LCrashReportFinderTest : public LaunchctlTestFolders {
protected:
    std::string folder;
    void SetUp() override
    {
        // The base goes first, so home is ready before the folder path is built from it.
        LaunchctlTestFolders::SetUp();
        folder = home + "/Library/Logs/DiagnosticReports";
        MakeFolders(folder);
    }
};

// Reports count as ours only if they name the running program, which here is the test binary
// itself. The check is an EXPECT because ASSERT cannot be used in a function that returns a value.
std::string Exe()
{
    char exe[4096];
    EXPECT_TRUE(LGetExecutablePath(exe, sizeof exe));
    return exe;
}

// The defaults describe a report that matches, so a case spells out only the field it wants to be
// different. An empty path stands for this program.
std::string Report(const char* date, const char* version = "5.00", const char* process = "RavelinFTP [4711]",
                   std::string path = "")
{
    if (path.empty()) path = Exe();
    // The offset is fixed at +0100, while the wait test below passes local time. Its ages of 60
    // and 5 seconds therefore rely on the offset not being applied to the time.
    return std::string("Process:               ") + process + "\nPath:                  " + path +
           "\nIdentifier:            com.tarvosoftware.ravelinftp\nVersion:               " + version +
           "\n\nDate/Time:             " + date + " +0100\nSignal:                SIGSEGV (11)\n";
}

TEST_F(LCrashReportFinderTest, NewestTimeDecides)
{
    struct File {
        const char* name;
        std::string text;
    };
    // The .ips files hold only "{}", so their time must come from the name: 101500 beats a report
    // of 10:00:00, and 095959 loses to it. For the moved program, the two rfind calls keep the
    // last folder and the file name: /a/b/prog becomes /elsewhere/b/prog.
    struct Case {
        const char* what;
        std::vector<File> files;
        const char* found;  // "" for none
    } cases[] = {
        {"newest of ours by Date/Time",
         {{"RavelinFTP_a.crash", Report("2026-01-03 10:00:00")}, {"RavelinFTP_b.crash", Report("2026-01-02 23:00:00")}},
         "RavelinFTP_a.crash"},
        {"another product is ignored",
         {{"RavelinFTP_a.crash", Report("2026-01-02 10:00:00")}, {"OtherFTP_x.crash", Report("2027-01-01 10:00:00")}},
         "RavelinFTP_a.crash"},
        {"a newer other version hides ours",
         {{"RavelinFTP_a.crash", Report("2026-01-02 10:00:00")},
          {"RavelinFTP_b.crash", Report("2026-01-05 10:00:00", "4.00")}},
         ""},
        {"5.001 is another version",
         {{"RavelinFTP_a.crash", Report("2026-01-05 10:00:00", "5.001")}},
         ""},
        {"a newer .ips name wins",
         {{"RavelinFTP_a.crash", Report("2026-01-02 10:00:00")}, {"RavelinFTP-2026-01-02-101500.ips", "{}"}},
         "RavelinFTP-2026-01-02-101500.ips"},
        {"an older .ips name does not",
         {{"RavelinFTP_a.crash", Report("2026-01-02 10:00:00")}, {"RavelinFTP-2026-01-02-095959.ips", "{}"}},
         "RavelinFTP_a.crash"},
        {"another process",
         {{"RavelinFTP_a.crash", Report("2026-01-02 10:00:00", "5.00", "Other [1]")}},
         ""},
        {"a moved program still counts from the folder name on",
         {{"RavelinFTP_a.crash", Report("2026-01-02 10:00:00", "5.00", "RavelinFTP [1]",
                                        "/elsewhere" + Exe().substr(Exe().rfind('/', Exe().rfind('/') - 1)))}},
         "RavelinFTP_a.crash"},
        {"another program path",
         {{"RavelinFTP_a.crash", Report("2026-01-02 10:00:00", "5.00", "RavelinFTP [1]", "/opt/x/y")}},
         ""},
        {"unreadable date counts as 0",
         {{"RavelinFTP_a.crash", Report("yesterday")}},
         ""},
    };
    for (const Case& c : cases) {
        for (const File& f : c.files)
            WriteFile(folder + "/" + f.name, f.text);
        // Left uninitialised on purpose of the check below: when nothing is found, the finder
        // itself has to make it an empty string.
        char path[260];
        bool found = LMacGetLatestCrashReport(path);
        EXPECT_EQ(c.found[0] != 0, found) << c.what;
        EXPECT_EQ(c.found[0] ? folder + "/" + c.found : std::string(), std::string(path)) << c.what;
        // The cases reuse names such as RavelinFTP_a.crash, so a file left behind would take part
        // in the next search.
        for (const File& f : c.files)
            unlink((folder + "/" + f.name).c_str());
    }
}

TEST_F(LCrashReportFinderTest, CrashHandlerWaitsOnlyForAFreshReport)
{
    // These settings are shared by the whole process. Three short polls keep the failing lookups
    // fast, and the last lines of the test set 12 and 5000 again for whatever runs after it.
    LCrashHandlerWait::uPolls = 3;
    LCrashHandlerWait::uPollMs = 10;
    char path[260];
    EXPECT_FALSE(LDebugCrashHandlerFindFreshReport(path));
    EXPECT_STREQ("", path);

    // A report one minute old is too old, and one of five seconds is fresh. The limit lies
    // somewhere between and is not pinned down here.
    time_t old = time(nullptr) - 60;
    char date[32];
    struct tm t;
    localtime_r(&old, &t);
    strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &t);
    WriteFile(folder + "/RavelinFTP_old.crash", Report(date));
    EXPECT_FALSE(LDebugCrashHandlerFindFreshReport(path));

    // The old report stays in the folder, so the finder must also pick the right one of two.
    time_t now = time(nullptr) - 5;
    localtime_r(&now, &t);
    strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &t);
    WriteFile(folder + "/RavelinFTP_new.crash", Report(date));
    EXPECT_TRUE(LDebugCrashHandlerFindFreshReport(path));
    EXPECT_EQ(folder + "/RavelinFTP_new.crash", path);
    LCrashHandlerWait::uPolls = 12;
    LCrashHandlerWait::uPollMs = 5000;
}

}  // namespace
