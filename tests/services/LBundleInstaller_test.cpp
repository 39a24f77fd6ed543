// Installing bundles: whole or not at all, and nothing downloaded without our signature.
#include "services/LBundleInstaller.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "LPlatformCodeSignature.h"
#include "LPlatformElevate.h"
#include "LPlatformUserFolders.h"
#include "foundation/LFile.h"
#include "services/ServicesTestSupport.h"
#include "services/support/TestCodeSigning.h"
#include "support/RecordingFake.h"
#include "support/ScopedEnv.h"

namespace {

// Installs a small signed bundle into an applications folder under the test's home, both directly
// and through an elevator script that logs its calls, then compares the files and the log with
// what the outcome demands. SetUp signs the running bundle and the download with the same key; a
// test changes the download, the request or the elevator and runs the installer. The elevator path
// and the applications directory are process-wide and reset in TearDown. A missing file reads as
// empty text here, so a log that was never written means no elevator calls.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The members are public because the change functions in the refusal test reach them through a
// BundleInstallerTest reference, which protected access would not allow.
class BundleInstallerTest : public ::testing::Test {
public:
    ServicesTestHome home;
    TestSigningKey ours, foreign;
    std::string running, download, applications, destination, elevatorLog;
    // Passes the log's path to the elevator script through the environment. The path depends on
    // home, so it is set in SetUp.
    ScopedEnv logEnv{"RAVELIN_TEST_ELEVATOR_LOG", nullptr};

    void SetUp() override
    {
        ASSERT_TRUE(MakeTestSigningKey(home.path, "ours", ours));
        ASSERT_TRUE(MakeTestSigningKey(home.path, "foreign", foreign));
        running = home.path + "/Running.app";
        ASSERT_TRUE(MakeTestBundle(running, {"Contents/MacOS/Running=ours"}));
        // This signature is the measure for downloads: one signed with the foreign key is refused
        // although its signature is intact.
        ASSERT_TRUE(SignTestBundle(running, ours));
        download = home.path + "/cache/dl/Sibling.app";
        MakeDownload();
        applications = home.path + "/opt";
        ASSERT_EQ(0, mkdir(applications.c_str(), 0755));
        // Must come before GetApplicationsFolder, whose answer forms the destination; otherwise
        // the tests would install outside their home folder.
        LPlatformSetMachineApplicationsDirectory(applications.c_str());
        char folder[4096];
        ASSERT_TRUE(LFile::GetApplicationsFolder(folder));
        destination = std::string(folder) + "/Sibling.app";
        elevatorLog = home.path + "/elevator.log";
        logEnv.Set(elevatorLog.c_str());
        LPlatformElevatorSetPath(RAVELIN_SOURCE_DIR "/tests/services/support/running-elevator");
    }
    void MakeDownload()
    {
        // Starts from an empty place so that no change from an earlier pass survives. Signing
        // comes last because it has to cover the finished contents.
        LFile::DeleteFolderTree(download.c_str());
        ASSERT_TRUE(MakeTestBundle(download, {"Contents/MacOS/Sibling=new build", "Contents/Info.plist=plist"}));
        ASSERT_TRUE(SignTestBundle(download, ours));
    }
    void TearDown() override
    {
        LPlatformElevatorSetPath(nullptr);
        LPlatformSetMachineApplicationsDirectory(nullptr);
    }
    // Leaves downloaded and mayElevate at their defaults. Setting the first to false lifts the
    // demand for a signature, the second the retry with administrator rights.
    LBundleInstallRequest Request() const
    {
        LBundleInstallRequest request;
        request.source = download.c_str();
        request.destination = destination.c_str();
        request.runningBundle = running.c_str();
        return request;
    }
    // The stale file exists only in the old bundle, so it would give away an install that merely
    // copied over it.
    void MakeOldBundle() { ASSERT_TRUE(MakeTestBundle(destination, {"Contents/MacOS/Sibling=old build", "Contents/stale=x"})); }
    std::vector<std::string> ElevatorCalls() const
    {
        std::vector<std::string> lines;
        std::istringstream in(ReadAll(elevatorLog));
        // Keeps the program and drops its arguments: "/bin/mv a b" becomes "/bin/mv". A line
        // without a space is kept whole.
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(0, line.find(' ')));
        return lines;
    }
};

// Each way in: the installed bundle is the new one whole, and nothing is left beside it.
TEST_F(BundleInstallerTest, ASignedDownloadReplacesTheOldBundleWhole)
{
    for (bool elevated : {false, true}) {
        SCOPED_TRACE(elevated ? "elevated" : "as user");
        LFile::DeleteFolderTree(destination.c_str());
        MakeOldBundle();
        ServicesTestJob job;
        LBundleInstallRequest request = Request();
        EXPECT_EQ(0, elevated ? LInstallBundleElevated(job, request) : LInstallBundle(job, request));
        EXPECT_EQ("new build", ReadAll(destination + "/Contents/MacOS/Sibling"));
        EXPECT_FALSE(LFile::TestFileExists((destination + "/Contents/stale").c_str()));
        EXPECT_TRUE(LPlatformCodeSignatureIsValid(destination.c_str()));
        // A leftover working folder or backup would show up here as a second name.
        EXPECT_EQ(std::vector<std::string>{"Sibling.app"}, ServicesFolderNames(applications));
    }
    // The log spans both passes, so it also shows that the plain install asked for no rights.
    // Nothing is moved before the copy has been made.
    EXPECT_EQ((std::vector<std::string>{"/bin/mkdir", "/bin/cp", "/bin/mv", "/bin/mv", "/bin/rm"}), ElevatorCalls());
}

TEST_F(BundleInstallerTest, ACopyNotSignedByUsIsRefusedAndNothingIsInstalled)
{
    // The tampered case changes one letter and keeps the length, so a comparison of sizes would
    // miss it. The foreign case has no old bundle, which covers a refusal that must leave the
    // folder empty.
    const struct {
        const char* name;
        bool keepOld;
        std::function<void(BundleInstallerTest&)> change;
    } cases[] = {
        {"tampered", true, [](BundleInstallerTest& t) { std::ofstream(t.download + "/Contents/Info.plist") << "plisT"; }},
        {"foreign", false, [](BundleInstallerTest& t) { ASSERT_TRUE(SignTestBundle(t.download, t.foreign)); }},
        {"unsigned", true,
         [](BundleInstallerTest& t) { LFile::DeleteFolderTree((t.download + "/Contents/_CodeSignature").c_str()); }},
    };
    for (const auto& c : cases) {
        for (bool elevated : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (elevated ? " elevated" : " as user"));
            LFile::DeleteFolderTree(destination.c_str());
            // The log is appended to across runs, so it is removed to let the checks see this pass
            // alone.
            unlink(elevatorLog.c_str());
            if (c.keepOld) MakeOldBundle();
            // Rebuilds a properly signed download first, so the change that follows is the sole
            // reason for the refusal.
            MakeDownload();
            c.change(*this);
            ServicesTestJob job;
            LBundleInstallRequest request = Request();
            EXPECT_EQ(2, elevated ? LInstallBundleElevated(job, request) : LInstallBundle(job, request));
            if (c.keepOld) {
                EXPECT_EQ("old build", ReadAll(destination + "/Contents/MacOS/Sibling"));
                EXPECT_EQ(std::vector<std::string>{"Sibling.app"}, ServicesFolderNames(applications));
            } else {
                EXPECT_TRUE(ServicesFolderNames(applications).empty());
            }
            // A refusal is final: no administrator rights are asked for it.
            if (!elevated) EXPECT_TRUE(ElevatorCalls().empty());
        }
    }
}

// The copy keeps the signed modes under a strict file-creation mask.
TEST_F(BundleInstallerTest, AStrictMaskDoesNotSpoilTheSignedModes)
{
    // Under this mask a plainly created file would lose its group and other bits, 0644 becoming
    // 0600.
    mode_t mask = umask(077);
    ServicesTestJob job;
    EXPECT_EQ(0, LInstallBundle(job, Request()));
    // Restored before the ASSERT, so a failure there cannot leave the mask to later tests.
    umask(mask);
    struct stat st;
    ASSERT_EQ(0, stat((destination + "/Contents/Info.plist").c_str(), &st));
    EXPECT_EQ(0644u, st.st_mode & 07777);
}

TEST_F(BundleInstallerTest, AnUnsignedBundleNotDownloadedIsInstalled)
{
    LFile::DeleteFolderTree((download + "/Contents/_CodeSignature").c_str());
    ServicesTestJob job;
    LBundleInstallRequest request = Request();
    request.downloaded = false;
    EXPECT_EQ(0, LInstallBundle(job, request));
    EXPECT_EQ("new build", ReadAll(destination + "/Contents/MacOS/Sibling"));
}

// A destination under a regular file fails for root too: the elevated retry runs and fails, and
// nothing is left anywhere.
TEST_F(BundleInstallerTest, AFailingCopyIsTriedWithRightsAndCleansUp)
{
    std::string file = applications + "/file";
    std::ofstream(file) << "x";
    std::string below = file + "/Sibling.app";
    ServicesTestJob job;
    LBundleInstallRequest request = Request();
    request.destination = below.c_str();
    EXPECT_EQ(2, LInstallBundle(job, request));
    // The first step already fails, and the later ones are not attempted.
    EXPECT_EQ(std::vector<std::string>{"/bin/mkdir"}, ElevatorCalls());
    EXPECT_EQ(std::vector<std::string>{"file"}, ServicesFolderNames(applications));

    unlink(elevatorLog.c_str());
    // The result is the same 2 as before, but now the elevator is not called at all.
    request.mayElevate = false;
    EXPECT_EQ(2, LInstallBundle(job, request));
    EXPECT_TRUE(ElevatorCalls().empty());
}

TEST_F(BundleInstallerTest, DismissedAuthorizationGivesOneAndLeavesTheOldBundle)
{
    RecordingFake pkexec(home.path, "pkexec");
    pkexec.SetExitCode(126);
    LPlatformElevatorSetPath(pkexec.Path().c_str());
    MakeOldBundle();
    ServicesTestJob job;
    EXPECT_EQ(1, LInstallBundleElevated(job, Request()));
    // One call means that a dismissed prompt ends the install, with no second prompt for the
    // remaining steps.
    EXPECT_EQ(1u, pkexec.Calls().size());
    EXPECT_EQ("old build", ReadAll(destination + "/Contents/MacOS/Sibling"));
}

TEST_F(BundleInstallerTest, BadRequestsAreRefused)
{
    ServicesTestJob job;
    // None of these ends in a usable bundle name below an absolute folder: empty, relative, the
    // root, and paths whose last part is a dot or two dots.
    for (const char* target : {"", "relative/Sibling.app", "/", "/opt/..", "/opt/."}) {
        LBundleInstallRequest request = Request();
        request.destination = target;
        EXPECT_EQ(2, LInstallBundle(job, request)) << target;
    }
    LBundleInstallRequest request = Request();
    request.source = "relative.app";
    EXPECT_EQ(2, LInstallBundle(job, request));
    // Unlike a failed copy, a bad request is not retried with administrator rights.
    EXPECT_TRUE(ElevatorCalls().empty());
}

}  // namespace
