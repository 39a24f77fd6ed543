// The install run's bookkeeping: the install-run test, the settings, the default files, the copy
// into the Applications folder and the desktop entry.
#include "services/LInstaller.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "LPlatformUserFolders.h"
#include "foundation/LFile.h"
#include "foundation/LSettings.h"
#include "foundation/LSharedSettings.h"
#include "foundation/support/LSettingsTestFolders.h"
#include "services/LCFBundle.h"
#include "services/LOptionsCount.h"
#include "services/support/TarvoTestSite.h"
#include "services/support/TestCodeSigning.h"

namespace {

// The version is pasted in unescaped, so it must hold no XML markup. The identifier is the one
// that also names the desktop entry in DesktopEntryWrittenOnce.
std::string Plist(const std::string& version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "<key>CFBundleIdentifier</key><string>com.tarvosoftware.ravelinftp</string>\n"
           "<key>CFBundleVersion</key><string>" +
           version + "</string>\n</dict>\n</plist>\n";
}

std::string Get(const char* section, const char* key)
{
    char out[260];
    LUserSettingGetString(section, key, "<none>", out);
    return out;
}

class InstallerTest : public LSettingsTestFolders {
protected:
    // The bundle lies under Downloads, outside the applications folder, so the tests start with a
    // program that is not installed yet.
    std::string bundle, applications;

    void SetUp() override
    {
        // The base class goes first, because the paths below are built on its root.
        LSettingsTestFolders::SetUp();
        bundle = root + "/Downloads/RavelinFTP.app";
        // ref.txt has two lines on purpose: the Ref setting must take the first line only, while a
        // copy of the bundle must keep both.
        MakeBundle(bundle, "5.00", {"Contents/Resources/resources/ref.txt=tarvo-ref-7\nsecond line\n", "Contents/Resources/install/Readme.txt=read me", "Contents/Resources/install/Themes/Dark.theme=dark"});
        // Both paths start at the same bundle and part later. The running bundle decides where the
        // program runs from and which executable's age is examined; szBundlePath moves to the
        // installed copy.
        snprintf(LInstaller::szRunningBundle, 260, "%s", bundle.c_str());
        snprintf(LInstaller::szBundlePath, 260, "%s", bundle.c_str());
        applications = root + "/opt";
        ASSERT_EQ(0, mkdir(applications.c_str(), 0755));
        LPlatformSetMachineApplicationsDirectory(applications.c_str());
    }
    void TearDown() override
    {
        // The folder override and the hook are process-wide and would outlive the fixture, so a
        // later test would otherwise see this one's folder or run its hook.
        LPlatformSetMachineApplicationsDirectory(nullptr);
        pfnLInstallOnInstall = nullptr;
        LSettingsTestFolders::TearDown();
    }
    // An entry is "path=content", split at the first "=", since the plist text holds further ones.
    // The vector is taken by value because two entries are appended. A failing assertion leaves
    // this helper only; the calling test goes on.
    static void MakeBundle(const std::string& path, const std::string& version, std::vector<std::string> entries)
    {
        entries.push_back("Contents/Info.plist=" + Plist(version));
        entries.push_back("Contents/MacOS/RavelinFTP=#!/bin/sh\n");
        ASSERT_TRUE(MakeTestBundle(path, entries));
    }
};

TEST_F(InstallerTest, VersionNumbers)
{
    // "V 4.03" shows that a prefix is skipped and the minor part is read as a number, giving 4 and
    // 3. "5.12.7" drops its third part, and "7" gets a minor of 0.
    struct Case {
        const char* version;
        bool ok;
        int major, minor;
    } cases[] = {{"5.00", true, 5, 0}, {"V 4.03", true, 4, 3}, {"5.12.7", true, 5, 12}, {"7", true, 7, 0}};
    for (const Case& c : cases) {
        std::string path = root + "/v/" + c.version + ".app";
        MakeBundle(path, c.version, {});
        // Starting from -1 shows that both numbers are really written, even where the minor is 0.
        int major = -1, minor = -1;
        EXPECT_EQ(c.ok, LCFBundle(path.c_str()).GetVersionNumber(major, minor)) << c.version;
        EXPECT_EQ(c.major, major) << c.version;
        EXPECT_EQ(c.minor, minor) << c.version;
    }
    int major, minor;
    EXPECT_FALSE(LCFBundle((root + "/none.app").c_str()).GetVersionNumber(major, minor));
}

TEST_F(InstallerTest, InstallRunTest)
{
    EXPECT_TRUE(LUnixInstallShouldInstall()) << "no InstallDate";
    // A date of 1 is one second after the epoch, so a file made by this test is newer. The version
    // still differs here, which is enough for a yes.
    LUserSettingSetString("Settings", "InstallDate", "1");
    LUserSettingSetString("Settings", "CurrentVersion", "4.03");
    EXPECT_TRUE(LUnixInstallShouldInstall()) << "another version";
    // With the versions equal, only the comparison of the executable's age with InstallDate is
    // left to decide.
    LUserSettingSetString("Settings", "CurrentVersion", "5.00");
    struct statx sx;
    // statx can succeed on a file system that keeps no birth time, so the mask has to be tested
    // too. The expected answer below follows from it.
    bool hasBirth = statx(AT_FDCWD, (bundle + "/Contents/MacOS/RavelinFTP").c_str(), 0, STATX_BTIME, &sx) == 0 &&
                    (sx.stx_mask & STATX_BTIME);
    // Without a birth time the executable counts as unchanged.
    EXPECT_EQ(hasBirth, LUnixInstallShouldInstall()) << "an executable newer than the install";
    // A date 1000 seconds ahead makes the executable older than the install, with or without a
    // birth time.
    LUserSettingSetString("Settings", "InstallDate", std::to_string(time(nullptr) + 1000).c_str());
    EXPECT_FALSE(LUnixInstallShouldInstall()) << "unchanged";
    snprintf(LInstaller::szRunningBundle, 260, "%s", (root + "/gone.app").c_str());
    // The old date is put back so that an existing executable could count as newer; the refusal
    // then comes from the missing file.
    LUserSettingSetString("Settings", "InstallDate", "1");
    EXPECT_FALSE(LUnixInstallShouldInstall()) << "no executable to examine";
}

TEST_F(InstallerTest, Bookkeeping)
{
    // A lambda without captures can reach only a variable of static storage. It therefore survives
    // a repeated run of the test and is cleared first.
    static std::vector<std::string> seenAtHook;
    seenAtHook.clear();
    // Each call adds one entry: its text shows the settings at that moment, and the number of
    // entries counts the calls.
    pfnLInstallOnInstall = [] { seenAtHook.push_back(Get("Settings", "Thanks")); };
    for (const char* key : {"VersionCheckAfterCrash", "LastCrashCheck", "OSCheck", "NewerVersion", "Thanks"})
        LUserSettingSetString("Settings", key, "x");
    // Read before the install, this is the lower bound for InstallDate.
    const long long before = time(nullptr);
    LUnixInstallCommon();
    EXPECT_EQ(std::vector<std::string>{"<none>"}, seenAtHook) << "the hook runs after the deletions";
    for (const char* key : {"VersionCheckAfterCrash", "LastCrashCheck", "OSCheck", "NewerVersion", "Thanks"})
        EXPECT_EQ("<none>", Get("Settings", key)) << key;
    EXPECT_EQ("1", Get("Settings", "OSCheckRequired")) << "a first install";
    EXPECT_EQ("<none>", Get("Settings", "PreviousVersion"));
    EXPECT_EQ("5.00", Get("Settings", "CurrentVersion"));
    EXPECT_EQ("0", Get("Settings", "RunsSinceLastInstall"));
    long long installed = std::stoll(Get("Settings", "InstallDate"));
    EXPECT_GE(installed, before);
    EXPECT_EQ(Get("Settings", "InstallDate"), Get("Settings", "InstallDateFirst"));

    // An upgrade keeps the first date and records the former version.
    LUserSettingDeleteItem("Settings", "OSCheckRequired");
    // From here the settings look like an older 4.03 install with nine runs, so the second call
    // takes the upgrade path.
    LUserSettingSetString("Settings", "CurrentVersion", "4.03");
    LUserSettingSetString("Settings", "InstallDateFirst", "1000");
    LUserSettingSetString("Settings", "RunsSinceLastInstall", "9");
    LUnixInstallCommon();
    EXPECT_EQ("4.03", Get("Settings", "PreviousVersion"));
    // The flag left by the first call was deleted above, so its absence shows that an upgrade does
    // not set it.
    EXPECT_EQ("<none>", Get("Settings", "OSCheckRequired"));
    EXPECT_EQ("1000", Get("Settings", "InstallDateFirst"));
    EXPECT_EQ("0", Get("Settings", "RunsSinceLastInstall"));
    EXPECT_EQ(2u, seenAtHook.size());
}

TEST_F(InstallerTest, CommonDeletionsRefAndDefaultFiles)
{
    LUserSettingSetString("Software", "SVar", "a=1");
    char counts[260];
    ASSERT_TRUE(LOptionsCountGetFilePath(counts));
    // The path is cut at its last slash to create the parent folder, without which the counts file
    // could not be written.
    LFile::CreateFolderTree(std::string(counts).substr(0, std::string(counts).rfind('/')).c_str());
    WriteFile(counts, "1234");
    // This step removes the stored survey variable and the options counts. Both were planted
    // above, so their absence is its work.
    LInstallCommon();
    EXPECT_EQ("<none>", Get("Software", "SVar"));
    EXPECT_NE(0, access(counts, F_OK));

    ASSERT_TRUE(LInstallerMain());
    EXPECT_EQ("tarvo-ref-7", Get("Software", "Ref"));
    char shared[260];
    // The reference is stored twice, in the user's settings and in the shared ones, and both must
    // hold just the first line.
    ASSERT_TRUE(_LSharedSettingGetString("Software", "Ref", "", shared));
    EXPECT_STREQ("tarvo-ref-7", shared);
    char folder[260];
    ASSERT_TRUE(LFile::GetUserDataFolderAppSubFolder("Shared", folder));
    // The contents of the bundle's install folder land in the Shared folder with their subfolders
    // kept: install/Themes/Dark.theme becomes Themes/Dark.theme.
    EXPECT_EQ("read me", ReadFile(std::string(folder) + "/Readme.txt"));
    EXPECT_EQ("dark", ReadFile(std::string(folder) + "/Themes/Dark.theme"));
    struct stat st;
    char sharedFile[260];
    ASSERT_TRUE(GetSharedFileWithinSharedFolder(sharedFile));
    ASSERT_EQ(0, stat(sharedFile, &st));
    // The mask covers the write bits of group and others: 0644 gives 0, while 0664 would give 020.
    EXPECT_EQ(0u, st.st_mode & 022) << "the shared settings stay writable by their owner only";
    EXPECT_EQ("5.00", Get("Settings", "CurrentVersion"));
}

TEST_F(InstallerTest, WhereItRunsFrom)
{
    EXPECT_FALSE(IsAppRunningFromApplicationsFolder());
    // The bundle sits one folder deeper than the applications folder itself, to show that
    // subfolders count as well.
    std::string inside = applications + "/Tools/RavelinFTP.app";
    MakeBundle(inside, "5.00", {});
    snprintf(LInstaller::szRunningBundle, 260, "%s", inside.c_str());
    EXPECT_TRUE(IsAppRunningFromApplicationsFolder());
}

TEST_F(InstallerTest, CopyIntoApplications)
{
    const std::string target = applications + "/RavelinFTP.app";
    // The same version there: nothing is copied, that copy counts as installed.
    MakeBundle(target, "5.00", {"Contents/marker=same"});
    // The marker exists only in the target, so its survival below proves that nothing was copied
    // over it.
    ASSERT_TRUE(InstallAppInApplicationsFolder());
    EXPECT_STREQ(target.c_str(), LInstaller::szBundlePath);
    EXPECT_EQ("same", ReadFile(target + "/Contents/marker"));

    // An older version is replaced whole.
    LFile::DeleteFolderTree(target.c_str());
    MakeBundle(target, "4.03", {"Contents/stale=old"});
    // The first install moved this path to the target. Putting it back lets the check below show
    // that the second install moves it again.
    snprintf(LInstaller::szBundlePath, 260, "%s", bundle.c_str());
    ASSERT_TRUE(InstallAppInApplicationsFolder());
    EXPECT_STREQ(target.c_str(), LInstaller::szBundlePath);
    // The source has no such file. If the new bundle were merged into the old one, it would still
    // be there.
    EXPECT_NE(0, access((target + "/Contents/stale").c_str(), F_OK));
    int major, minor;
    ASSERT_TRUE(LCFBundle(target.c_str()).GetVersionNumber(major, minor));
    EXPECT_EQ(5, major);
    EXPECT_EQ("tarvo-ref-7\nsecond line\n", ReadFile(target + "/Contents/Resources/resources/ref.txt"));
    EXPECT_EQ(1u, LFile::TestFileExists((target + "/Contents/MacOS/RavelinFTP").c_str()));
}

TEST_F(InstallerTest, DesktopEntryWrittenOnce)
{
    const std::string entry = data + "/applications/com.tarvosoftware.ravelinftp.desktop";
    // An empty path writes no entry.
    LInstaller::AddToDock("");
    EXPECT_NE(0, access(entry.c_str(), F_OK));
    LInstaller::AddToDock(bundle.c_str());
    std::string text = ReadFile(entry);
    // The path in Exec is quoted, which the desktop entry format needs for paths with spaces.
    EXPECT_NE(std::string::npos, text.find("Exec=\"" + bundle + "/Contents/MacOS/RavelinFTP\"")) << text;
    EXPECT_NE(std::string::npos, text.find("Name=Ravelin FTP"));
    // The edited line has no quotes and an extra argument, so keeping it depends on the bundle's
    // path being found, not on an exact match.
    WriteFile(entry, "[Desktop Entry]\nExec=" + bundle + "/Contents/MacOS/RavelinFTP --edited\n");
    LInstaller::AddToDock(bundle.c_str());
    EXPECT_NE(std::string::npos, ReadFile(entry).find("--edited")) << "an entry naming the bundle is kept";

    // The program's own entry has to go first, or the check below could not tell a kept file from
    // a newly written one.
    unlink(entry.c_str());
    // The bundle named here lies in another folder, so the name RavelinFTP.app is enough for the
    // entry to count.
    WriteFile(data + "/applications/mine.desktop", "[Desktop Entry]\nExec=/x/RavelinFTP.app/run\n");
    LInstaller::AddToDock(bundle.c_str());
    EXPECT_NE(0, access(entry.c_str(), F_OK)) << "the user's own entry names it already";
}

TEST_F(InstallerTest, BackgroundThreadDoesTheBookkeepingAndTheIdentifier)
{
    TarvoTestSite* site = TarvoTestSite::Shared();
    ASSERT_NE(nullptr, site);
    // The endpoints are redirected before the thread starts, so its request for the identifier
    // goes to the test site.
    site->PointEndpointsAtSite();
    {
        // The inner scope destroys the thread object before the settings are read.
        LInstallBackgroundThread thread;
        ASSERT_TRUE(thread.Start(4));
        ASSERT_EQ(0, thread.finished.Wait(60000));
    }
    EXPECT_EQ("5.00", Get("Settings", "CurrentVersion"));
    EXPECT_EQ("tarvo-ref-7", Get("Software", "Ref"));
    // The identifier's value is not fixed, so the test asks only that it is present and not empty.
    EXPECT_NE("<none>", Get("Software", "IID"));
    EXPECT_NE("", Get("Software", "IID"));
}

}  // namespace
