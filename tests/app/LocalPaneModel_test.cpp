// The local pane's pure parts on real folders made by the test: reading and filtering a folder,
// the date text, rename, delete and the New Folder name.
#include "LExpListItem.h"
#include "LExplorerLocalOps.h"
#include "NewFolderName.h"

#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/LFile.h"
#include "support/TestFileTree.h"

namespace {

// mkdtemp writes the final name over the X characters, so it needs a writable buffer with a
// terminating zero, which copying a string's range into a vector does not add. The result is empty
// on failure, and callers have to check for that.
std::string MakeTempFolder(const char* under)
{
    std::string t = std::string(under) + "/ravelin-localpane-XXXXXX";
    std::vector<char> buf(t.begin(), t.end());
    buf.push_back(0);
    return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

// The content is just a run of 'x', so tests tell files apart by length: "x" and "xx" are
// different files. The stream closes on return, before the code under test opens the file.
void WriteFile(const std::string& path, size_t bytes)
{
    std::ofstream f(path, std::ios::binary);
    f << std::string(bytes, 'x');
}

// Gives each test a fresh folder of its own and deletes the whole tree afterwards. Paths are built
// with P, which supplies the slash that root lacks.
class LocalFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = MakeTempFolder("/tmp");
        ASSERT_FALSE(root.empty());
    }
    void TearDown() override { LFile::DeleteFolderTree(root.c_str()); }
    std::string P(const char* name) const { return root + "/" + name; }
    // Reading and filtering are separate steps, and the order delivered by the read is kept. The
    // "d:" or "f:" prefix lets one comparison check kind, name and order together.
    std::vector<std::string> Names(const char* filter = "")
    {
        std::vector<LExpListItem> items;
        EXPECT_TRUE(LExplorerReadFolder(root.c_str(), items));
        std::vector<std::string> names;
        for (const auto& i : items)
            if (LExplorerFilterKeeps(i, filter)) names.push_back(std::string(i.isFolder ? "d:" : "f:") + i.name);
        return names;
    }
    std::string root;
};

TEST_F(LocalFolder, DotNamesHiddenFoldersFirstThenByteOrder)
{
    mkdir(P("b-folder").c_str(), 0755);
    mkdir(P("Archive").c_str(), 0755);
    mkdir(P(".hidden-folder").c_str(), 0755);
    WriteFile(P("a.txt"), 3);
    WriteFile(P("B.txt"), 3);
    WriteFile(P(".profile"), 3);
    // A relative link target is resolved from the folder that holds the link, so this one works
    // whatever the current directory is.
    ASSERT_EQ(0, symlink("b-folder", P("c-link").c_str()));
    ASSERT_EQ(0, symlink("missing", P("dangling").c_str()));
    // A link to a folder is listed among the folders, while a link to nothing counts as a file.
    // Byte order puts "B.txt" before "a.txt".
    EXPECT_EQ((std::vector<std::string>{"d:Archive", "d:b-folder", "d:c-link", "f:B.txt", "f:a.txt", "f:dangling"}),
              Names());
}

// A filter applies to files only, so the folder stays in each result, even for "txtx", which
// matches no file.
TEST_F(LocalFolder, FilterKeepsFoldersAndMatchesFileNamesWithoutCase)
{
    mkdir(P("Archive").c_str(), 0755);
    WriteFile(P("notes.TXT"), 1);
    WriteFile(P("photo.jpg"), 1);
    EXPECT_EQ((std::vector<std::string>{"d:Archive", "f:notes.TXT"}), Names("txt"));
    EXPECT_EQ((std::vector<std::string>{"d:Archive", "f:notes.TXT", "f:photo.jpg"}), Names(""));
    EXPECT_EQ((std::vector<std::string>{"d:Archive"}), Names("txtx"));
}

TEST_F(LocalFolder, SizesExtensionsAndTimes)
{
    WriteFile(P("archive.tar.gz"), 9 * 1024);
    WriteFile(P("README"), 0);
    // The first entry is the access time, which UTIME_OMIT leaves unchanged, and the second sets
    // the modification time to a known second.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, P("README").c_str(), times, 0));
    std::vector<LExpListItem> items;
    ASSERT_TRUE(LExplorerReadFolder(root.c_str(), items));
    ASSERT_EQ(2u, items.size());
    // Capital letters come first in byte order, so README is item 0. It has no dot and therefore
    // an empty extension, while "archive.tar.gz" yields only the part after its last dot.
    EXPECT_STREQ("README", items[0].name);
    EXPECT_STREQ("", items[0].extension);
    EXPECT_EQ(1700000000, items[0].modified);
    EXPECT_STREQ("gz", items[1].extension);
    EXPECT_EQ(9u * 1024, items[1].size);

    char out[260];
    // The date text is in local time, so the zone is fixed, and tzset makes the C library take it
    // over. A time of 0 gives an empty text instead of a date in 1970.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_STREQ("2023-11-14 22:13:20", LExplorerFormatModified(out, 1700000000));
    EXPECT_STREQ("", LExplorerFormatModified(out, 0));
}

TEST_F(LocalFolder, UnreadableOrMissingFolderListsNothing)
{
    // The list starts with three items to show that a failed read empties it and does not leave
    // the previous folder's content.
    std::vector<LExpListItem> items(3);
    EXPECT_FALSE(LExplorerReadFolder(P("missing").c_str(), items));
    EXPECT_TRUE(items.empty());
    WriteFile(P("file"), 1);
    EXPECT_FALSE(LExplorerReadFolder(P("file").c_str(), items));
}

// The system's rename call silently replaces an existing file, so an occupied name has to be
// detected beforehand. Names with a slash, as well as "." and "..", are refused because they would
// point outside the folder or at no new item.
TEST_F(LocalFolder, RenameRefusesBadNamesAndNeverReplaces)
{
    WriteFile(P("a.txt"), 1);
    WriteFile(P("b.txt"), 2);
    mkdir(P("sub").c_str(), 0755);
    struct Case {
        const char* newName;
        LExplorerRenameResult result;
    } cases[] = {
        {"b.txt", kLExplorerRenameExists},
        {"", kLExplorerRenameRefusedName},
        {".", kLExplorerRenameRefusedName},
        {"..", kLExplorerRenameRefusedName},
        {"x/y", kLExplorerRenameRefusedName},
        {"sub", kLExplorerRenameExists},
        {"../a.txt", kLExplorerRenameRefusedName},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, LExplorerRenameItem(root.c_str(), "a.txt", c.newName)) << c.newName;
        // Both files are compared after every attempt, since the result code alone would not show
        // that "b.txt" had been overwritten.
        EXPECT_EQ("x", TestReadFile(P("a.txt"))) << c.newName;
        EXPECT_EQ("xx", TestReadFile(P("b.txt"))) << c.newName;
    }
    // A missing source has its own result, apart from a refused or occupied name.
    EXPECT_EQ(kLExplorerRenameFailed, LExplorerRenameItem(root.c_str(), "missing", "c.txt"));
    EXPECT_EQ(kLExplorerRenamed, LExplorerRenameItem(root.c_str(), "a.txt", "c.txt"));
    EXPECT_FALSE(TestPathExists(P("a.txt")));
    EXPECT_EQ("x", TestReadFile(P("c.txt")));
}

// /dev/shm is a memory file system, so a rename from there into /tmp crosses volumes.
class CrossVolume : public LocalFolder {
protected:
    void SetUp() override
    {
        // The base creates root, the destination volume. The source folder is made afterwards on
        // the other one.
        LocalFolder::SetUp();
        other = MakeTempFolder("/dev/shm");
        ASSERT_FALSE(other.empty());
        struct stat a, b;
        ASSERT_EQ(0, stat(root.c_str(), &a));
        ASSERT_EQ(0, stat(other.c_str(), &b));
        ASSERT_NE(a.st_dev, b.st_dev) << "/tmp and /dev/shm must be different file systems for this test";
    }
    void TearDown() override
    {
        LFile::DeleteFolderTree(other.c_str());
        LocalFolder::TearDown();
    }
    // Lists entries in the destination whose names begin with ".ltmp", the mark of a temporary
    // copy. It reads the directory itself because LExplorerReadFolder hides names that start with
    // a dot. A folder that cannot be opened yields an empty list.
    std::vector<std::string> Leftovers()
    {
        std::vector<std::string> names;
        DIR* d = opendir(root.c_str());
        while (struct dirent* e = d ? readdir(d) : nullptr)
            if (strncmp(e->d_name, ".ltmp", 5) == 0) names.push_back(e->d_name);
        if (d) closedir(d);
        return names;
    }
    std::string other;
};

TEST_F(CrossVolume, FileAndFolderAreCopiedThenTheOriginalsRemoved)
{
    WriteFile(other + "/big.bin", 300000);
    mkdir((other + "/tree").c_str(), 0750);
    WriteFile(other + "/tree/inner.txt", 5);
    ASSERT_EQ(0, symlink("inner.txt", (other + "/tree/link").c_str()));
    EXPECT_TRUE(LExplorerMoveByCopy((other + "/big.bin").c_str(), P("big.bin").c_str()));
    EXPECT_EQ(std::string(300000, 'x'), TestReadFile(P("big.bin")));
    EXPECT_FALSE(TestPathExists(other + "/big.bin"));
    EXPECT_TRUE(LExplorerMoveByCopy((other + "/tree").c_str(), P("tree").c_str()));
    EXPECT_EQ("xxxxx", TestReadFile(P("tree/inner.txt")));
    // readlink adds no terminating zero, so the buffer is cleared and one byte is held back. The
    // result 9 is the length of "inner.txt", which shows that the link was copied as a link,
    // because the call fails on a regular file.
    char target[260] = {0};
    EXPECT_EQ(9, readlink(P("tree/link").c_str(), target, sizeof target - 1));
    struct stat st;
    ASSERT_EQ(0, stat(P("tree").c_str(), &st));
    // The mask 07777 removes the file type bits and leaves the permissions. The folder was made
    // with 0750, which differs from the common 0755, so a copy made with default permissions would
    // be noticed.
    EXPECT_EQ(0750u, st.st_mode & 07777);
    EXPECT_FALSE(TestPathExists(other + "/tree"));
    EXPECT_TRUE(Leftovers().empty());
}

// The two files differ in length, so the contents show that neither took the other's place. A
// refused move must also leave no temporary copy behind.
TEST_F(CrossVolume, AnItemAtTheTargetIsNeverReplacedAndTheOriginalStays)
{
    WriteFile(other + "/a.txt", 3);
    WriteFile(P("a.txt"), 1);
    EXPECT_FALSE(LExplorerMoveByCopy((other + "/a.txt").c_str(), P("a.txt").c_str()));
    EXPECT_EQ("x", TestReadFile(P("a.txt")));
    EXPECT_EQ("xxx", TestReadFile(other + "/a.txt"));
    EXPECT_TRUE(Leftovers().empty());
}

// The tree mixes a file that can be copied with a FIFO that cannot, so the move fails as a whole.
// The originals may be removed only after the copy is complete, and a partial copy must not appear
// under the target name.
TEST_F(CrossVolume, AnIncompleteCopyLeavesNothingAndKeepsTheOriginal)
{
    mkdir((other + "/tree").c_str(), 0755);
    WriteFile(other + "/tree/ok.txt", 2);
    // The copy takes regular files, folders and links only: a FIFO makes it incomplete.
    ASSERT_EQ(0, mkfifo((other + "/tree/pipe").c_str(), 0600));
    EXPECT_FALSE(LExplorerMoveByCopy((other + "/tree").c_str(), P("tree").c_str()));
    EXPECT_FALSE(TestPathExists(P("tree")));
    EXPECT_EQ("xx", TestReadFile(other + "/tree/ok.txt"));
    EXPECT_TRUE(TestPathExists(other + "/tree/pipe"));
    EXPECT_TRUE(Leftovers().empty());
}

// Surrounding blanks and tabs are trimmed, and inner ones are kept. Separators and the other
// listed punctuation are refused, while bytes above 0x7F pass through unchanged.
TEST(NewFolderName, TrimmedAndRefused)
{
    struct Case {
        const char* text;
        bool ok;
        const char* name;
    } cases[] = {
        {"New", true, "New"},
        {"  two words \t", true, "two words"},
        {"", false, ""},
        {"   ", false, ""},
        {"/", false, ""},
        {"a/b", false, ""},
        {"a\\b", false, ""},
        {"a:b", false, ""},
        {"a*b", false, ""},
        {"a?b", false, ""},
        {"<a>", false, ""},
        {"a|b", false, ""},
        {"\xC3\xA9t\xC3\xA9", true, "\xC3\xA9t\xC3\xA9"},
    };
    for (const Case& c : cases) {
        // The buffer is not initialised, so the comparison on refused rows proves that the
        // function itself writes an empty name.
        char out[260];
        EXPECT_EQ(c.ok, NewFolderNameClean(c.text, out)) << c.text;
        EXPECT_STREQ(c.name, out) << c.text;
    }
    char out[260];
    // 260 characters plus the terminating zero need 261 bytes, one more than the buffer has. The
    // name is refused and not shortened.
    EXPECT_FALSE(NewFolderNameClean(std::string(260, 'n').c_str(), out));
}

// Following the link would delete the contents of the folder it points to, so the link itself has
// to go and "keep.txt" must remain. A real folder is removed with everything in it.
TEST_F(LocalFolder, DeleteRemovesALinkToAFolderAsALink)
{
    mkdir(P("target").c_str(), 0755);
    WriteFile(P("target/keep.txt"), 4);
    ASSERT_EQ(0, symlink("target", P("link").c_str()));
    mkdir(P("tree").c_str(), 0755);
    mkdir(P("tree/inner").c_str(), 0755);
    WriteFile(P("tree/inner/f"), 1);
    WriteFile(P("plain"), 1);
    EXPECT_TRUE(LExplorerDeleteItem(P("link").c_str()));
    EXPECT_FALSE(TestPathExists(P("link")));
    EXPECT_EQ("xxxx", TestReadFile(P("target/keep.txt")));
    EXPECT_TRUE(LExplorerDeleteItem(P("tree").c_str()));
    EXPECT_FALSE(TestPathExists(P("tree")));
    EXPECT_TRUE(LExplorerDeleteItem(P("plain").c_str()));
    // The item is already gone, and deleting it again reports failure.
    EXPECT_FALSE(LExplorerDeleteItem(P("plain").c_str()));
}

// Success means that this call made the folder. An existing folder or a file of the same name both
// give false.
TEST_F(LocalFolder, CreateFolderOnlyWhenNew)
{
    EXPECT_TRUE(LExplorerCreateFolder(P("New").c_str()));
    EXPECT_FALSE(LExplorerCreateFolder(P("New").c_str()));
    WriteFile(P("file"), 1);
    EXPECT_FALSE(LExplorerCreateFolder(P("file").c_str()));
}

}  // namespace
