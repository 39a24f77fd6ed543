// Single-file operations on a real temporary folder: existence, folder creation, containment,
// copying (new and replacing), the quarantine attribute.
#include "foundation/LFile.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/xattr.h>

#include <string>

#include "foundation/support/LConcurrentReader.h"
#include "foundation/support/LFileTestFolder.h"

namespace {

// Adds two helpers to the temporary folder fixture. The tests build their paths with Path(), so
// what they create lies under root.
class LFileOperationsTest : public LFileTestFolder {
protected:
    bool XattrsWork()
    {
        // Setting an attribute on a throwaway file shows whether the file system takes user
        // attributes. Where it does not, callers leave out their attribute checks instead of
        // failing. The probe file stays in the folder, which matters to a test that counts
        // entries.
        Write("xattr-probe", "");
        return setxattr(Path("xattr-probe").c_str(), "user.probe", "1", 1, 0) == 0;
    }
    // A path of more than 259 characters that really exists.
    std::string MakeLongExistingPath()
    {
        std::string p = root;
        // Each round adds 51 characters and creates that level, since mkdir makes just one folder
        // at a time. The loop stops at the first length above 259, so a root of 20 characters ends
        // at 20 + 5 * 51 = 275.
        while (p.size() <= 259) {
            p += "/" + std::string(50, 'd');
            mkdir(p.c_str(), 0755);
        }
        return p;
    }
};

TEST_F(LFileOperationsTest, TestFileExistsTable)
{
    Write("file", "x");
    MakeFolder("folder");
    Link(Path("file"), "link");
    // The link itself exists but its target does not. The expected false shows that TestFileExists
    // follows links and answers for the target.
    Link(Path("missing"), "dangling");
    EXPECT_TRUE(LFile::TestFileExists(Path("file").c_str()));
    EXPECT_TRUE(LFile::TestFileExists(Path("folder").c_str()));
    EXPECT_TRUE(LFile::TestFileExists(Path("link").c_str()));
    EXPECT_FALSE(LFile::TestFileExists(Path("dangling").c_str()));
    EXPECT_FALSE(LFile::TestFileExists(Path("missing").c_str()));
    EXPECT_FALSE(LFile::TestFileExists(""));
    EXPECT_FALSE(LFile::TestFileExists(nullptr));
}

TEST_F(LFileOperationsTest, PathsLongerThan259AreRefused)
{
    // The path has to exist. Otherwise the calls below could return false because nothing is
    // there, and the length limit would go untested.
    std::string longPath = MakeLongExistingPath();
    ASSERT_GT(longPath.size(), 259u);
    EXPECT_FALSE(LFile::TestFileExists(longPath.c_str()));
    EXPECT_FALSE(LFile::CreateFolderTree((longPath + "/x").c_str()));
    EXPECT_FALSE(LFile::CopyFile(longPath.c_str(), Path("copy").c_str()));
    EXPECT_FALSE(LFile::DeleteFolderTree(longPath.c_str()));
    EXPECT_FALSE(LFile::IsSubFolder(root.c_str(), longPath.c_str()));
    struct stat st;
    // The system itself accepts this length, so a direct stat can prove that DeleteFolderTree left
    // the folder in place.
    EXPECT_EQ(0, stat(longPath.c_str(), &st));  // nothing was touched
    EXPECT_FALSE(Exists("copy"));
}

TEST_F(LFileOperationsTest, CreateFolderTreeCreatesMissingAncestors)
{
    std::string z = Path("x/y/z");
    EXPECT_TRUE(LFile::CreateFolderTree(z.c_str()));
    EXPECT_TRUE(IsFolder("x/y/z"));
    // False also means that the folder was there before the call, so a caller cannot read it as
    // "the folder is missing".
    EXPECT_FALSE(LFile::CreateFolderTree(z.c_str()));  // exists already
    EXPECT_TRUE(LFile::CreateFolderTree(Path("p/q/").c_str()));
    EXPECT_TRUE(IsFolder("p/q"));
    Write("file", "");
    // A plain file in the middle of the path cannot become a folder, so the call has to fail.
    EXPECT_FALSE(LFile::CreateFolderTree(Path("file/sub").c_str()));
    EXPECT_FALSE(LFile::CreateFolderTree(""));
}

TEST_F(LFileOperationsTest, CreateFolderTreeHonoursTheCreationMask)
{
    // The mask belongs to the whole process. It is put back before the ASSERT, because a failing
    // ASSERT leaves the function at once and later tests would inherit 027. Folders asked for with
    // 0777 end up as 0777 & ~027 = 0750, the created ancestor as well as the last one.
    mode_t old = umask(027);
    bool created = LFile::CreateFolderTree(Path("m/n").c_str());
    umask(old);
    ASSERT_TRUE(created);
    EXPECT_EQ(0750u, Mode("m"));
    EXPECT_EQ(0750u, Mode("m/n"));
}

TEST_F(LFileOperationsTest, IsSubFolderTable)
{
    MakeFolder("a");
    MakeFolder("a/b");
    MakeFolder("a/b/c");
    MakeFolder("ab");
    Link(Path("a"), "link-to-a");
    // The rows fix these rules: a folder contains itself, names are compared as whole components
    // ("ab" is not in "a"), and links are resolved on both sides. The path may be missing in part
    // or entirely, but the folder must exist, and a relative path is never inside.
    const struct {
        std::string folder, path;
        bool inside;
    } cases[] = {
        {Path("a"), Path("a"), true},
        {Path("a"), Path("a/b/c"), true},
        {Path("a"), Path("a/missing/deeper/still"), true},
        {Path("a"), Path("ab"), false},
        {Path("a"), root, false},
        {Path("a/b"), Path("a"), false},
        {Path("a"), Path("link-to-a/b"), true},
        {Path("link-to-a"), Path("a/b/c"), true},
        {Path("a"), "/nonexistent-ravelin/x/y", false},
        {Path("missing"), Path("missing/x"), false},
        {"/", Path("a/b"), true},
        {"/", "/nonexistent-ravelin/x/y", true},
        {"/", "/", true},
        {Path("a"), "relative/path", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.inside, LFile::IsSubFolder(c.folder.c_str(), c.path.c_str())) << c.folder << " / " << c.path;
}

TEST_F(LFileOperationsTest, CopyFileToNewFileKeepsModeAndAttributes)
{
    Write("src", "content", 0640);
    bool xattrs = XattrsWork();
    if (xattrs)
        ASSERT_EQ(0, setxattr(Path("src").c_str(), "user.tag", "v1", 2, 0));
    ASSERT_TRUE(LFile::CopyFile(Path("src").c_str(), Path("dst").c_str()));
    EXPECT_EQ("content", Read("dst"));
    EXPECT_EQ(0640u, Mode("dst"));
    if (xattrs) {
        // getxattr adds no terminating zero and only the two bytes of "v1" were stored, so the
        // zeroed buffer is what makes the string comparison valid.
        char value[16] = {0};
        EXPECT_EQ(2, getxattr(Path("dst").c_str(), "user.tag", value, sizeof value));
        EXPECT_STREQ("v1", value);
    }
}

TEST_F(LFileOperationsTest, CopyFileReplacesAnExistingFileInOneStep)
{
    Write("src", "new content", 0600);
    Write("dst", "old", 0644);
    struct stat before;
    // The inode number is taken before the copy. A rename puts another inode under the name, while
    // writing into the old file would keep it.
    ASSERT_EQ(0, stat(Path("dst").c_str(), &before));
    ASSERT_TRUE(LFile::CopyFile(Path("src").c_str(), Path("dst").c_str()));
    EXPECT_EQ("new content", Read("dst"));
    EXPECT_EQ(0600u, Mode("dst"));  // the copy's metadata
    struct stat after;
    ASSERT_EQ(0, stat(Path("dst").c_str(), &after));
    EXPECT_NE(before.st_ino, after.st_ino);  // renamed over, not rewritten in place
    // Nothing but the two files: no temporary file is left next to it.
    DIR* d = opendir(root.c_str());
    // Names with a leading dot are skipped, which drops "." and "..", except those starting with
    // ".ltmp". A leftover temporary file would therefore raise the count above src and dst.
    int entries = 0;
    while (struct dirent* e = readdir(d))
        if (e->d_name[0] != '.' || strncmp(e->d_name, ".ltmp", 5) == 0)
            entries++;
    closedir(d);
    EXPECT_EQ(2, entries);
}

TEST_F(LFileOperationsTest, CopyFileReplaceNeverShowsAPartialFile)
{
    // The contents differ in both letter and length, so a mixture or a cut file equals neither of
    // them.
    std::string a(300000, 'a'), b(200000, 'b');
    Write("a", a);
    Write("b", b);
    Write("dst", a);
    LConcurrentReader reader(Path("dst"), {a, b}, LConcurrentReaderPlainRead);
    ASSERT_TRUE(reader.Started());
    // dst starts as a and the even rounds copy b, so every round really changes the content.
    for (int i = 0; i < 100; i++)
        ASSERT_TRUE(LFile::CopyFile(Path(i % 2 ? "a" : "b").c_str(), Path("dst").c_str()));
    unsigned reads, torn, unreadable;
    reader.Finish(reads, torn, unreadable);
    // Without at least one read the two zero counts below would prove nothing.
    EXPECT_GT(reads, 0u);
    EXPECT_EQ(0u, torn);
    EXPECT_EQ(0u, unreadable);
}

TEST_F(LFileOperationsTest, CopyFileCopiesALinkAsALink)
{
    Write("target", "t");
    // The target is a bare relative name. Finding the same text in the copy shows that the link
    // was neither resolved nor rewritten.
    Link("target", "src-link");
    ASSERT_TRUE(LFile::CopyFile(Path("src-link").c_str(), Path("dst-link").c_str()));
    EXPECT_TRUE(IsLink("dst-link"));
    EXPECT_EQ("target", LinkTarget("dst-link"));
}

TEST_F(LFileOperationsTest, CopyFileDoesNotWriteThroughALinkAtTheDestination)
{
    MakeFolder("outside");
    Write("outside/precious", "keep me");
    Write("src", "copied");
    Link(Path("outside/precious"), "dst");
    ASSERT_TRUE(LFile::CopyFile(Path("src").c_str(), Path("dst").c_str()));
    EXPECT_EQ("keep me", Read("outside/precious"));
    EXPECT_FALSE(IsLink("dst"));
    EXPECT_EQ("copied", Read("dst"));
}

TEST_F(LFileOperationsTest, CopyFileRefusesWhatItCannotCopy)
{
    MakeFolder("folder");
    // Opening a fifo for reading normally waits for a writer, so a copy that opened it without
    // checking the type could hang here.
    ASSERT_EQ(0, mkfifo(Path("fifo").c_str(), 0600));
    EXPECT_FALSE(LFile::CopyFile(Path("missing").c_str(), Path("d1").c_str()));
    EXPECT_FALSE(LFile::CopyFile(Path("folder").c_str(), Path("d2").c_str()));
    EXPECT_FALSE(LFile::CopyFile(Path("fifo").c_str(), Path("d3").c_str()));
    EXPECT_FALSE(Exists("d1"));
    EXPECT_FALSE(Exists("d2"));
    EXPECT_FALSE(Exists("d3"));
    Write("src", "x");
    // CopyFile does not create the folder of the destination.
    EXPECT_FALSE(LFile::CopyFile(Path("src").c_str(), Path("no-such-folder/d").c_str()));
}

// In a child whose file size limit is below the source size, so every write past it fails.
int CopyWithFileSizeLimit(const std::string& src, const std::string& dst)
{
    // The limit is set in a child because a lowered hard limit cannot be raised again by an
    // ordinary process, and the parent still has files to write.
    pid_t pid = fork();
    if (pid == 0) {
        // By default this signal kills the process. Ignored, it lets write fail with an error, so
        // CopyFile gets to run its own cleanup.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit skips the exit handlers and stdio buffers inherited from the test process.
        _exit(LFile::CopyFile(src.c_str(), dst.c_str()) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that died from a signal gives -1, so the expected 1 can only come from CopyFile
    // returning false.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(LFileOperationsTest, FailedCopyLeavesNoPartialFileAndKeepsTheOriginal)
{
    Write("big", std::string(100000, 'x'));
    EXPECT_EQ(1, CopyWithFileSizeLimit(Path("big"), Path("new")));
    EXPECT_FALSE(Exists("new"));
    Write("existing", "original");
    // The source of 100000 bytes passes the 4096 limit again, this time with a file at the
    // destination whose content must survive.
    EXPECT_EQ(1, CopyWithFileSizeLimit(Path("big"), Path("existing")));
    EXPECT_EQ("original", Read("existing"));
    DIR* d = opendir(root.c_str());
    while (struct dirent* e = readdir(d))
        EXPECT_NE(0, strncmp(e->d_name, ".ltmp", 5)) << e->d_name;
    closedir(d);
}

TEST_F(LFileOperationsTest, RemoveFileAttributeQuarantine)
{
    Write("f", "");
    EXPECT_TRUE(LFile::RemoveFileAttributeQuarantine(Path("f").c_str()));  // none there
    if (XattrsWork()) {
        // Linux lets ordinary processes set attributes in the "user." namespace, hence the prefix
        // before the attribute name.
        ASSERT_EQ(0, setxattr(Path("f").c_str(), "user.com.apple.quarantine", "q", 1, 0));
        EXPECT_TRUE(LFile::RemoveFileAttributeQuarantine(Path("f").c_str()));
        char value[8];
        EXPECT_EQ(-1, getxattr(Path("f").c_str(), "user.com.apple.quarantine", value, sizeof value));
    }
    EXPECT_FALSE(LFile::RemoveFileAttributeQuarantine(Path("missing").c_str()));
}

}  // namespace
