// Tree operations on a real temporary tree holding symbolic links inside it, links pointing
// outside it and a link loop: nothing outside the tree is touched and no walk loops.
#include "foundation/LFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>

#include <string>

#include "foundation/support/LFileTestFolder.h"
#include "support/TestUnprivileged.h"

namespace {

// Each test gets a fresh tree, runs one kind of operation on it and then calls
// ExpectOutsideUntouched. Damage done through a link would show up there.
class LFileTreeTest : public LFileTestFolder {
protected:
    // tree/            the tree the operations work on
    //   f1, sub/f2, sub/deeper/f3
    //   in-link -> sub              (link to a folder inside)
    //   out-link -> ../outside      (link to a folder outside)
    //   out-file -> ../outside/keep (link to a file outside)
    //   sub/loop -> ..              (link back up)
    // outside/keep, outside/inner/also
    void SetUp() override
    {
        LFileTestFolder::SetUp();
        MakeFolder("outside");
        MakeFolder("outside/inner");
        // Mode 0600 differs from the 0755 that SetFolderSecurityAllAccess sets, so a mode change
        // that went through a link can be seen.
        Write("outside/keep", "keep", 0600);
        Write("outside/inner/also", "also", 0600);
        MakeFolder("tree");
        MakeFolder("tree/sub");
        MakeFolder("tree/sub/deeper");
        Write("tree/f1", "one", 0600);
        Write("tree/sub/f2", "two", 0600);
        Write("tree/sub/deeper/f3", "three", 0600);
        // Relative link targets count from the folder that holds the link, not from the working
        // folder. "../outside" in tree therefore means root/outside, and ".." in tree/sub leads
        // back to tree.
        Link("sub", "tree/in-link");
        Link("../outside", "tree/out-link");
        Link("../outside/keep", "tree/out-file");
        Link("..", "tree/sub/loop");
    }

    // Checks contents as well as modes, because an operation could leave the files in place and
    // still change their permissions through a link.
    void ExpectOutsideUntouched()
    {
        EXPECT_EQ("keep", Read("outside/keep"));
        EXPECT_EQ("also", Read("outside/inner/also"));
        EXPECT_EQ(0600u, Mode("outside/keep"));
        EXPECT_EQ(0600u, Mode("outside/inner/also"));
        EXPECT_EQ(0755u, Mode("outside/inner"));
    }
};

TEST_F(LFileTreeTest, DeleteFolderTreeRemovesLinksNotTheirTargets)
{
    // The tree includes the link loop, so this also shows that the walk ends: a link is removed as
    // an entry and never entered.
    EXPECT_TRUE(LFile::DeleteFolderTree(Path("tree").c_str()));
    EXPECT_FALSE(Exists("tree"));
    ExpectOutsideUntouched();
}

TEST_F(LFileTreeTest, DeleteFolderTreeAlwaysRemovesLinksNotTheirTargets)
{
    EXPECT_TRUE(LFile::DeleteFolderTreeAlways(Path("tree").c_str()));
    EXPECT_FALSE(Exists("tree"));
    ExpectOutsideUntouched();
}

TEST_F(LFileTreeTest, DeleteFolderTreeOnALinkLeavesTheLinkedFolderAlone)
{
    Link(Path("outside"), "link-to-outside");
    EXPECT_FALSE(LFile::DeleteFolderTree(Path("link-to-outside").c_str()));
    // With a trailing slash the system resolves the link and reports the folder behind it. A plain
    // link check on this text would miss it, so this form has its own case.
    EXPECT_FALSE(LFile::DeleteFolderTree((Path("link-to-outside") + "/").c_str()));
    EXPECT_TRUE(IsLink("link-to-outside"));
    ExpectOutsideUntouched();
    EXPECT_FALSE(LFile::DeleteFolderTree(""));
    EXPECT_FALSE(LFile::DeleteFolderTree(Path("outside/keep").c_str()));  // a file is no folder
    EXPECT_EQ("keep", Read("outside/keep"));
}

TEST_F(LFileTreeTest, DeleteFolderTreeReportsWhatItCouldNotRemove)
{
    // Removing a file needs write permission on its folder. 0500 still allows listing it, so the
    // walk reaches f3 and fails only at the unlink.
    ASSERT_EQ(0, chmod(Path("tree/sub/deeper").c_str(), 0500));  // its file cannot be unlinked
    // As an ordinary user: root ignores folder permissions.
    const std::string tree = Path("tree");
    // The function turns success into 1 and failure into 0, so the expected 0 means that the
    // incomplete removal was reported.
    EXPECT_EQ(0, RunUnprivileged([&] { return LFile::DeleteFolderTree(tree.c_str()) ? 1 : 0; }, root.c_str()));
    EXPECT_EQ("three", Read("tree/sub/deeper/f3"));
    ExpectOutsideUntouched();
}

// Sets or clears the immutable inode flag; false where the process or the file system cannot.
bool SetImmutable(const std::string& path, bool on)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    // The current flags are read first so that the others are written back unchanged. If reading
    // fails, the && below skips the write, which would otherwise store flags that were never read.
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
}

TEST_F(LFileTreeTest, DeleteFolderTreeAlwaysClearsTheImmutableFlag)
{
    // Setting the flag normally takes a privilege that test runs often lack, and some file systems
    // have no such flags.
    if (!SetImmutable(Path("tree/sub/f2"), true))
        GTEST_SKIP() << "no permission to set inode flags here";
    // An immutable file cannot be unlinked even by root, so the ordinary call has to fail and
    // leave f2. DeleteFolderTreeAlways then works on whatever that first call left of the tree.
    EXPECT_FALSE(LFile::DeleteFolderTree(Path("tree").c_str()));
    EXPECT_EQ("two", Read("tree/sub/f2"));
    EXPECT_TRUE(LFile::DeleteFolderTreeAlways(Path("tree").c_str()));
    EXPECT_FALSE(Exists("tree"));
    if (Exists("tree/sub/f2"))
        SetImmutable(Path("tree/sub/f2"), false);  // let the fixture clean up
    ExpectOutsideUntouched();
}

TEST_F(LFileTreeTest, DeleteFolderAndFilesKeepsSubfolders)
{
    // False here does not mean that nothing happened. The files and links directly in tree are
    // gone, while the real folder sub stays with its contents and keeps tree from being removed.
    EXPECT_FALSE(LFile::DeleteFolderAndFiles(Path("tree").c_str()));
    EXPECT_FALSE(Exists("tree/f1"));
    EXPECT_FALSE(Exists("tree/in-link"));
    EXPECT_FALSE(Exists("tree/out-link"));
    EXPECT_FALSE(Exists("tree/out-file"));
    EXPECT_EQ("two", Read("tree/sub/f2"));
    ExpectOutsideUntouched();
    MakeFolder("flat");
    Write("flat/a", "a");
    // A link to a folder counts as a file here, so it does not stop "flat" from being emptied and
    // removed.
    Link(Path("outside"), "flat/l");
    EXPECT_TRUE(LFile::DeleteFolderAndFiles(Path("flat").c_str()));
    EXPECT_FALSE(Exists("flat"));
    ExpectOutsideUntouched();
}

TEST_F(LFileTreeTest, CopyFolderFilesCopiesLinksAsLinks)
{
    // Neither "copy" nor "nested" exists yet, so the copy has to create the missing ancestors of
    // its destination.
    EXPECT_TRUE(LFile::CopyFolderFiles(Path("tree").c_str(), Path("copy/nested").c_str()));
    EXPECT_EQ("one", Read("copy/nested/f1"));
    EXPECT_EQ("two", Read("copy/nested/sub/f2"));
    EXPECT_EQ("three", Read("copy/nested/sub/deeper/f3"));
    EXPECT_EQ(0600u, Mode("copy/nested/sub/deeper/f3"));
    EXPECT_TRUE(IsLink("copy/nested/in-link"));
    EXPECT_TRUE(IsLink("copy/nested/out-link"));
    EXPECT_TRUE(IsLink("copy/nested/sub/loop"));
    // The link text is copied unchanged. Seen from copy/nested it now means copy/outside, which
    // does not exist, and that is accepted.
    EXPECT_EQ("../outside", LinkTarget("copy/nested/out-link"));
    ExpectOutsideUntouched();
}

TEST_F(LFileTreeTest, CopyFolderFilesIntoItselfTerminates)
{
    // The destination lies inside the source, so the walk meets files it has just written. It has
    // to leave the destination out, or it would keep copying its own output one level deeper each
    // time.
    EXPECT_TRUE(LFile::CopyFolderFiles(Path("tree").c_str(), Path("tree/sub/copy").c_str()));
    EXPECT_EQ("one", Read("tree/sub/copy/f1"));
    EXPECT_EQ("three", Read("tree/sub/copy/sub/deeper/f3"));
    EXPECT_FALSE(Exists("tree/sub/copy/sub/copy"));
}

TEST_F(LFileTreeTest, CopyFolderFilesDoesNotWriteThroughALinkInTheDestination)
{
    MakeFolder("dst");
    Link(Path("outside"), "dst/sub");  // where the tree has a real folder "sub"
    // Following dst/sub would put f2 into the outside folder. The call refuses that part and
    // returns false, yet f1 is still copied, so a failed call can leave a partial copy.
    EXPECT_FALSE(LFile::CopyFolderFiles(Path("tree").c_str(), Path("dst").c_str()));
    EXPECT_FALSE(Exists("outside/f2"));
    ExpectOutsideUntouched();
    EXPECT_EQ("one", Read("dst/f1"));
}

TEST_F(LFileTreeTest, CopyFolderFilesNeedsAFolder)
{
    EXPECT_FALSE(LFile::CopyFolderFiles(Path("tree/f1").c_str(), Path("c1").c_str()));
    EXPECT_FALSE(LFile::CopyFolderFiles(Path("missing").c_str(), Path("c2").c_str()));
    // The source is checked before the destination is created, so a refused call leaves no empty
    // folder behind.
    EXPECT_FALSE(Exists("c1"));
    EXPECT_FALSE(Exists("c2"));
}

TEST_F(LFileTreeTest, SetFolderSecurityAllAccessStaysInTheTree)
{
    EXPECT_TRUE(LFile::SetFolderSecurityAllAccess(Path("tree").c_str()));
    EXPECT_EQ(0755u, Mode("tree"));
    // Files get 0755 as well, not only folders, whatever mode they had before.
    EXPECT_EQ(0755u, Mode("tree/f1"));
    EXPECT_EQ(0755u, Mode("tree/sub/deeper"));
    EXPECT_EQ(0755u, Mode("tree/sub/deeper/f3"));
    EXPECT_TRUE(IsLink("tree/out-link"));
    ExpectOutsideUntouched();
    // A link given as the path itself is not followed either.
    EXPECT_FALSE(LFile::SetFolderSecurityAllAccess(Path("tree/out-file").c_str()));
    ExpectOutsideUntouched();
}

TEST_F(LFileTreeTest, SetFolderSecurityAllAccessOpensClosedFolders)
{
    // With mode 0 an ordinary owner can neither list nor enter the folder. Its mode has to be
    // changed before the walk goes into it, otherwise f2 would not be reached.
    ASSERT_EQ(0, chmod(Path("tree/sub").c_str(), 0));
    EXPECT_TRUE(LFile::SetFolderSecurityAllAccess(Path("tree").c_str()));
    EXPECT_EQ(0755u, Mode("tree/sub"));
    EXPECT_EQ(0755u, Mode("tree/sub/f2"));
}

}  // namespace
