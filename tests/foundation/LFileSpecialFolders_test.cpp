// Special folders under a temporary HOME and XDG folders.
#include "foundation/LFile.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "foundation/support/LFileTestFolder.h"

namespace {

// Moves HOME and the XDG variables away from the real user, so folders created by the calls land
// in the temporary folder. The environment is shared by the whole process, which is why each test
// has to put it back.
class LFileSpecialFoldersTest : public LFileTestFolder {
protected:
    const char* names[4] = {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"};
    std::string saved[4];
    // Tells a variable that was not set from one set to an empty text. Both leave "" in saved, but
    // they must be restored differently.
    bool had[4] = {};

    void SetUp() override
    {
        // The base has to run first, since Path and MakeFolder need the temporary root.
        LFileTestFolder::SetUp();
        for (int i = 0; i < 4; i++) {
            const char* v = getenv(names[i]);
            had[i] = v != nullptr;
            // The value is copied before unsetenv, because the pointer from getenv need not stay
            // valid after the environment changes.
            saved[i] = v ? v : "";
            unsetenv(names[i]);
        }
        MakeFolder("home");
        setenv("HOME", Path("home").c_str(), 1);
    }
    void TearDown() override
    {
        for (int i = 0; i < 4; i++) {
            if (had[i])
                setenv(names[i], saved[i].c_str(), 1);
            else
                unsetenv(names[i]);
        }
        // The base runs last, once the variables no longer point into the temporary folder.
        LFileTestFolder::TearDown();
    }
};

TEST_F(LFileSpecialFoldersTest, DataFolderDefaultsUnderLocalShareWithMode0700)
{
    char out[LFile::PathBufferSize];
    ASSERT_TRUE(LFile::GetUserDataFolderApp(out));
    EXPECT_EQ(Path("home/.local/share/RavelinFTP"), out);
    EXPECT_TRUE(IsFolder("home/.local/share/RavelinFTP"));
    // Mode 0700 keeps other users out. It is checked on the application's folder and again on the
    // subfolder below.
    EXPECT_EQ(0700u, Mode("home/.local/share/RavelinFTP"));
    ASSERT_TRUE(LFile::GetUserDataFolderAppSubFolder("Logs", out));
    EXPECT_EQ(Path("home/.local/share/RavelinFTP/Logs"), out);
    EXPECT_EQ(0700u, Mode("home/.local/share/RavelinFTP/Logs"));
}

TEST_F(LFileSpecialFoldersTest, DataFolderFollowsXdgDataHome)
{
    setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
    char out[LFile::PathBufferSize];
    ASSERT_TRUE(LFile::GetUserDataFolderAppSubFolder("Shared", out));
    EXPECT_EQ(Path("data/RavelinFTP/Shared"), out);
    // Neither "data" nor the folder in it existed before, so the call for the subfolder created
    // the whole chain and gave this level mode 0700 too.
    EXPECT_EQ(0700u, Mode("data/RavelinFTP"));
    // A relative value is not a valid XDG folder and is ignored.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    ASSERT_TRUE(LFile::GetUserDataFolderApp(out));
    EXPECT_EQ(Path("home/.local/share/RavelinFTP"), out);
}

TEST_F(LFileSpecialFoldersTest, DataFolderTooLongIsRefused)
{
    // The value has 251 characters and the application's part adds 11, giving 262.
    std::string deep = "/" + std::string(250, 'x');  // + "/RavelinFTP" passes 259
    setenv("XDG_DATA_HOME", deep.c_str(), 1);
    char out[LFile::PathBufferSize] = "garbage";
    EXPECT_FALSE(LFile::GetUserDataFolderApp(out));
    EXPECT_STREQ("", out);
}

TEST_F(LFileSpecialFoldersTest, CachesFolder)
{
    char out[LFile::PathBufferSize];
    // The result is the cache folder itself with no application name added, and it is created when
    // missing, from the default as well as from XDG_CACHE_HOME.
    ASSERT_TRUE(LFile::GetTempFolder(out));
    EXPECT_EQ(Path("home/.cache"), out);
    EXPECT_TRUE(IsFolder("home/.cache"));
    setenv("XDG_CACHE_HOME", Path("cache").c_str(), 1);
    ASSERT_TRUE(LFile::GetTempFolder(out));
    EXPECT_EQ(Path("cache"), out);
    EXPECT_TRUE(IsFolder("cache"));
}

TEST_F(LFileSpecialFoldersTest, UserDirsFileNamesDocumentsAndDownloads)
{
    setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
    MakeFolder("config");
    // The written file holds \" around Downloads, so the download entry tests two steps: $HOME is
    // replaced and the escaped quotes become plain ones. The documents entry is an absolute path
    // and is taken as it stands.
    Write("config/user-dirs.dirs",
          "# comment\n"
          "XDG_DOWNLOAD_DIR=\"$HOME/My \\\"Downloads\\\"\"\n"
          "XDG_DOCUMENTS_DIR=\"" +
              Path("docs") + "\"\n");
    char out[LFile::PathBufferSize];
    ASSERT_TRUE(LFile::GetUserDownloadFolder(out));
    EXPECT_EQ(Path("home/My \"Downloads\""), out);
    ASSERT_TRUE(LFile::GetUserDocumentsFolder(out));
    EXPECT_EQ(Path("docs"), out);
}

TEST_F(LFileSpecialFoldersTest, FallbacksUnderHomeAreCreated)
{
    setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
    MakeFolder("config");
    // An entry equal to the home folder counts as none, and there is no documents entry at all.
    // Both calls therefore fall back to a fixed name under HOME and create it.
    Write("config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/\"\n");  // the home folder: disabled
    char out[LFile::PathBufferSize];
    ASSERT_TRUE(LFile::GetUserDownloadFolder(out));
    EXPECT_EQ(Path("home/Downloads"), out);
    EXPECT_TRUE(IsFolder("home/Downloads"));
    ASSERT_TRUE(LFile::GetUserDocumentsFolder(out));
    EXPECT_EQ(Path("home/Documents"), out);
    EXPECT_TRUE(IsFolder("home/Documents"));
}

TEST_F(LFileSpecialFoldersTest, ApplicationsFolders)
{
    char out[LFile::PathBufferSize];
    ASSERT_TRUE(LFile::GetUserApplicationsFolder(out));
    EXPECT_EQ(Path("home/Applications"), out);
    ASSERT_TRUE(LFile::GetApplicationsFolder(out));
    // The folder for the whole machine does not depend on HOME.
    EXPECT_STREQ("/opt", out);
}

TEST_F(LFileSpecialFoldersTest, InstalledApplicationNeedsABundleIdentifierInTheUserFolder)
{
    MakeFolder("home/Applications");
    MakeFolder("home/Applications/Tool.app");
    char out[LFile::PathBufferSize];
    // No Info.plist: not taken from the user's folder; the machine's folder does not have it either.
    EXPECT_FALSE(LFile::GetInstalledApplicationExePath(out, "Tool.app"));
    // The buffer holds the machine's path even though the call returned false, so the return value
    // alone tells whether the application was found. The test expects that the machine has no such
    // folder.
    EXPECT_STREQ("/opt/Tool.app", out);
    MakeFolder("home/Applications/Tool.app/Contents");
    Write("home/Applications/Tool.app/Contents/Info.plist",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>com.example.tool</string></dict></plist>\n");
    // With an identifier in the plist the same folder is accepted, and the user's copy is returned
    // instead of the one under /opt.
    EXPECT_TRUE(LFile::GetInstalledApplicationExePath(out, "Tool.app"));
    EXPECT_EQ(Path("home/Applications/Tool.app"), out);
}

TEST_F(LFileSpecialFoldersTest, ProgramAndHelpFolders)
{
    char out[LFile::PathBufferSize];
    ASSERT_TRUE(LFile::GetProgramFolderApp(out));
    char exe[4096];
    // readlink writes no terminating zero. One byte is held back for it and it is set at index n,
    // which must not be -1, hence the ASSERT in between.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = 0;
    std::string folder(exe);
    folder = folder.substr(0, folder.rfind('/'));
    EXPECT_EQ(folder, out);
    ASSERT_TRUE(LFile::GetHelpFolder(out));
    // Only the path is compared, so the test does not need a help folder next to the test program.
    EXPECT_EQ(folder + "/Contents/Resources/help", out);
}

}  // namespace
