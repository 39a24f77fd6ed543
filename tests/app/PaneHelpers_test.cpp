/*
 * Checks the small helpers behind the local and remote file panes: size texts and their sort
 * order, parent folders, upload target paths, name cleaning and the Back/Forward history. Most are
 * plain functions fed from tables of input and expected text. Name cleaning reads its options from
 * the settings store, so its fixture is based on AppStoreTest. The history tests depend on call
 * order, because each Back or Forward moves the current position as well as returning a folder.
 */
#include "CFUtils.h"
#include "FormatFileSize.h"
#include "FtpCleanPath.h"
#include "LExplorerFolderHistory.h"
#include "MakeRemoteFilePath.h"

#include "foundation/LSettings.h"

#include "app/support/AppStoreTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(FormatFileSize, Table)
{
    struct Case {
        unsigned long long bytes;
        int unit;
        const char* text;
    } cases[] = {
        {0, LFILESIZE_KB, "0 KB"},
        {1, LFILESIZE_KB, "1 KB"},
        {1024, LFILESIZE_KB, "1 KB"},
        {1025, LFILESIZE_KB, "2 KB"},
        {1024, LFILESIZE_B, "1,024 B"},
        {1048576, LFILESIZE_KB, "1,024 KB"},
        {1000000, LFILESIZE_B, "1,000,000 B"},
        {1000, LFILESIZE_B, "1,000 B"},
        {999, LFILESIZE_B, "999 B"},
        {1048577, LFILESIZE_MB, "2 MB"},
        {18446744073709551615ULL, LFILESIZE_B, "18,446,744,073,709,551,615 B"},
        {18446744073709551615ULL, LFILESIZE_KB, "18,014,398,509,481,984 KB"},
    };
    // Sizes are rounded up to whole units: 1024 bytes are 1 KB, 1025 are 2 KB, and 1048577 are 2
    // MB. The largest 64-bit value must give 2^54 KB, so rounding by first adding 1023 in 64 bits
    // would wrap around and fail that row.
    for (const Case& c : cases) {
        char out[64];
        EXPECT_STREQ(c.text, FormatFileSize(out, c.bytes, c.unit)) << c.bytes;
    }
}

// Sorts texts by a size comparator, as the list's sort does.
std::vector<std::string> Sorted(std::vector<std::string> texts, int (*compare)(const char*, const char*, bool),
                                bool ascending)
{
    std::stable_sort(texts.begin(), texts.end(), [&](const std::string& a, const std::string& b) {
        // Only a negative result means "before". Equal rows must compare as 0, since treating them
        // as less in both directions would break the strict ordering that std::stable_sort
        // requires.
        return compare(a.c_str(), b.c_str(), ascending) < 0;
    });
    return texts;
}

// Folders stay on top in both directions, so a descending list is not the ascending one reversed;
// the comparator itself needs the direction. The numbers are compared without their grouping
// commas, which puts "1,000 KB" after "999 KB", where a text comparison would put it first.
TEST(CompareFileSizes, FoldersFirstAndSizesByValueBothWays)
{
    // "" is a folder's size text.
    const std::vector<std::string> rows = {"10 KB", "", "1,000 KB", "9 KB", "999 KB", "", "100 KB"};
    const std::vector<std::string> up = {"", "", "9 KB", "10 KB", "100 KB", "999 KB", "1,000 KB"};
    const std::vector<std::string> down = {"", "", "1,000 KB", "999 KB", "100 KB", "10 KB", "9 KB"};
    // Two comparators with the same signature exist, and both must give the same order.
    for (auto compare : {&CFUtils::CompareFileSizes, &CompareFileSizes}) {
        EXPECT_EQ(up, Sorted(rows, compare, true));
        EXPECT_EQ(down, Sorted(rows, compare, false));
        EXPECT_EQ(0, compare("", "", false));
        EXPECT_EQ(0, compare("7 KB", "7 KB", true));
    }
}

TEST(UpPaths, RemoteAndLocalRules)
{
    struct Case {
        const char* path;
        const char* remoteUp;  // CFUtils::GetUpPath with the fallback "/"
        const char* localUp;   // the local pane's Up
    } cases[] = {
        {"/Users", "/", "/"},
        {"/", "/", "/"},
        {"/a/b/", "/a", "/a/b"},
        {"/a/b", "/a", "/a"},
        {"a\\b", "a", "a"},
        {"name", "/", "/"},
    };
    // The rules part at a trailing slash: for "/a/b/" the remote rule ignores it and gives "/a",
    // while the local rule cuts at the last slash and gives "/a/b". A backslash also separates
    // folders, and a bare name falls back to "/".
    for (const Case& c : cases) {
        char out[260];
        EXPECT_STREQ(c.remoteUp, CFUtils::GetUpPath(c.path, out, "/")) << c.path;
        EXPECT_STREQ(c.localUp, LExplorerUpFolder(out, c.path)) << c.path;
    }
}

TEST(MakeRemoteFilePath, UnderRootAndDeeper)
{
    struct Case {
        const char* base;
        const char* remote;
        const char* local;
        const char* path;
    } cases[] = {
        {"/home/me", "/", "/home/me/a.txt", "/a.txt"},
        {"/home/me", "/pub/in", "/home/me/docs/a.txt", "/pub/in/docs/a.txt"},
        {"/home/me/", "/pub", "/home/me/docs/a.txt", "/pub/docs/a.txt"},
        {"C:\\data", "/pub", "C:\\data\\x\\y.bin", "/pub/x/y.bin"},
    };
    // The part of the local path below base is appended to the remote folder, with exactly one
    // slash at the joint whether or not base or remote ends in one. Backslashes in that part
    // become slashes, so "x\y.bin" under "/pub" gives "/pub/x/y.bin".
    for (const Case& c : cases) {
        char out[260];
        EXPECT_TRUE(MakeRemoteFilePath(out, c.base, c.remote, c.local)) << c.local;
        EXPECT_STREQ(c.path, out) << c.local;
    }
    char out[260];
    // "/pub/in/" plus 255 letters makes 263 characters, which with the terminator cannot fit in
    // 260. The call must then fail and leave an empty string, not a shortened path that names
    // another file.
    std::string deep = "/home/me/" + std::string(255, 'x');
    EXPECT_FALSE(MakeRemoteFilePath(out, "/home/me", "/pub/in", deep.c_str()));
    EXPECT_STREQ("", out);
}

class FtpCleanPathTest : public AppStoreTest {};

TEST_F(FtpCleanPathTest, OptionsTable)
{
    // The UTF-8 literals are split before "BER" and "ber" because a hex escape takes every hex
    // digit that follows, so an adjoining B or b would become part of the escape.
    struct Case {
        const char* noSpaces;
        const char* lowerCase;
        const char* name;
        const char* cleaned;
    } cases[] = {
        {"1", "1", "My File.TXT", "my_file.txt"},
        {"1", "0", "My File.TXT", "My_File.TXT"},
        {"", "1", "My File.TXT", "my file.txt"},
        {"0", "", "My File.TXT", "My File.TXT"},
        {"0", "1", "\xC3\x84rger \xC3\x9C"
                   "BER.TXT",
         "\xC3\xA4rger \xC3\xBC"
         "ber.txt"},  // Ä, Ü
    };
    for (const Case& c : cases) {
        LUserSettingSetString("Settings", "FtpNoSpaces", c.noSpaces);
        LUserSettingSetString("Settings", "FtpLowerCase", c.lowerCase);
        char out[260];
        EXPECT_STREQ(c.cleaned, FtpCleanPath(out, c.name)) << c.name;
    }
}

TEST(LExplorerFolderHistory, ElevenVisitsKeepTheLastTen)
{
    LExplorerFolderHistory history;
    EXPECT_FALSE(history.IsBackAccessible());
    // The history holds ten folders including the current one, so the eleventh visit pushes out
    // "/f1". With "/f11" current, nine steps back remain, from "/f10" to "/f2".
    for (int i = 1; i <= 11; i++)
        history.Add(("/f" + std::to_string(i)).c_str());
    EXPECT_FALSE(history.IsForwardAccessible());
    EXPECT_EQ(nullptr, history.Forward());
    std::vector<std::string> back;
    while (const char* folder = history.Back())
        back.push_back(folder);
    const std::vector<std::string> expected = {"/f10", "/f9", "/f8", "/f7", "/f6", "/f5", "/f4", "/f3", "/f2"};
    EXPECT_EQ(expected, back);
    EXPECT_FALSE(history.IsBackAccessible());
    // Forward walks back up to the newest.
    std::vector<std::string> forward;
    while (const char* folder = history.Forward())
        forward.push_back(folder);
    EXPECT_EQ(9u, forward.size());
    EXPECT_EQ("/f11", forward.back());
}

TEST(LExplorerFolderHistory, ANewVisitAfterBackDropsForward)
{
    LExplorerFolderHistory history;
    history.Add("/a");
    history.Add("/a");  // the current folder again records nothing
    history.Add("/b");
    history.Add("/c");
    EXPECT_STREQ("/b", history.Back());
    EXPECT_STREQ("/a", history.Back());
    // At this point "/a" is current, with "/b" and "/c" ahead. The new visit discards both,
    // leaving just "/a" and "/d".
    history.Add("/d");
    EXPECT_FALSE(history.IsForwardAccessible());
    EXPECT_STREQ("/a", history.Back());
    EXPECT_EQ(nullptr, history.Back());
    EXPECT_STREQ("/d", history.Forward());
    EXPECT_EQ(nullptr, history.Forward());
}

}  // namespace
