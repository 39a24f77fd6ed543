// Path texts: joining, splitting, relative paths, unique names, size texts and wildcards.
#include "foundation/LFile.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/support/LFileTestFolder.h"

namespace {

// The tested split functions share this shape, result buffer first and path second, so one table
// can drive them.
typedef bool (*SplitFunction)(char*, const char*);

// One row of the split table. The name only labels failure messages, and function is the one under
// test.
struct SplitCase {
    const char* name;
    SplitFunction function;
    const char* path;
    const char* expected;
};

// Both '/' and '\\' separate components. A trailing separator means an empty file name, and the
// folder is then the path without it. The extension starts at the last dot of the file name, so a
// dot in a folder name does not count. For ".profile" the name and the extension are both the
// whole text, so joining the two does not always give back the file name.
const SplitCase kSplitCases[] = {
    {"folder", LFile::_GetFolderFromPath, "/a/b/c.txt", "/a/b"},
    {"folder", LFile::_GetFolderFromPath, "/usr", "/"},
    {"folder", LFile::_GetFolderFromPath, "/", "/"},
    {"folder", LFile::_GetFolderFromPath, "file", ""},
    {"folder", LFile::_GetFolderFromPath, "", ""},
    {"folder", LFile::_GetFolderFromPath, "/a/b/", "/a/b"},
    {"folder", LFile::_GetFolderFromPath, "a/b", "a"},
    {"folder", LFile::_GetFolderFromPath, "C:\\x\\y.txt", "C:\\x"},
    {"base", LFile::_GetBaseFolderFromPath, "/Users/x/y", "/Users"},
    {"base", LFile::_GetBaseFolderFromPath, "/", "/"},
    {"base", LFile::_GetBaseFolderFromPath, "ab", "ab"},
    {"base", LFile::_GetBaseFolderFromPath, "ab/cd", "ab"},
    {"file", LFile::_GetFileFromPath, "/a/b/c.txt", "c.txt"},
    {"file", LFile::_GetFileFromPath, "/a/b/", ""},
    {"file", LFile::_GetFileFromPath, "plain", "plain"},
    {"file", LFile::_GetFileFromPath, "x\\y\\z.doc", "z.doc"},
    {"name", LFile::_GetFileNameFromPath, "/x/archive.tar.gz", "archive.tar"},
    {"name", LFile::_GetFileNameFromPath, "/x/.profile", ".profile"},
    {"name", LFile::_GetFileNameFromPath, "/x/.a.b", ".a"},
    {"name", LFile::_GetFileNameFromPath, "/x.d/readme", "readme"},
    {"name", LFile::_GetFileNameFromPath, "a.", "a"},
    {"ext", LFile::_GetFileExtensionFromPath, "/x/archive.tar.gz", ".gz"},
    {"ext", LFile::_GetFileExtensionFromPath, "/x.d/readme", ""},
    {"ext", LFile::_GetFileExtensionFromPath, "notes.TXT", ".TXT"},
    {"ext", LFile::_GetFileExtensionFromPath, "/x/.profile", ".profile"},
};

TEST(LFilePathTextTest, SplitTable)
{
    for (const SplitCase& c : kSplitCases) {
        // The old text makes sure that an expected "" was really written by the function.
        char out[LFile::PathBufferSize] = "garbage";
        EXPECT_TRUE(c.function(out, c.path)) << c.name << " " << c.path;
        EXPECT_STREQ(c.expected, out) << c.name << " " << c.path;
        // The same result when out is the path buffer itself.
        char inPlace[LFile::PathBufferSize];
        snprintf(inPlace, sizeof inPlace, "%s", c.path);
        // Source and destination overlap completely here, so a function that cleared out before
        // reading the path would fail.
        c.function(inPlace, inPlace);
        EXPECT_STREQ(c.expected, inPlace) << c.name << " in place " << c.path;
    }
}

TEST(LFilePathTextTest, SplitRefusesAResultThatDoesNotFit)
{
    // A name of 300 characters is beyond the 259 a result may have. The split has to return false
    // and empty the buffer rather than hand back a shortened name.
    std::string longName(300, 'n');
    std::string path = "/a/" + longName;
    char out[LFile::PathBufferSize] = "garbage";
    EXPECT_FALSE(LFile::_GetFileFromPath(out, path.c_str()));
    EXPECT_STREQ("", out);
    // A long path whose folder fits still gives its folder.
    EXPECT_TRUE(LFile::_GetFolderFromPath(out, path.c_str()));
    EXPECT_STREQ("/a", out);
}

// One row of the join table. The count in appended covers what was added after the folder,
// including a separator the function put in: "/a" with "b" and ".txt" gives 1 + 1 + 4 = 6, while
// "/a/" gives 5.
struct JoinCase {
    const char* folder;
    const char* name;
    const char* ext;
    const char* expected;
    int appended;
};

TEST(LFilePathTextTest, MakeFilePathTable)
{
    // A separator is added only when the folder is not empty and does not end in one, and a
    // backslash counts as one. Null for name or ext acts like an empty text, yet "/a" still gets
    // its separator.
    const JoinCase cases[] = {
        {"/a/", "b", ".txt", "/a/b.txt", 5},
        {"/a", "b", ".txt", "/a/b.txt", 6},
        {"", "b", ".txt", "b.txt", 5},
        {"/", "etc", "", "/etc", 3},
        {"C:\\x\\", "y", nullptr, "C:\\x\\y", 1},
        {"/a", nullptr, nullptr, "/a/", 1},
    };
    for (const JoinCase& c : cases) {
        char out[LFile::PathBufferSize] = "garbage";
        EXPECT_EQ(c.appended, LFile::_MakeFilePath(out, c.folder, c.name, c.ext)) << c.folder << c.name;
        EXPECT_STREQ(c.expected, out);
    }
}

TEST(LFilePathTextTest, MakeFilePathIntoItsOwnFolderBuffer)
{
    char buf[LFile::PathBufferSize] = "/var/log";
    // Appended are '/' (1), "syslog" (6) and ".1" (2), which makes 9. The folder text already in
    // the buffer has to survive as the start of the result.
    EXPECT_EQ(9, LFile::_MakeFilePath(buf, buf, "syslog", ".1"));
    EXPECT_STREQ("/var/log/syslog.1", buf);
}

TEST(LFilePathTextTest, MakeFilePathRefusesMoreThan259Characters)
{
    std::string folder = "/" + std::string(250, 'f');  // 251 characters
    char out[LFile::PathBufferSize] = "garbage";
    // 251 + '/' + 7 = 259: fits exactly.
    EXPECT_EQ(8, LFile::_MakeFilePath(out, folder.c_str(), "abc", ".txt"));
    // The separator, "abc" and ".txt" are the 8 appended characters, and 251 + 8 = 259 is the
    // longest path accepted.
    EXPECT_EQ(259u, strlen(out));
    // One more character: refused, never cut.
    EXPECT_EQ(-1, LFile::_MakeFilePath(out, folder.c_str(), "abcd", ".txt"));
    EXPECT_STREQ("", out);
    // Also when out is the folder buffer: the caller cannot go on with a cut path.
    char own[LFile::PathBufferSize];
    snprintf(own, sizeof own, "%s", folder.c_str());
    EXPECT_EQ(-1, LFile::_MakeFilePath(own, own, "abcd", ".txt"));
    EXPECT_STREQ("", own);
}

// One row of the table below: expected is the way from base to path.
struct RelativeCase {
    const char* base;
    const char* path;
    const char* expected;
};

TEST(LFilePathTextTest, MakeRelativeFolderComparesWholeComponents)
{
    // The common leading components are dropped, and each component left in base becomes one
    // "../". For "/a/b/c" and "/a/x" only "a" is shared, so b and c give "../../" before "x". A
    // trailing slash on base changes nothing, one on path is kept, and equal paths give an empty
    // text.
    const RelativeCase cases[] = {
        {"/a/b", "/a/b/c/d", "c/d"},
        {"/a/b/", "/a/b/c/d", "c/d"},
        {"/a/b", "/a/c/d", "../c/d"},
        {"/a/b", "/a/bc/d", "../bc/d"},  // 'b' is not a prefix of 'bc'
        {"/a/bc", "/a/b/d", "../b/d"},
        {"/a/b", "/a/b", ""},
        {"/a/b/c", "/a/x", "../../x"},
        {"/a/b", "/a/b/c/", "c/"},
    };
    for (const RelativeCase& c : cases) {
        char out[LFile::PathBufferSize] = "garbage";
        EXPECT_TRUE(LFile::MakeRelativeFolder(out, c.base, c.path)) << c.base << " " << c.path;
        EXPECT_STREQ(c.expected, out) << c.base << " " << c.path;
    }
}

TEST(LFilePathTextTest, MakeRelativeFolderRefusesALongResult)
{
    // 100 levels up is 300 characters of "../".
    std::string base;
    // The base has only 200 characters and fits by itself. It is the result, 300 characters plus
    // "x", that has to be refused.
    for (int i = 0; i < 100; i++)
        base += "/d";
    char out[LFile::PathBufferSize] = "garbage";
    EXPECT_FALSE(LFile::MakeRelativeFolder(out, base.c_str(), "/x"));
    EXPECT_STREQ("", out);
}

TEST(LFilePathTextTest, SizeFormattedTable)
{
    // Sizes are cut down to whole units, never rounded up: 1048575 / 1024 is just under 1024 and
    // shows as 1023 KB. TB is the largest unit, so the highest 64-bit value gives 2^64 / 2^40 less
    // one, which is 16777215 TB.
    const struct {
        uint64_t n;
        const char* text;
    } cases[] = {
        {0, "0 Bytes"},
        {1023, "1023 Bytes"},
        {1024, "1 KB"},
        {1048575, "1023 KB"},
        {1048576, "1 MB"},
        {0x3FFFFFFFull, "1023 MB"},
        {0x40000000ull, "1 GB"},
        {0xFFFFFFFFFFull, "1023 GB"},
        {0x10000000000ull, "1 TB"},
        {0xFFFFFFFFFFFFFFFFull, "16777215 TB"},
    };
    for (const auto& c : cases) {
        char out[LFile::PathBufferSize];
        EXPECT_STREQ(c.text, LFile::GetSizeFormattedBytes(c.n, out)) << c.n;
    }
}

TEST(LFilePathTextTest, IsMatchTable)
{
    // The pattern must cover the whole text and case matters. '*' may stand for nothing while '?'
    // needs exactly one character. "*.*" requires a real dot, so "abc" does not match. In "*a"
    // against "aaa" the star must be able to take more characters after a first match that leaves
    // text over.
    const struct {
        const char* pattern;
        const char* text;
        bool match;
    } cases[] = {
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"*.txt", "a.txt", true},
        {"*.txt", "a.txt.bak", false},
        {"*.*", "abc", false},
        {"a?c", "ac", false},
        {"a?c", "abc", true},
        {"a*b*c", "abxbc", true},
        {"a*b*c", "abxbd", false},
        {"*a", "aaa", true},
        {"**", "x", true},
        {"A*", "abc", false},
        {"?", "", false},
        {"*x*y*z*", "---x---y---z---", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.match, LFile::IsMatch(c.pattern, c.text)) << c.pattern << " / " << c.text;
}

TEST(LFilePathTextTest, IsMatchManyStarsStaysFast)
{
    // Exponential backtracking would never finish this.
    std::string pattern;
    // Each of the 40 stars can end at many places in the 200 letters, and the final 'b' fails
    // every one of those combinations. A matcher has to give up earlier stars once a later one is
    // reached.
    for (int i = 0; i < 40; i++)
        pattern += "*a";
    pattern += "b";
    std::string text(200, 'a');
    EXPECT_FALSE(LFile::IsMatch(pattern.c_str(), text.c_str()));
}

// Unique names depend on which files exist, so these tests need a real folder, unlike the pure
// text tests above.
class LFileUniqueNameTest : public LFileTestFolder {};

TEST_F(LFileUniqueNameTest, TakesTheFirstFreeNumber)
{
    char out[LFile::PathBufferSize];
    // The plain name comes first, and numbering starts at _0 once it is taken. Creating each
    // returned file before the next call forces the search one step further.
    EXPECT_EQ(Path("f.txt"), LFile::MakeUniqueOrderedFilePath(out, root.c_str(), "f", ".txt"));
    Write("f.txt", "");
    EXPECT_EQ(Path("f_0.txt"), LFile::MakeUniqueOrderedFilePath(out, root.c_str(), "f", ".txt"));
    Write("f_0.txt", "");
    EXPECT_EQ(Path("f_1.txt"), LFile::MakeUniqueOrderedFilePath(out, root.c_str(), "f", ".txt"));
}

TEST_F(LFileUniqueNameTest, RefusesWhenTheNameDoesNotFit)
{
    // One character over the limit of 259. With a root of 20 characters the name gets 235, and 20
    // + 1 + 235 + 4 = 260.
    std::string name(260 - root.size() - 5, 'n');  // root + '/' + name + ".txt" = 260 characters
    char out[LFile::PathBufferSize] = "garbage";
    EXPECT_STREQ("", LFile::MakeUniqueOrderedFilePath(out, root.c_str(), name.c_str(), ".txt"));
    // Fits without a number, but not with one.
    std::string shorter(name.size() - 1, 'n');
    // This path has exactly 259 characters and is now taken. Adding "_0" would make 261, so no
    // numbered name is possible and the result is empty.
    Write(shorter + ".txt", "");
    EXPECT_STREQ("", LFile::MakeUniqueOrderedFilePath(out, root.c_str(), shorter.c_str(), ".txt"));
}

}  // namespace
