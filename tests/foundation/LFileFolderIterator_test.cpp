// The folder iterator over a real temporary folder.
#include "foundation/LFileFolderIterator.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <set>
#include <string>

#include "foundation/support/LFileTestFolder.h"

namespace {

class LFileFolderIteratorTest : public LFileTestFolder {
protected:
    // Open already stands on the first match, so the entry is read before Next is called; calling
    // Next first would lose it. A failed open gives an empty set. Names go into a set because a
    // folder is read in no fixed order.
    std::set<std::string> Walk(LFile::FolderIterator& it, bool opened)
    {
        std::set<std::string> names;
        for (bool more = opened; more; more = it.Next())
            names.insert(it.entry.d_name);
        // The walk closes its own handle when it runs out of entries, so no caller has to.
        EXPECT_EQ(nullptr, it.dir);
        return names;
    }
};

TEST_F(LFileFolderIteratorTest, PatternIsMatchedWithoutCase)
{
    Write("Notes.txt", "");
    Write("b.TXT", "");
    Write("c.txt.bak", "");
    LFile::FolderIterator it;
    // The pattern must cover the whole name, which is why c.txt.bak is left out.
    EXPECT_EQ((std::set<std::string>{"Notes.txt", "b.TXT"}), Walk(it, it.Open(root.c_str(), "*.TXT")));
}

TEST_F(LFileFolderIteratorTest, BaseSkipsDotsAndMetadataAllFilesDoesNot)
{
    MakeFolder("__MACOSX");
    Write("__MACOSXjunk", "");
    Write("x", "");
    LFile::FolderIterator base;
    // The base iterator goes by the start of the name, so __MACOSXjunk is skipped along with
    // __MACOSX itself.
    EXPECT_EQ((std::set<std::string>{"x"}), Walk(base, base.Open(root.c_str(), "*")));
    LFile::FolderIteratorAllFiles all;
    EXPECT_EQ((std::set<std::string>{".", "..", "__MACOSX", "__MACOSXjunk", "x"}), Walk(all, all.Open(root.c_str(), "*")));
}

TEST_F(LFileFolderIteratorTest, OpenFailsForMissingFilesAndLongPaths)
{
    Write("file", "");
    LFile::FolderIterator it;
    EXPECT_FALSE(it.Open(Path("missing").c_str(), "*"));
    EXPECT_EQ(nullptr, it.dir);
    EXPECT_FALSE(it.Open(Path("file").c_str(), "*"));  // not a folder
    // False covers an empty result as well as an error, and no handle stays open in either case.
    EXPECT_FALSE(it.Open(root.c_str(), "*.none"));     // nothing matches
    EXPECT_EQ(nullptr, it.dir);
    // Asterisks alone would match any name, so only the length can make this fail.
    std::string longPattern(300, '*');
    EXPECT_FALSE(it.Open(root.c_str(), longPattern.c_str()));
}

TEST_F(LFileFolderIteratorTest, OpenWithOnePath)
{
    Write("a.txt", "");
    Write("b.txt", "");
    MakeFolder("sub");
    Write("sub/c", "");
    Link("a.txt", "link");
    LFile::FolderIterator it;
    EXPECT_EQ((std::set<std::string>{"a.txt"}), Walk(it, it.Open(Path("a.txt").c_str())));
    // For a file, the iterator's folder is the one that holds it; a path to a folder walks its
    // contents instead.
    EXPECT_STREQ(root.c_str(), it.folder);
    EXPECT_EQ((std::set<std::string>{"link"}), Walk(it, it.Open(Path("link").c_str())));  // a link counts as its file
    EXPECT_EQ((std::set<std::string>{"c"}), Walk(it, it.Open(Path("sub").c_str())));
    EXPECT_TRUE(Walk(it, it.Open(Path("*.txt").c_str())).empty());  // a wildcard path matches nothing
}

TEST_F(LFileFolderIteratorTest, ReopenClosesTheOpenHandleAndHandlesAreCloseOnExec)
{
    Write("a", "");
    Write("b", "");
    LFile::FolderIterator it;
    ASSERT_TRUE(it.Open(root.c_str(), "*"));
    EXPECT_TRUE(fcntl(dirfd(it.dir), F_GETFD) & FD_CLOEXEC);
    // The system hands out the lowest free number, so the numbers match only if the old handle is
    // closed before the new one is opened.
    int first = dirfd(it.dir);
    ASSERT_TRUE(it.Open(root.c_str(), "*"));
    EXPECT_EQ(first, dirfd(it.dir));  // the first descriptor was closed and its number reused
}

}  // namespace
