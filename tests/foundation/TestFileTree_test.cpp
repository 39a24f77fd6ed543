// The shared test file helpers: what every app test's tree comparisons and clean-ups stand on.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "support/TestFileTree.h"
#include "support/TestUnprivileged.h"

namespace {

// Checks the shared file helpers against plain system calls. The fixture makes a new folder for a
// test through TestMakeTempFolder and removes it with TestRemoveTree, so those two helpers are
// exercised around each fixture test as well. In between, a test builds files, folders and links
// below root and compares what is left through TestContentTree, which gives relative paths with
// their contents. The last test has no fixture, because it makes its own folders and must remove
// them itself.
class TestFileTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestMakeTempFolder("ravelin-filetree");
        // A fatal failure in SetUp makes gtest skip the test body, so no test builds paths such as
        // "/f" from an empty root.
        ASSERT_FALSE(root.empty());
    }
    void TearDown() override { EXPECT_TRUE(TestRemoveTree(root)); }
    std::string root;
};

TEST_F(TestFileTreeTest, WrittenBytesReadBackWhole)
{
    const std::string big(200000, 'b');
    // The length 12 counts the null inside the text (3 + 1 + 6 + 2 bytes). Without it the string
    // would end at "nul" and the null would go untested.
    const std::string cases[] = {"", "one line\n", std::string("nul\0inside\r\n", 12), big};
    for (const std::string& data : cases) {
        ASSERT_TRUE(TestWriteFile(root + "/f", data));
        EXPECT_EQ(data, TestReadFile(root + "/f"));
    }
    // A missing file reads as the empty string, just as an empty file does. Use TestPathExists to
    // tell the two apart.
    EXPECT_EQ("", TestReadFile(root + "/missing"));
    EXPECT_FALSE(TestWriteFile(root + "/no/such/folder.txt", "x"));
    // The failed write must not leave parent folders behind that it made on the way.
    EXPECT_FALSE(TestPathExists(root + "/no"));
}

TEST_F(TestFileTreeTest, TheTreeHoldsFilesAndFoldersAndNoLinks)
{
    ASSERT_EQ(0, mkdir((root + "/sub").c_str(), 0755));
    ASSERT_EQ(0, mkdir((root + "/sub/empty").c_str(), 0755));
    ASSERT_TRUE(TestWriteFile(root + "/a.txt", "alpha"));
    ASSERT_TRUE(TestWriteFile(root + "/sub/b.bin", ""));
    // A relative link target is resolved from the folder that holds the link, so "sub" means
    // root/sub here.
    ASSERT_EQ(0, symlink("sub", (root + "/link-to-folder").c_str()));
    ASSERT_EQ(0, symlink("a.txt", (root + "/link-to-file").c_str()));
    ASSERT_EQ(0, symlink("nowhere", (root + "/dangling").c_str()));
    EXPECT_TRUE(TestPathExists(root + "/dangling"));
    // A folder appears with the value "/" and an empty file with "". None of the three links made
    // above may appear.
    EXPECT_EQ((TestTree{{"a.txt", "alpha"}, {"sub", "/"}, {"sub/b.bin", ""}, {"sub/empty", "/"}}),
              TestContentTree(root));
    // A link given as the starting path is followed, unlike links met inside the tree. The keys
    // are relative to the path given: "b.bin", not "sub/b.bin".
    EXPECT_EQ((TestTree{{"b.bin", ""}, {"empty", "/"}}), TestContentTree(root + "/link-to-folder"));
    EXPECT_EQ(TestTree{}, TestContentTree(root + "/missing"));
}

// The removal takes any name as it is (no shell), never follows a link out, and opens folders a
// test closed.
TEST_F(TestFileTreeTest, RemovalTakesOnlyTheTreeWhateverItsName)
{
    ASSERT_EQ(0, mkdir((root + "/outside").c_str(), 0755));
    ASSERT_TRUE(TestWriteFile(root + "/outside/keep.txt", "keep"));
    // This name is the start of "it's here", so a removal that cut the name at the quote would
    // take this file and fail the comparison below.
    ASSERT_TRUE(TestWriteFile(root + "/it", "sibling"));
    const std::string names[] = {"it's here", "a b; $(touch x) `y`", "-rf"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string tree = root + "/" + name;
        ASSERT_EQ(0, mkdir(tree.c_str(), 0755));
        ASSERT_EQ(0, mkdir((tree + "/closed").c_str(), 0755));
        ASSERT_EQ(0, mkdir((tree + "/closed/inner").c_str(), 0755));
        ASSERT_TRUE(TestWriteFile(tree + "/closed/inner/f.txt", "f"));
        ASSERT_EQ(0, symlink("../outside", (tree + "/link").c_str()));
        // As an ordinary user, for whom closed folders are closed.
        int result = RunUnprivileged(
            [&] {
                // The inner folder is closed first: once the outer one has mode 0, an ordinary
                // user can no longer reach the inner one to change it.
                if (chmod((tree + "/closed/inner").c_str(), 0) != 0 || chmod((tree + "/closed").c_str(), 0) != 0)
                    return 1;
                // Reaching inner would mean that the outer folder is not really closed. User 0 is
                // excepted, because mode bits do not stop it.
                if (access((tree + "/closed/inner").c_str(), F_OK) == 0 && getuid() != 0) return 2;
                return TestRemoveTree(tree) ? TestPathExists(tree) ? 4 : 0 : 3;
            },
            root.c_str());
        EXPECT_EQ(0, result) << "1 closing failed, 2 not closed, 3 removal failed, 4 left";
        EXPECT_EQ((TestTree{{"it", "sibling"}, {"outside", "/"}, {"outside/keep.txt", "keep"}}),
                  TestContentTree(root));
    }
}

TEST_F(TestFileTreeTest, AFileOrALinkIsRemovedAloneAndMissingIsDone)
{
    ASSERT_EQ(0, mkdir((root + "/target").c_str(), 0755));
    ASSERT_TRUE(TestWriteFile(root + "/target/t.txt", "t"));
    ASSERT_EQ(0, symlink("target", (root + "/link").c_str()));
    ASSERT_TRUE(TestWriteFile(root + "/file.txt", "f"));
    // The path names a link to a folder: the link goes, while target and t.txt must still be there
    // in the last comparison.
    EXPECT_TRUE(TestRemoveTree(root + "/link"));
    EXPECT_TRUE(TestRemoveTree(root + "/file.txt"));
    EXPECT_TRUE(TestRemoveTree(root + "/missing"));
    EXPECT_EQ((TestTree{{"target", "/"}, {"target/t.txt", "t"}}), TestContentTree(root));
}

TEST(TestMakeTempFolder, EachCallMakesAFreshPrivateFolder)
{
    std::string a = TestMakeTempFolder("ravelin-filetree"), b = TestMakeTempFolder("ravelin-filetree");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    struct stat st;
    // lstat looks at the path itself, so a link to a folder would not pass as a folder.
    ASSERT_EQ(0, lstat(a.c_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(0700u, st.st_mode & 07777u);
    // Searching backwards from position 0 can match only at the start, so the result is 0 exactly
    // when the path begins with this prefix.
    EXPECT_EQ(0u, a.rfind("/tmp/ravelin-filetree-", 0));
    EXPECT_TRUE(TestRemoveTree(a));
    EXPECT_TRUE(TestRemoveTree(b));
    // The slashes make the name point into a folder that does not exist, so creation fails and an
    // empty string comes back.
    EXPECT_EQ("", TestMakeTempFolder("no/such/folder"));
}

}  // namespace
