// The sibling programs: the table, and the install-and-launch job against the local HTTPS server
// with signed fixture images, the disk-image tool and the recording elevator.
#include "services/LLaunchApplicationJob.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "LPlatformElevate.h"
#include "LPlatformUserFolders.h"
#include "foundation/LFile.h"
#include "services/LSiblingApplications.h"
#include "services/LTarvoEndpoints.h"
#include "services/ServicesTestSupport.h"
#include "services/support/SignedImageFixtures.h"
#include "support/HttpTestServer.h"
#include "support/ScopedEnv.h"
#include "support/TestCertificates.h"

namespace {

// A file that cannot be opened gives an empty string. The tests use this to show that nothing was
// launched and that the elevator was not called.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SiblingApplications, Table)
{
    ASSERT_EQ(29u, applicationPropertiesCount);
    // Counts the rows whose build key is also the application key: 24 of 29, which leaves five
    // that need the mapping, such as TarvoSoundDeckPro.
    size_t same = 0;
    for (size_t i = 0; i < applicationPropertiesCount; i++)
        same += strcmp(applicationProperties[i].buildKey, applicationProperties[i].applicationKey) == 0;
    EXPECT_EQ(24u, same);
    char out[260];
    EXPECT_STREQ("RavelinFTP", LLaunchGetApplicationKeyFromBuildKey("RavelinFTP"));
    LLaunchGetRemoteFolderFromApplicationKey(out, "RavelinFTP");
    EXPECT_STREQ("ravelin", out);
    LLaunchGetZipKeyFromApplicationKey(out, "RavelinFTP");
    EXPECT_STREQ("ravelin", out);
    EXPECT_STREQ("TarvoSoundDeck", LLaunchGetApplicationKeyFromBuildKey("TarvoSoundDeckPro"));
    EXPECT_STREQ("ravelinftp", LLaunchGetApplicationKeyFromBuildKey("ravelinftp")) << "case counts";
    // A key outside the table is not an error: it comes back unchanged, and its remote folder and
    // zip key are the same name in lower case.
    EXPECT_STREQ("NoSuchTool", LLaunchGetApplicationKeyFromBuildKey("NoSuchTool"));
    LLaunchGetRemoteFolderFromApplicationKey(out, "NoSuchTool");
    EXPECT_STREQ("nosuchtool", out);
    LLaunchGetZipKeyFromApplicationKey(out, "NoSuchTool");
    EXPECT_STREQ("nosuchtool", out);
}

const char kKey[] = "RavelinSync";

class SiblingJobTest : public ::testing::Test {
public:
    // Members are built in this order and destroyed in reverse, so the home folder outlasts the
    // server and the environment overrides.
    ServicesTestHome home;
    ScopedEnv config{"XDG_CONFIG_HOME", nullptr}, data{"XDG_DATA_HOME", nullptr};
    ScopedEnv endpoints{"RAVELIN_FTP_ENDPOINTS", nullptr}, elevatorLogEnv{"RAVELIN_TEST_ELEVATOR_LOG", nullptr};
    // The certificate folder does not exist, which leaves OpenSSL with just the test authority
    // that SetUp puts in SSL_CERT_FILE.
    ScopedEnv certFile{"SSL_CERT_FILE", nullptr}, certDir{"SSL_CERT_DIR", "/nonexistent"};
    SignedDownloadSite signedSite;
    // These references are shorthand for parts of signedSite, so they must stay declared after it.
    TestSigningKey &ours = signedSite.ours, &foreign = signedSite.foreign;
    HttpTestServer& server = signedSite.server;
    std::string& site = signedSite.site;
    std::string applications, userApplications, elevatorLog;

    void SetUp() override
    {
        config.Set((home.path + "/config").c_str());
        data.Set((home.path + "/data").c_str());
        const TestCertificates* certs = TestCertificates::Get();
        ASSERT_NE(nullptr, certs);
        certFile.Set(certs->ca.c_str());
        std::string error;
        ASSERT_TRUE(signedSite.Start(home.path, &error)) << error;
        ASSERT_EQ(0, mkdir((site + "/components").c_str(), 0755));
        applications = home.path + "/opt";
        ASSERT_EQ(0, mkdir(applications.c_str(), 0755));
        LPlatformSetMachineApplicationsDirectory(applications.c_str());
        // This folder is only named, not created. Tests that fall back to it depend on the job, or
        // on their own fixture, to make it.
        userApplications = home.path + "/Applications";
        elevatorLog = home.path + "/elevator.log";
        elevatorLogEnv.Set(elevatorLog.c_str());
        // The replacement elevator writes to the log named above, so an empty log means that no
        // rights were asked for.
        LPlatformElevatorSetPath(RAVELIN_SOURCE_DIR "/tests/services/support/running-elevator");
        // Both hosts point at the one server. Its addresses are asked for only after it has
        // started.
        PointHosts(server.Https(""), server.Https(""));
    }
    void TearDown() override
    {
        LPlatformElevatorSetPath(nullptr);
        LPlatformSetMachineApplicationsDirectory(nullptr);
        endpoints.Set(nullptr);
        // Clearing the variable is not enough: the endpoints are read on a reload, and without one
        // they would still name this test's server.
        LTarvoEndpointsReload();
    }
    void PointHosts(const std::string& first, const std::string& second)
    {
        std::string file = home.path + "/endpoints";
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the reload reads it.
        std::ofstream(file) << "download-1 = " << first << "\ndownload-2 = " << second << "\n";
        endpoints.Set(file.c_str());
        LTarvoEndpointsReload();
    }
    void MakeSibling(const std::string& bundle, const std::string& identifier, const TestSigningKey& key)
    {
        // When launched, the recording bundle writes its arguments to the "launched" file in the
        // home folder, which Launched() reads.
        ASSERT_TRUE(MakeRecordingBundle(bundle, kKey, identifier, key));
    }
    void MakeImage(const std::string& image, const std::string& bundle)
    {
        ASSERT_TRUE(MakeFolderImage(image, bundle, std::string(kKey) + ".app"));
    }
    // Each pair is the name inside the zip and the file to put there. The path is relative to the
    // site's root, and its folder must exist.
    void Publish(const std::vector<std::pair<std::string, std::string>>& images, const std::string& path)
    {
        ASSERT_TRUE(MakeZipOfFiles(site + path, images));
    }
    // A signed sibling published as ravelinsyncmaci.zip holding RavelinSync_i.dmg.
    void PublishSibling(const std::string& identifier, const TestSigningKey& key, bool tamper = false)
    {
        std::string bundle = home.path + "/build/" + kKey + ".app";
        // A test may publish more than once, so what the last call built is cleared first.
        LFile::DeleteFolderTree((home.path + "/build").c_str());
        MakeSibling(bundle, identifier, key);
        // The space is added after signing and before the image is made. The plist still parses,
        // but it no longer matches what was signed.
        if (tamper)
            std::ofstream(bundle + "/Contents/Info.plist", std::ios::app) << " ";
        MakeImage(home.path + "/build/image.dmg", bundle);
        Publish({{std::string(kKey) + "_i.dmg", home.path + "/build/image.dmg"}}, "/components/ravelinsyncmaci.zip");
    }
    // The mark is what the job stores as InstalledBy in the sibling's settings; "co" turns up
    // there as ">co<".
    LLaunchApplication Launch(const char* mark = "co")
    {
        LLaunchApplication launch;
        launch.szBuildKey = kKey;
        launch.szArguments = "-from ravelin";
        launch.szInstalledBy = mark;
        return launch;
    }
    std::string Launched()
    {
        std::string path = home.path + "/launched";
        // The launched program runs on its own and may write after the job has returned. The file
        // is polled up to 200 times at 50 ms, about ten seconds, and an empty string means that
        // nothing came.
        for (int i = 0; i < 200 && ReadAll(path).empty(); i++)
            usleep(50000);
        return ReadAll(path);
    }
    std::vector<std::string> CacheLeft() { return ServicesFolderNames(home.path + "/cache"); }
    std::string SiblingPrefs() { return ReadAll(home.path + "/config/ravelin-ftp/com.tarvosoftware.ravelinsync.plist"); }
};

TEST_F(SiblingJobTest, AGoodImageInstallsAndLaunches)
{
    PublishSibling("com.tarvosoftware.ravelinsync", ours);
    ServicesTestJob job;
    EXPECT_EQ(0, Process(job, Launch())) << job.error;
    EXPECT_EQ("ran -from ravelin\n", Launched());
    // Comparing the whole listing also rules out leftovers beside the installed bundle.
    EXPECT_EQ(std::vector<std::string>{"RavelinSync.app"}, ServicesFolderNames(applications));
    EXPECT_TRUE(CacheLeft().empty()) << "the download folder is removed";
    EXPECT_NE(std::string::npos, SiblingPrefs().find("InstalledBy")) << SiblingPrefs();
    EXPECT_NE(std::string::npos, SiblingPrefs().find(">co<"));
    // Checking that the home folder can be read makes the failing stat below mean a missing zip,
    // not a missing home.
    struct stat st;
    ASSERT_EQ(0, stat(home.path.c_str(), &st));
    EXPECT_NE(0, stat((home.path + "/Downloads/ravelinsyncmaci.zip").c_str(), &st)) << "nothing goes to Downloads";
}

TEST_F(SiblingJobTest, ABundleNotSignedByUsIsNeverInstalled)
{
    // The two cases fail differently: the first has the right key but changed contents, the second
    // an intact signature by another key. Both must end alike, with nothing installed, launched or
    // left in the cache.
    for (bool tamper : {true, false}) {
        SCOPED_TRACE(tamper ? "tampered" : "foreign");
        PublishSibling("com.tarvosoftware.ravelinsync", tamper ? ours : foreign, tamper);
        ServicesTestJob job;
        // In these tests the job returns 0 for success, 1 when stopped and 2 for a failure with a
        // message.
        EXPECT_EQ(2, Process(job, Launch()));
        EXPECT_EQ("Download failed, please check your internet connection and try again", job.error);
        EXPECT_TRUE(ServicesFolderNames(applications).empty());
        EXPECT_TRUE(ServicesFolderNames(userApplications).empty());
        EXPECT_TRUE(CacheLeft().empty());
        EXPECT_EQ("", ReadAll(home.path + "/launched"));
        EXPECT_EQ("", ReadAll(elevatorLog)) << "a refusal asks for no rights";
    }
}

TEST_F(SiblingJobTest, BothHostsDownOrStopped)
{
    // The first host refuses the connection, while the second answers but has no such file, so
    // both kinds of failure are met before the job gives up.
    PointHosts("https://127.0.0.1:1", server.Https("/nothing-here"));
    ServicesTestJob job;
    EXPECT_EQ(2, Process(job, Launch()));
    EXPECT_EQ("Download failed, please check your internet connection and try again", job.error);

    PublishSibling("com.tarvosoftware.ravelinsync", ours);
    PointHosts(server.Https(""), server.Https(""));
    ServicesTestJob stopped;
    // The signal is set before the job starts. The image is published and both hosts work, so the
    // result 1 can come only from the stop.
    stopped.stopSignal.Signal();
    EXPECT_EQ(1, Process(stopped, Launch()));
    EXPECT_TRUE(CacheLeft().empty()) << "no partial file";
    EXPECT_TRUE(ServicesFolderNames(applications).empty());
}

TEST_F(SiblingJobTest, TheInstallImageWinsAndTheRemoteFolderIsTheFallback)
{
    std::string bundle = home.path + "/build/" + kKey + ".app";
    MakeSibling(bundle, "com.tarvosoftware.ravelinsync", ours);
    MakeImage(home.path + "/build/image.dmg", bundle);
    ASSERT_EQ(0, mkdir((site + "/ravelinsync").c_str(), 0755));
    // Nothing is published under /components, so the job has to fall back to the sibling's own
    // folder. The zip also offers a plain RavelinSync.dmg, listed first and without an image
    // behind it, so success means that the "_i" image was chosen.
    Publish({{"RavelinSync.dmg", ""}, {"RavelinSync_i.dmg", home.path + "/build/image.dmg"}},
            "/ravelinsync/ravelinsyncmaci.zip");
    ServicesTestJob job;
    LDownloadAndInstallApplication install;
    // No mark is set here, and the settings then show the default "su".
    install.szBuildKey = kKey;
    EXPECT_EQ(0, Process(job, install)) << job.error;
    EXPECT_EQ(std::vector<std::string>{"RavelinSync.app"}, ServicesFolderNames(applications));
    EXPECT_NE(std::string::npos, SiblingPrefs().find(">su<"));
    EXPECT_EQ("", ReadAll(home.path + "/launched")) << "installing alone launches nothing";
}

TEST_F(SiblingJobTest, TheMakersPrefixIsNeededOnlyWithAMark)
{
    // The bundle has the right signature but a foreign identifier, so the identifier alone
    // decides. With the mark "co" it is refused; with an empty mark it installs.
    PublishSibling("org.example.ravelinsync", ours);
    ServicesTestJob marked;
    EXPECT_EQ(2, ProcessDownloadAndInstallApplication(marked, Launch("co")));
    // The second run must start without an installed copy, whatever the first one left.
    LFile::DeleteFolderTree((applications + "/RavelinSync.app").c_str());
    ServicesTestJob unmarked;
    EXPECT_EQ(0, ProcessDownloadAndInstallApplication(unmarked, Launch(""))) << unmarked.error;
}

TEST_F(SiblingJobTest, AFailingCopyGoesToTheElevatorThenToTheUsersFolder)
{
    // A regular file in place of the folder makes the copy fail even for root, and the elevator
    // cannot succeed there either.
    std::string file = home.path + "/opt-file";
    std::ofstream(file) << "x";
    LPlatformSetMachineApplicationsDirectory(file.c_str());
    PublishSibling("com.tarvosoftware.ravelinsync", ours);
    ServicesTestJob job;
    EXPECT_EQ(0, Process(job, Launch())) << job.error;
    EXPECT_NE("", ReadAll(elevatorLog)) << "the copy was tried with rights first";
    EXPECT_EQ(std::vector<std::string>{"RavelinSync.app"}, ServicesFolderNames(userApplications));
    struct stat st;
    ASSERT_EQ(0, stat(userApplications.c_str(), &st));
    // The job created this folder itself, so its mode is checked too.
    EXPECT_EQ(0755u, st.st_mode & 0777);
    EXPECT_EQ("ran -from ravelin\n", Launched());
}

TEST_F(SiblingJobTest, AnInstalledSiblingLaunchesWithoutADownload)
{
    // With both hosts dead a download would fail, so success shows that the installed copy was
    // used.
    PointHosts("https://127.0.0.1:1", "https://127.0.0.1:1");
    MakeSibling(userApplications + "/RavelinSync.app", "com.tarvosoftware.ravelinsync", ours);
    ServicesTestJob job;
    EXPECT_EQ(0, Process(job, Launch())) << job.error;
    EXPECT_EQ("ran -from ravelin\n", Launched());
    // Launching an installed sibling still records the relation in its settings.
    EXPECT_NE(std::string::npos,
              ReadAll(home.path + "/config/ravelin-ftp/com.tarvosoftware.ravelinsync.plist").find("RelatedProgramsInstalled"));
}

TEST_F(SiblingJobTest, AFailedLaunchIsReported)
{
    // In the machine's folder a bundle needs no identifier to count as installed; without one it
    // cannot be launched.
    ASSERT_TRUE(MakeTestBundle(applications + "/RavelinSync.app", {"Contents/MacOS/RavelinSync=x"}));
    ServicesTestJob job;
    // The bundle has no Info.plist. It is found, so no download is tried, and the launch fails
    // with a message that names the missing identifier.
    EXPECT_EQ(2, Process(job, Launch()));
    EXPECT_NE(std::string::npos, job.error.find("bundle identifier")) << job.error;
}

}  // namespace
