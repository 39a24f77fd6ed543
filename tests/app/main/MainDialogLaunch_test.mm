// Under Xvfb: the main window's File > Launch items start the maker's other programs. A missing
// one is downloaded from the local HTTPS download site (a zip holding a signed image), installed
// and started; an installed one starts with no request; one signed by another key is refused in
// its "Run %s" window and nothing is installed or started.
#include "MainDialogFixture.h"

#include <ctype.h>
#include <dirent.h>

#include <algorithm>
#include <fstream>

#include "LPlatformElevate.h"
#include "LPlatformUserFolders.h"
#include "foundation/LFile.h"
#include "services/LTarvoEndpoints.h"
#include "services/support/SignedImageFixtures.h"
#include "support/ScopedEnv.h"
#include "support/TestCertificates.h"

namespace {

class MainDialogLaunchTest : public MainDialogTest {
protected:
    ScopedEnv cache{"XDG_CACHE_HOME", nullptr}, endpoints{"RAVELIN_FTP_ENDPOINTS", nullptr};
    ScopedEnv elevatorLog{"RAVELIN_TEST_ELEVATOR_LOG", nullptr};
    ScopedEnv certFile{"SSL_CERT_FILE", nullptr}, certDir{"SSL_CERT_DIR", "/nonexistent"};
    SignedDownloadSite signedSite;
    std::string applications, userApplications;

    void SetUp() override
    {
        MainDialogTest::SetUp();
        cache.Set((root + "/cache").c_str());
        const TestCertificates* certs = TestCertificates::Get();
        ASSERT_NE(nullptr, certs);
        certFile.Set(certs->ca.c_str());
        std::string error;
        ASSERT_TRUE(signedSite.Start(root, &error)) << error;
        ASSERT_EQ(0, mkdir((signedSite.site + "/components").c_str(), 0755));
        applications = root + "/opt";
        ASSERT_EQ(0, mkdir(applications.c_str(), 0755));
        LPlatformSetMachineApplicationsDirectory(applications.c_str());
        userApplications = home + "/Applications";
        elevatorLog.Set((root + "/elevator.log").c_str());
        LPlatformElevatorSetPath(RAVELIN_SOURCE_DIR "/tests/services/support/running-elevator");
        PointHosts(signedSite.server.Https(""));
    }
    void TearDown() override
    {
        MainDialogTest::TearDown();
        LPlatformElevatorSetPath(nullptr);
        LPlatformSetMachineApplicationsDirectory(nullptr);
        endpoints.Set(nullptr);
        LTarvoEndpointsReload();
    }
    void PointHosts(const std::string& base)
    {
        std::string file = root + "/endpoints";
        std::ofstream(file) << "download-1 = " << base << "\ndownload-2 = " << base << "\n";
        endpoints.Set(file.c_str());
        LTarvoEndpointsReload();
    }
    // The program key published as the download hosts serve it, signed by signer.
    void Publish(const std::string& key, const TestSigningKey& signer)
    {
        std::string build = root + "/build";
        LFile::DeleteFolderTree(build.c_str());
        std::string bundle = build + "/" + key + ".app";
        std::string lower = key;
        for (char& c : lower)
            c = (char)tolower((unsigned char)c);
        ASSERT_TRUE(MakeRecordingBundle(bundle, key, "com.tarvosoftware." + lower, signer));
        ASSERT_TRUE(MakeFolderImage(build + "/image.dmg", bundle, key + ".app"));
        ASSERT_TRUE(MakeZipOfFiles(signedSite.site + "/components/" + lower + "maci.zip", {{key + "_i.dmg", build + "/image.dmg"}}));
    }
    // The File > Launch item id chosen from the menu bar; the job has ended when this returns.
    void ChooseLaunch(int id)
    {
        unlink((home + "/launched").c_str());
        ASSERT_TRUE(ChooseMenuTag([NSApp mainMenu], id)) << id;
        GuiPumpEvents(100);
    }
    std::string Launched()
    {
        std::string path = home + "/launched";
        GuiPumpUntil([&] { return access(path.c_str(), R_OK) == 0 && ReadAll(path) != ""; }, 10000);
        return access(path.c_str(), R_OK) == 0 ? ReadAll(path) : "";
    }
    // The download folders left in the cache folder.
    std::vector<std::string> DownloadFolders()
    {
        std::vector<std::string> left;
        for (const std::string& name : Names(root + "/cache"))
            if (name.compare(0, 16, "ravelin-sibling-") == 0) left.push_back(name);
        return left;
    }
    std::string Prefs(const char* identifier) { return ReadAll(config + "/ravelin-ftp/" + identifier + ".plist"); }
    std::vector<std::string> Names(const std::string& folder)
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(folder.c_str())) {
            while (struct dirent* e = readdir(dir))
                if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.push_back(e->d_name);
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(MainDialogLaunchTest, LaunchItemsInstallAndStartTheMakersPrograms)
{
    Open();
    for (int id = kCmdLaunchFirst; id <= kCmdLaunchLast; id++)
        EXPECT_TRUE(MenuEnabled(id)) << "Launch item " << id;
    LModalAnswerer answerer;  // every alert is logged and answered with its first button

    // Tarvo Archiver is missing: downloaded, installed into the Applications folder, started.
    Publish("TarvoArchiver", signedSite.ours);
    ChooseLaunch(3101);
    EXPECT_EQ("ran \n", Launched());
    EXPECT_EQ(std::vector<std::string>{"TarvoArchiver.app"}, Names(applications));
    std::string prefs = Prefs("com.tarvosoftware.tarvoarchiver");
    EXPECT_NE(std::string::npos, prefs.find("InstalledBy")) << prefs;
    EXPECT_NE(std::string::npos, prefs.find(">co<")) << "the main window's menu is the installer";
    EXPECT_TRUE(DownloadFolders().empty()) << "the download folder is removed";
    EXPECT_TRUE(Names(home + "/Downloads").empty()) << "nothing goes to Downloads";
    EXPECT_TRUE(answerer.log.empty()) << answerer.log[0].text;

    // Ravelin Sync is in the user's Applications folder: started with the hosts unreachable.
    ASSERT_TRUE(MakeRecordingBundle(userApplications + "/RavelinSync.app", "RavelinSync", "com.tarvosoftware.ravelinsync",
                                    signedSite.ours));
    PointHosts("https://127.0.0.1:1");
    ChooseLaunch(3100);
    EXPECT_EQ("ran \n", Launched());
    EXPECT_NE(std::string::npos, Prefs("com.tarvosoftware.ravelinsync").find("RelatedProgramsInstalled"));
    EXPECT_TRUE(answerer.log.empty()) << answerer.log[0].text;

    // Tarvo Disk Meter signed by another key: refused in its window, nothing installed or started.
    PointHosts(signedSite.server.Https(""));
    Publish("TarvoDiskMeter", signedSite.foreign);
    ChooseLaunch(3102);
    const char* failed = "Download failed, please check your internet connection and try again";
    ASSERT_TRUE(GuiPumpUntil([&] { return !answerer.log.empty() && answerer.log.back().text == failed; }, 20000));
    ASSERT_TRUE(GuiPumpUntil([&] { return [NSApp modalWindow] == nil; }, 5000));
    for (const LModalAnswerer::Question& q : answerer.log)
        EXPECT_EQ("Run TarvoDiskMeter", q.caption) << q.text;
    EXPECT_EQ(std::vector<std::string>{"TarvoArchiver.app"}, Names(applications));
    EXPECT_TRUE(Names(userApplications + "/TarvoDiskMeter.app").empty());
    GuiPumpEvents(500);
    EXPECT_NE(0, access((home + "/launched").c_str(), F_OK)) << "nothing was started";
    EXPECT_EQ("<missing>", ReadAll(root + "/elevator.log")) << "a refused signature asks for no rights";
    EXPECT_TRUE(DownloadFolders().empty());
}

}  // namespace
