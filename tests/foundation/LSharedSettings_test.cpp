// The shared settings file: its shape, escaping, typed reads, and what a save does when another
// program holds the file or the file is malformed.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/LLog.h"
#include "foundation/LSharedSettings.h"
#include "foundation/LXMLDocument.h"
#include "support/TestUnprivileged.h"

namespace {

// A file that cannot be opened gives an empty string, so a comparison with expected text fails
// instead of throwing.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole content. The stream closes on return, so the text is in the file before the
// next call reads it.
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Points the home and data folders at a new folder under /tmp for each test, so the settings file
// and the log start out missing and the user's own are left alone.
class LSharedSettingsTest : public ::testing::Test {
protected:
    std::string home;
    std::string savedHome;
    std::string file;

    void SetUp() override
    {
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
        // X's.
        char pattern[] = "/tmp/lsharedsettings-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        home = pattern;
        const char* old = getenv("HOME");
        // Copied before setenv runs, since the pointer from getenv need not stay valid once the
        // environment changes.
        savedHome = old ? old : "";
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        gLLog.SetFolder((home + "/logs").c_str());
        file = home + "/data/RavelinFTP/Shared/SharedSettings.xml";
    }
    void TearDown() override
    {
        // The log lies under home, so it is closed before the folder is removed.
        gLLog.CloseFile();
        setenv("HOME", savedHome.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(home);
    }
    // The result of the call is dropped; a missing name shows as "default", while a stored empty
    // value would show as "". The buffer holds at most 259 bytes of a value.
    std::string Get(const char* section, const char* name, const char* def = "default")
    {
        char out[260];
        _LSharedSettingGetString(section, name, def, out);
        return out;
    }
    // Joins whatever files the log folder holds, in no fixed order, so search the result and do
    // not compare it whole. Iterating throws if the folder does not exist, so call this only after
    // something has been logged.
    std::string LogText()
    {
        std::string all;
        for (const auto& entry : std::filesystem::directory_iterator(home + "/logs"))
            all += ReadFile(entry.path());
        return all;
    }
    std::vector<std::string> SharedFolderEntries()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(home + "/data/RavelinFTP/Shared"))
            names.push_back(entry.path().filename());
        return names;
    }
};

}  // namespace

// Nothing has been saved yet, so finding the folder shows that asking for the path also creates
// it.
TEST_F(LSharedSettingsTest, PathIsInTheSharedFolder)
{
    char path[260];
    ASSERT_TRUE(GetSharedFileWithinSharedFolder(path));
    EXPECT_EQ(file, path);
    struct stat st;
    EXPECT_EQ(0, stat((home + "/data/RavelinFTP/Shared").c_str(), &st));
}

TEST_F(LSharedSettingsTest, SetWritesTheFileShapeAndGetReadsItBack)
{
    EXPECT_EQ("default", Get("Proxy", "Port"));  // no file yet
    ASSERT_TRUE(LSharedSettingSetString("Proxy", "Port", "21"));
    EXPECT_EQ("<Proxy>\n\t<Port value=\"21\"/>\n</Proxy>\n", ReadFile(file));

    ASSERT_TRUE(LSharedSettingSetString("Proxy", "Host", "<a & \"b\">"));
    ASSERT_TRUE(LSharedSettingSetString("Other", "Flag", "1"));
    // Changes an entry that already has others after it. The text below shows that it keeps its
    // place: Port stays ahead of Host, and Proxy ahead of Other.
    ASSERT_TRUE(LSharedSettingSetString("Proxy", "Port", "2121"));
    EXPECT_EQ("<Proxy>\n"
              "\t<Port value=\"2121\"/>\n"
              "\t<Host value=\"&lt;a &amp; &quot;b&quot;&gt;\"/>\n"
              "</Proxy>\n"
              "<Other>\n"
              "\t<Flag value=\"1\"/>\n"
              "</Other>\n",
              ReadFile(file));
    EXPECT_EQ("<a & \"b\">", Get("Proxy", "Host"));
    EXPECT_EQ("2121", Get("Proxy", "Port"));
    EXPECT_EQ("default", Get("Proxy", "Missing"));
    EXPECT_EQ("default", Get("proxy", "Port"));                                          // names compare exactly
    EXPECT_EQ((std::vector<std::string>{"SharedSettings.xml"}), SharedFolderEntries());  // no temporary left
}

// Standard XML allows neither a blank nor '/' in an element name, yet such names must come back
// unchanged. Only the round trip is checked here, not how they look in the file.
TEST_F(LSharedSettingsTest, NamesWithBlanksAndSlashesRoundTripOthersAreRefused)
{
    ASSERT_TRUE(LSharedSettingSetString("FTPAccounts/My Site/bob/3", "Server Name", "ftp.example.invalid"));
    ASSERT_TRUE(LSharedSettingSetString("FTPAccounts/My Site/bob/3", "Port", "21"));
    EXPECT_EQ("ftp.example.invalid", Get("FTPAccounts/My Site/bob/3", "Server Name"));
    EXPECT_EQ("21", Get("FTPAccounts/My Site/bob/3", "Port"));
    const std::string before = ReadFile(file);
    // After a '<', "!--" would open a comment and "?xml" a declaration, so the file would no
    // longer read back as sections. Each text is tried both as section and as name.
    for (const char* bad : {"", "!--", "?xml", "line\nbreak", "tab\there"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(LSharedSettingSetString(bad, "x", "1"));
        EXPECT_FALSE(LSharedSettingSetString("S", bad, "1"));
    }
    // With its closing zero this name needs 261 bytes. The exact limit is not tested, only that
    // 260 characters are refused.
    EXPECT_FALSE(LSharedSettingSetString(std::string(260, 'n').c_str(), "x", "1"));
    // The eleven refused saves above must leave the file byte for byte as it was.
    EXPECT_EQ(before, ReadFile(file));
    EXPECT_TRUE(LSharedSettingSetString("S", "ok", "1"));  // the file is still whole and readable
}

// The value is 262 bytes and byte 259 is the first half of the accent, so 258 letters remain.
// Reading through Get does not show whether the cut is made on saving or on reading.
TEST_F(LSharedSettingsTest, LongValuesAreCutOnACharacter)
{
    const std::string value = std::string(258, 'a') + "\xC3\xA9" + "zz";
    ASSERT_TRUE(LSharedSettingSetString("S", "Long", value.c_str()));
    EXPECT_EQ(std::string(258, 'a'), Get("S", "Long"));
}

// Reading stops at the first character that is not part of the number: "12abc" gives 12, and "x"
// gives 0. Empty or missing gives the default. 4294967297 is 2^32 + 1, of which an int keeps 1.
TEST_F(LSharedSettingsTest, IntegerReads)
{
    struct Row {
        const char* stored;
        int expected;
    } rows[] = {{"12abc", 12}, {" -7", -7}, {"x", 0}, {"", 99}, {"4294967297", 1}, {"+5", 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        ASSERT_TRUE(LSharedSettingSetString("N", "v", row.stored));
        EXPECT_EQ(row.expected, LSharedSettingGet<int>("N", "v", 99));
    }
    EXPECT_EQ(99, LSharedSettingGet<int>("N", "missing", 99));
}

TEST_F(LSharedSettingsTest, SaveWhileAnotherProgramHoldsTheLockLeavesTheFileWhole)
{
    ASSERT_TRUE(LSharedSettingSetString("Proxy", "Port", "21"));
    const std::string before = ReadFile(file);
    // Even a shared lock, as a reader would hold, must stop a save.
    for (int operation : {LOCK_SH, LOCK_EX}) {
        SCOPED_TRACE(operation == LOCK_SH ? "shared" : "exclusive");
        // Two pipes set the order: the child reports that it has the lock, the parent tries its
        // save, then the parent's byte lets the child go.
        int toChild[2], toParent[2];
        ASSERT_EQ(0, pipe(toChild));
        ASSERT_EQ(0, pipe(toParent));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int fd = open(file.c_str(), O_RDONLY);
            // 'F' is sent when the lock was not obtained, so the parent fails at its check instead
            // of waiting for a byte that never comes.
            char c = (fd >= 0 && flock(fd, operation) == 0) ? 'L' : 'F';
            if (write(toParent[1], &c, 1) != 1 || read(toChild[0], &c, 1) != 1)
                _exit(2);
            _exit(0);
        }
        char c = 0;
        ASSERT_EQ(1, read(toParent[0], &c, 1));
        ASSERT_EQ('L', c);

        // The save has to give up by itself: the child lets go only after the byte written further
        // down.
        EXPECT_FALSE(LSharedSettingSetString("Proxy", "Port", "2121"));
        EXPECT_EQ(before, ReadFile(file));

        c = 'x';
        ASSERT_EQ(1, write(toChild[1], &c, 1));
        int status = 0;
        // The lock ends with the child, so waiting for it here keeps one round's lock out of the
        // next.
        ASSERT_EQ(child, waitpid(child, &status, 0));
        for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
            close(fd);
    }
    EXPECT_NE(std::string::npos, LogText().find("The shared settings file is in use; Proxy/Port was not saved."));
    EXPECT_TRUE(LSharedSettingSetString("Proxy", "Port", "2121"));  // free again
    EXPECT_EQ("2121", Get("Proxy", "Port"));
}

TEST_F(LSharedSettingsTest, MalformedFileIsReportedAndNeverRewritten)
{
    ASSERT_TRUE(LSharedSettingSetString("Proxy", "Port", "21"));  // creates the folder
    // <Proxy> is never closed, so <Other> becomes its child and the fault shows only at the end of
    // the file.
    const std::string broken = "<Proxy>\n\t<Port value=\"21\"/>\n<Other>\n\t<Flag value=\"1\"/>\n</Other>\n";
    WriteFile(file, broken);
    // Port stands before the fault and could be read, but a file that fails to parse gives no
    // values at all.
    EXPECT_EQ("default", Get("Proxy", "Port"));
    // Saving rewrites the file from what was parsed, so going ahead after a failed parse would
    // lose the user's entries.
    EXPECT_FALSE(LSharedSettingSetString("Proxy", "Host", "h"));
    EXPECT_EQ(broken, ReadFile(file));
    EXPECT_NE(std::string::npos,
              LogText().find("(EOF) Element <Proxy> should be terminated with </Proxy>. Check you have terminated"));
}

TEST_F(LSharedSettingsTest, FileModeAndByteOrderMarks)
{
    ASSERT_TRUE(LSharedSettingSetString("S", "a", "1"));
    chmod(file.c_str(), 0640);
    ASSERT_TRUE(LSharedSettingSetString("S", "b", "2"));
    struct stat st;
    ASSERT_EQ(0, stat(file.c_str(), &st));
    // The second save must keep the mode set by chmod and not bring back the one the file was
    // created with.
    EXPECT_EQ(0640u, st.st_mode & 0777);

    // a UTF-16 file written by another program is read and rewritten as UTF-8
    std::string utf16 = "\xFF\xFE";
    // In little-endian UTF-16 an ASCII character is its own byte followed by a zero. The zero is
    // added as a char, since appending it as a string literal would add nothing.
    for (unsigned char ch : std::string("<S><a value=\"")) {
        utf16 += (char)ch;
        utf16 += '\0';
    }
    // E9 00 is U+00E9, which is C3 A9 in UTF-8.
    utf16 += "\xE9";
    utf16 += '\0';
    for (unsigned char ch : std::string("\"/></S>")) {
        utf16 += (char)ch;
        utf16 += '\0';
    }
    WriteFile(file, utf16);
    EXPECT_EQ("\xC3\xA9", Get("S", "a"));
    ASSERT_TRUE(LSharedSettingSetString("S", "b", "2"));
    // The output has no byte order mark, and b comes from the save just made, as the UTF-16 text
    // held only a.
    EXPECT_EQ("<S>\n\t<a value=\"\xC3\xA9\"/>\n\t<b value=\"2\"/>\n</S>\n", ReadFile(file));
}

// Each save has to read, change and write the file under one lock. If the reading came before the
// lock, one process could write back a copy without the key the other had just added. All 2 x 30 =
// 60 keys must be there at the end.
TEST_F(LSharedSettingsTest, TwoProgramsChangingAtOnceLoseNothing)
{
    ASSERT_TRUE(LSharedSettingSetString("Start", "x", "0"));
    const int perProcess = 30;
    std::vector<pid_t> children;
    for (int p = 0; p < 2; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int failures = 0;
            for (int i = 0; i < perProcess; ++i) {
                const std::string name = "k" + std::to_string(p) + "_" + std::to_string(i);
                // A save that cannot get the lock in time reports it and changes nothing; on a busy
                // machine that can happen, so retry. What matters is that no reported save is lost.
                bool saved = false;
                for (int attempt = 0; attempt < 20 && !saved; ++attempt)
                    saved = LSharedSettingSetString("Keys", name.c_str(), "v");
                if (!saved)
                    ++failures;
            }
            // The count is at most 30, so it fits in the 8 bits of an exit status.
            _exit(failures);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(0, WEXITSTATUS(status));
    }
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < perProcess; ++i) {
            const std::string name = "k" + std::to_string(p) + "_" + std::to_string(i);
            EXPECT_EQ("v", Get("Keys", name.c_str())) << name;
        }
}

TEST_F(LSharedSettingsTest, SaveOfADocument)
{
    LXMLDocument document(true);
    // AddElement returns the new element, so b is added inside A.
    document.AddElement("A")->AddElement("b")->SetAttribute("value", "1");
    ASSERT_TRUE(LSharedSettingsSave(document));
    EXPECT_EQ("<A>\n\t<b value=\"1\"/>\n</A>\n", ReadFile(file));
}

// LoadFromFile returns 2 when the file cannot be opened, whether missing or forbidden, and 0 when
// it was opened but is malformed. The text in error tells the cases apart.
TEST(LXMLDocumentFileTest, LoadFromFileChecks)
{
    LProcessInterfaceVoid job;
    LXMLDocument document;
    char error[260];
    EXPECT_EQ(2, document.LoadFromFile(job, "/nonexistent/x.xml", error));
    EXPECT_STREQ("File does not exist: /nonexistent/x.xml", error);

    char pattern[] = "/tmp/lxmlfile-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string path = std::string(pattern) + "/a.xml";
    WriteFile(path, "\xEF\xBB\xBF<a>\r\n<b>\r\n</a>");
    EXPECT_EQ(0, document.LoadFromFile(job, path.c_str(), error));
    EXPECT_STREQ("Ln 3, Col 5: Element <b> should be terminated with </b>, was with a. Check you have terminated your "
                 "element properly.",
                 error);
    chmod(path.c_str(), 0);
    // As an ordinary user: root reads any file. 1: not refused, 2: another text.
    EXPECT_EQ(0, RunUnprivileged(
                     [&] {
                         if (document.LoadFromFile(job, path.c_str(), error) != 2)
                             return 1;
                         return ("Cannot open xml file: " + path) == error ? 0 : 2;
                     },
                     pattern));
    std::filesystem::remove_all(pattern);
}
