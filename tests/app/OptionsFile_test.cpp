/*
 * Checks how three FTP options travel between the settings store and a small text file. Import
 * writes a text to options.txt and hands it to the importer, which returns how many option lines
 * it found. Option then reads the stored strings, so a test sees both the count and the effect on
 * the store. The remaining tests cover a write that the system refuses and paths that are not
 * regular files.
 */
#include "OptionsFile.h"

#include "foundation/LSettings.h"

#include "app/support/AppStoreTest.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class OptionsFileTest : public AppStoreTest {
protected:
    std::string Path(const char* name) const { return home + "/" + name; }

    int Import(const std::string& text)
    {
        WriteFile(Path("options.txt"), text);
        return LOptionsImportFile(Path("options.txt").c_str());
    }

    static std::string Option(const char* name)
    {
        char value[260];
        // The fallback text makes an option that was never stored distinguishable from one stored
        // as "0".
        return LUserSettingGetString("Settings", name, "<missing>", value) ? value : "<missing>";
    }
};

TEST_F(OptionsFileTest, FreshStoreExportsThreeZeros)
{
    ASSERT_TRUE(LOptionsExportFile(Path("options.txt").c_str()));
    EXPECT_EQ("FtpLowerCase:0\r\nFtpNoSpaces:0\r\nFtpRetry:0\r\n", ReadFile(Path("options.txt")));
    // "yes" is exported as 1, so the exporter writes each option as a flag instead of copying its
    // stored text.
    Put({{"Settings/FtpRetry", "1"}, {"Settings/FtpNoSpaces", "0"}, {"Settings/FtpLowerCase", "yes"}});
    ASSERT_TRUE(LOptionsExportFile(Path("options.txt").c_str()));
    EXPECT_EQ("FtpLowerCase:1\r\nFtpNoSpaces:0\r\nFtpRetry:1\r\n", ReadFile(Path("options.txt")));
}

TEST_F(OptionsFileTest, ImportTable)
{
    struct Case {
        const char* text;
        int found;
        const char* lowerCase;
        const char* noSpaces;
        const char* retry;
    } cases[] = {
        {"FtpRetry:2", 1, "<missing>", "1", "1"},
        {"FtpRetry:x\r\n", 1, "<missing>", "1", "0"},
        {"FtpRetry:0\rFtpLowerCase:  -3\r", 2, "1", "1", "0"},
        {"# FtpLowerCase:1 FtpNoSpaces:0 FtpRetry:1\n", 3, "1", "0", "1"},
        {"FtpRetry:1\nFtpRetry:0\n", 2, "<missing>", "1", "0"},  // a later line wins
        {"ftpretry:1\nRetry=1\n", 0, "<missing>", "1", "<missing>"},
        {"", 0, "<missing>", "1", "<missing>"},
    };
    for (const Case& c : cases) {
        // Every row starts with only FtpNoSpaces stored, so an option the text does not name must
        // keep its 1 or stay missing. In the third row lone CRs separate two lines, and -3 is
        // stored as 1 because it is not zero.
        ASSERT_TRUE(LUserSettingDeleteSection("Settings"));
        LUserSettingSetString("Settings", "FtpNoSpaces", "1");
        EXPECT_EQ(c.found, Import(c.text)) << c.text;
        EXPECT_EQ(c.lowerCase, Option("FtpLowerCase")) << c.text;
        EXPECT_EQ(c.noSpaces, Option("FtpNoSpaces")) << c.text;
        EXPECT_EQ(c.retry, Option("FtpRetry")) << c.text;
    }
    EXPECT_EQ(0, LOptionsImportFile(Path("missing.txt").c_str()));
}

TEST_F(OptionsFileTest, AnExportTheFileSystemRefusesFailsAndLeavesTheOldFile)
{
    WriteFile(Path("options.txt"), "old");
    pid_t pid = fork();
    if (pid == 0) {
        // Ignoring SIGXFSZ turns a write past the limit into an error return instead of a killed
        // process. The three lines need 16 + 15 + 12 = 43 bytes, more than the 16 allowed. The
        // limit stays in the child, so the parent can go on writing files.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(LOptionsExportFile(Path("options.txt").c_str()) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
    EXPECT_EQ("old", ReadFile(Path("options.txt")));
}

// A named pipe (or a folder) chosen as the import file is not waited on: nothing is found.
TEST_F(OptionsFileTest, APipeOrFolderIsNotRead)
{
    ASSERT_EQ(0, mkfifo(Path("pipe.txt").c_str(), 0600));
    EXPECT_EQ(0, LOptionsImportFile(Path("pipe.txt").c_str()));
    EXPECT_EQ(0, LOptionsImportFile(home.c_str()));
    EXPECT_EQ("<missing>", Option("FtpRetry"));
}

}  // namespace
