// Unpacking archives, and refusing hostile ones before anything is written.
#include "services/LZipFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "services/ServicesTestSupport.h"

namespace {
// Builds an archive with Python's zipfile: entries "name=text" (a file) or "name->target" (a link).
bool MakeZip(const std::string& archive, const std::vector<std::string>& entries)
{
    // Marking entries as made on Unix (3) gives the upper 16 bits of external_attr the meaning of
    // a file mode: 0o120777 is a symbolic link, 0o100644 a plain file. A link's target is stored
    // as its content.
    std::string script =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
        "for e in sys.argv[2:]:\n"
        "    if '->' in e:\n"
        "        name, target = e.split('->', 1)\n"
        "        info = zipfile.ZipInfo(name)\n"
        "        info.create_system = 3\n"
        "        info.external_attr = (0o120777 << 16)\n"
        "        z.writestr(info, target)\n"
        "    else:\n"
        "        name, text = e.split('=', 1)\n"
        "        info = zipfile.ZipInfo(name)\n"
        "        info.create_system = 3\n"
        "        info.external_attr = (0o100644 << 16)\n"
        "        z.writestr(info, text)\n"
        "z.close()\n";
    // After -c, Python sees the archive as sys.argv[1] and the entries from sys.argv[2]. The
    // pointers borrow from script, archive and entries, which all outlive the fork.
    std::vector<const char*> argv = {"/usr/bin/python3", "-c", script.c_str(), archive.c_str()};
    for (const std::string& e : entries)
        argv.push_back(e.c_str());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], const_cast<char* const*>(argv.data()));
        // Reached when execv fails. It ends the child without running the test program's exit
        // handlers, and 127 makes the parent return false.
        _exit(127);
    }
    int status = 0;
    // The test for pid > 0 comes first because after a failed fork waitpid(-1) would wait for any
    // child.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file that cannot be opened reads as empty text.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

TEST(LZipFileTest, ArchiveAndFolderFromThePath)
{
    // The root keeps its slash, a bare name has an empty folder, and a backslash separates folders
    // too.
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {{"/a/b/c.zip", "/a/b"}, {"/c.zip", "/"}, {"c.zip", ""}, {"a\\c.zip", "a"}};
    for (const auto& c : cases) {
        LZipFile zip(c.path, true);
        EXPECT_STREQ(c.path, zip.szPath);
        EXPECT_STREQ(c.folder, zip.szFolder) << c.path;
    }
}

TEST(LZipFileTest, UnpacksAnArchiveOverwritingFiles)
{
    ServicesTestHome home;
    const std::string archive = home.path + "/good.zip";
    const std::string target = home.path + "/out";
    ASSERT_TRUE(MakeZip(archive, {"App.app/Contents/Info.plist=plist", "read me.txt=hello"}));
    mkdir(target.c_str(), 0700);
    // The old text differs from the archive's, so the check below proves the file was replaced.
    ASSERT_TRUE(ServicesWriteFile(target + "/read me.txt", "old"));
    EXPECT_TRUE(LZipFileExtractAllFiles(archive.c_str(), target.c_str()));
    EXPECT_EQ("plist", ReadText(target + "/App.app/Contents/Info.plist"));
    EXPECT_EQ("hello", ReadText(target + "/read me.txt"));
    EXPECT_FALSE(LZipFileExtractAllFiles((home.path + "/missing.zip").c_str(), target.c_str()));
}

TEST(LZipFileTest, HostileArchivesWriteNothing)
{
    ServicesTestHome home;
    // A harmless ok.txt comes first in three cases: unpacking that checked entries as it went
    // would leave it behind. The link points at the home folder, so link/x would land there, just
    // like both dotdot entries.
    const struct {
        const char* name;
        std::vector<std::string> entries;
    } cases[] = {
        {"dotdot", {"ok.txt=1", "../x=evil"}},
        {"inner-dotdot", {"a/../../x=evil"}},
        {"absolute", {"ok.txt=1", "/tmp/ravelin-zip-abs=evil"}},
        {"link", {"ok.txt=1", "link->" + home.path, "link/x=evil"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string archive = home.path + "/" + c.name + ".zip";
        const std::string target = home.path + "/" + c.name;
        ASSERT_TRUE(MakeZip(archive, c.entries));
        mkdir(target.c_str(), 0700);
        EXPECT_FALSE(LZipFileExtractAllFiles(archive.c_str(), target.c_str()));
        EXPECT_TRUE(ServicesFolderNames(target).empty());
        // One level above the target, where the relative entries would end up.
        EXPECT_NE(0, access((home.path + "/x").c_str(), F_OK));
    }
    EXPECT_NE(0, access("/tmp/ravelin-zip-abs", F_OK));
}
