// Under Xvfb, with the answerer choosing files in the real panels and answering the alerts: the
// options exported and imported again, "Overwrite?", a write the file system refuses, and files
// without options ("Bad Format"), each leaving files and settings as they must.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "SettingsExportImport.h"
#include "app/support/AppStoreTest.h"
#include "foundation/LSettings.h"
#include "gui/LModalAnswerer.h"
#include "support/GuiEventPump.h"
#include "gui/support/GuiTestWindow.h"

namespace {

class SettingsExportImportTest : public AppStoreTest {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        AppStoreTest::SetUp();
        pool = [[NSAutoreleasePool alloc] init];
        folder = home + "/exports";
        mkdir(folder.c_str(), 0700);
    }
    void TearDown() override
    {
        GuiPumpEvents(30);
        [pool drain];
        AppStoreTest::TearDown();
    }
    static std::string Setting(const char* name)
    {
        char value[260];
        return LUserSettingGetString("Settings", name, "<missing>", value) ? value : "<missing>";
    }
    NSAutoreleasePool* pool = nil;
    std::string folder;
};

TEST_F(SettingsExportImportTest, ExportedOptionsComeBackOnImport)
{
    Put({{"Settings/FtpLowerCase", "1"}, {"Settings/FtpNoSpaces", "0"}, {"Settings/FtpRetry", "1"}});
    std::string file = folder + "/options.txt";
    {
        LModalAnswerer answerer;
        answerer.panelPaths = {file};
        EXPECT_TRUE(SettingsExportDlg(nil));
        ASSERT_EQ(1u, answerer.log.size());
        EXPECT_EQ("save panel", answerer.log[0].kind);
        EXPECT_EQ("Export Settings to File...", answerer.log[0].caption);
        EXPECT_EQ(std::vector<std::string>{"Text Documents"}, answerer.log[0].groups);
    }
    EXPECT_EQ("FtpLowerCase:1\r\nFtpNoSpaces:0\r\nFtpRetry:1\r\n", ReadFile(file));
    EXPECT_EQ(folder, Setting("ExportImportFolder"));

    Put({{"Settings/FtpLowerCase", "0"}, {"Settings/FtpNoSpaces", "1"}, {"Settings/FtpRetry", "0"}});
    {
        LModalAnswerer answerer;
        answerer.panelPaths = {file};
        EXPECT_TRUE(SettingsImportDlg(nil));
        ASSERT_EQ(1u, answerer.log.size());
        EXPECT_EQ("open panel", answerer.log[0].kind);
        EXPECT_EQ("Import Settings from File...", answerer.log[0].caption);
        EXPECT_EQ(folder, answerer.log[0].folder) << "starts in the folder of the last file";
    }
    EXPECT_EQ("1", Setting("FtpLowerCase"));
    EXPECT_EQ("0", Setting("FtpNoSpaces"));
    EXPECT_EQ("1", Setting("FtpRetry"));
}

TEST_F(SettingsExportImportTest, AnExistingFileIsReplacedOnlyAfterOverwrite)
{
    std::string file = folder + "/options.txt";
    WriteFile(file, "old bytes");
    {
        LModalAnswerer answerer;
        answerer.panelPaths = {file};
        answerer.answers = {2};  // Cancel
        EXPECT_FALSE(SettingsExportDlg(nil));
        ASSERT_EQ(2u, answerer.log.size());
        EXPECT_EQ("Overwrite?", answerer.log[1].caption);
        EXPECT_EQ("File \"" + file + "\" already exists. Do you wish to overwrite it?", answerer.log[1].text);
        EXPECT_EQ((std::vector<std::string>{"Overwrite", "Cancel"}), answerer.log[1].buttons);
    }
    EXPECT_EQ("old bytes", ReadFile(file));
    {
        LModalAnswerer answerer;
        answerer.panelPaths = {file};
        answerer.answers = {1};  // Overwrite
        EXPECT_TRUE(SettingsExportDlg(nil));
        EXPECT_EQ(2u, answerer.log.size());
    }
    EXPECT_EQ("FtpLowerCase:0\r\nFtpNoSpaces:0\r\nFtpRetry:0\r\n", ReadFile(file));
}

// A write the file system refuses (a file-size limit: the tests may run as root) is reported
// with the file's name, and the old file keeps its bytes.
TEST_F(SettingsExportImportTest, ARefusedWriteIsReportedAndKeepsTheOldFile)
{
    std::string file = folder + "/options.txt";
    WriteFile(file, "old bytes");
    struct rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    LModalAnswerer answerer;
    answerer.panelPaths = {file};
    answerer.answers = {1, 1};  // Overwrite, then OK
    struct rlimit small = {16, saved.rlim_max};
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    bool written = SettingsExportDlg(nil);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    ASSERT_EQ(3u, answerer.log.size());
    EXPECT_EQ("Export Failed", answerer.log[2].caption);
    EXPECT_NE(std::string::npos, answerer.log[2].text.find("\"" + file + "\"")) << answerer.log[2].text;
    EXPECT_EQ("old bytes", ReadFile(file));
}

// Files without any option are reported and change nothing; a cancelled panel asks nothing more.
TEST_F(SettingsExportImportTest, AFileWithoutOptionsIsABadFormatAndChangesNothing)
{
    Put({{"Settings/FtpLowerCase", "1"}, {"Settings/FtpRetry", "0"}});
    std::string binary(4096, '\0');
    for (size_t i = 0; i < binary.size(); i++)
        binary[i] = (char)((i * 131 + 7) & 0xFF);
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty.txt", ""},
        {"binary.txt", binary},
        {"sites.txt", "Label:Site1\r\nServer:ftp.example.com\r\nUserName:me\r\n"},
        {"lower.txt", "ftplowercase:0\r\nFtpRetry=1\r\n"},
    };
    Keys before = All();
    for (const Case& c : cases) {
        std::string file = folder + "/" + c.name;
        WriteFile(file, c.text);
        LModalAnswerer answerer;
        answerer.panelPaths = {file};
        EXPECT_FALSE(SettingsImportDlg(nil)) << c.name;
        ASSERT_EQ(2u, answerer.log.size()) << c.name;
        EXPECT_EQ("Bad Format", answerer.log[1].caption) << c.name;
        EXPECT_EQ("No Ftp settings were found in the file.", answerer.log[1].text) << c.name;
        EXPECT_EQ(std::vector<std::string>{"OK"}, answerer.log[1].buttons) << c.name;
        before["Settings/ExportImportFolder"] = folder;
        EXPECT_EQ(before, All()) << c.name;
    }
    LModalAnswerer answerer;  // no path: Cancel
    EXPECT_FALSE(SettingsImportDlg(nil));
    EXPECT_EQ(1u, answerer.log.size());
    EXPECT_EQ(before, All());
}

}  // namespace
