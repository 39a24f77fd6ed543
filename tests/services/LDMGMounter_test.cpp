// Disk images: the mount through the disk-image tool, and the tool of this platform itself.
#include "services/LDMGMounter.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>

#include <fstream>

#include "LPlatformDiskImageTool.h"
#include "services/ServicesTestSupport.h"
#include "support/RecordingFake.h"

namespace {
// A tar image made by Python's tarfile: entries "name=text" (file), "name/" (folder), "name->target" (link).
bool MakeImage(const std::string& image, const std::vector<std::string>& entries)
{
    // The arrow is tested first, so a link target may contain '=' or end in a slash. Names go into
    // the archive as given, including "../escape" and absolute ones. Every file gets the
    // set-user-id bit and owner 4242, so the attach test can see that neither survives.
    const char* script =
        "import io, sys, tarfile\n"
        "t = tarfile.open(sys.argv[1], 'w')\n"
        "for e in sys.argv[2:]:\n"
        "    if '->' in e:\n"
        "        name, target = e.split('->', 1)\n"
        "        i = tarfile.TarInfo(name); i.type = tarfile.SYMTYPE; i.linkname = target; t.addfile(i)\n"
        "    elif e.endswith('/'):\n"
        "        i = tarfile.TarInfo(e[:-1]); i.type = tarfile.DIRTYPE; i.mode = 0o755; t.addfile(i)\n"
        "    else:\n"
        "        name, text = e.split('=', 1)\n"
        "        data = text.encode()\n"
        "        i = tarfile.TarInfo(name); i.size = len(data); i.mode = 0o4755; i.uid = 4242\n"
        "        t.addfile(i, io.BytesIO(data))\n"
        "t.close()\n";
    // The vector holds bare pointers into image and entries. Both outlive the call, and execv
    // needs the null at the end.
    std::vector<const char*> argv = {"/usr/bin/python3", "-c", script, image.c_str()};
    for (const std::string& e : entries)
        argv.push_back(e.c_str());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], const_cast<char* const*>(argv.data()));
        // Reached only if execv fails. _exit keeps the child from running the test program's exit
        // handlers or flushing its copied buffers.
        _exit(127);
    }
    int status = 0;
    // pid is tested first because waitpid with -1, the result of a failed fork, would wait for any
    // child. The exit status is read only after a normal exit.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Gives the tool's exit status, or -1 if it could not be forked or was ended by a signal. A tool
// that cannot be started shows as 127, so an expected 1 really comes from the tool.
int RunTool(const std::vector<std::string>& args)
{
    std::vector<const char*> argv = {LPlatformDiskImageToolPath()};
    // The path is copied so that argv[0] does not depend on how long the returned pointer stays
    // valid.
    std::string tool = argv[0];
    argv[0] = tool.c_str();
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Sends both output streams away, so expected refusals do not fill the test log.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(LDMGMounterTest, AttachesAndDetachesAFixtureImage)
{
    ServicesTestHome home;
    const std::string image = home.path + "/Setup.dmg";
    ASSERT_TRUE(MakeImage(image, {"Ravelin.app/", "Ravelin.app/Contents/Info.plist=plist"}));
    // The constructor does the whole attach. Its success shows only in the two folder names, and
    // an empty name means that step failed.
    LDMGMounter mounter(image.c_str());
    ASSERT_STRNE("", mounter.szMountFolder);
    ASSERT_STRNE("", mounter.szVolumeFolder);
    // "/cache/0" is 8 characters, so just this prefix is compared and the rest of the folder name
    // stays free.
    EXPECT_EQ(0, strncmp(mounter.szMountFolder, (home.path + "/cache/0").c_str(), home.path.size() + 8));
    struct stat st;
    ASSERT_EQ(0, stat(mounter.szMountFolder, &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);
    ASSERT_EQ(0, stat(mounter.szVolumeFolder, &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);
    const std::string file = std::string(mounter.szVolumeFolder) + "/Ravelin.app/Contents/Info.plist";
    ASSERT_EQ(0, stat(file.c_str(), &st));
    EXPECT_EQ(0u, st.st_mode & (S_ISUID | S_IWOTH));  // the archive's set-user-id bit is not applied
    // Only root could have given the file to user 4242. For an ordinary user the owner says
    // nothing about the archive, so the check is left out.
    if (getuid() == 0) {
        EXPECT_EQ(0u, st.st_uid);  // nor its owner
    }
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ("plist", text);

    EXPECT_TRUE(LDMGMounterDetach(mounter.szVolumeFolder));
    EXPECT_NE(0, access(mounter.szVolumeFolder, F_OK));
    // Detaching removes the volume folder but must leave nothing else behind in the mount folder.
    EXPECT_TRUE(ServicesFolderNames(mounter.szMountFolder).empty());
    // The volume is already gone, so a second detach has to report failure.
    EXPECT_FALSE(LDMGMounterDetach(mounter.szVolumeFolder));
}

TEST(LDMGMounterTest, FailedAttachLeavesNoVolumeFolder)
{
    ServicesTestHome home;
    const std::string notTar = home.path + "/broken.dmg";
    // Four tar blocks of 512 bytes, none of which has a valid header checksum.
    ASSERT_TRUE(ServicesWriteFile(notTar, std::string(2048, 'x')));
    // In dotdot a good entry comes before the bad one, so a file already unpacked must be removed
    // again. In link the archive first makes a link to the home folder and then writes through it.
    const struct {
        const char* name;
        std::vector<std::string> entries;  // empty: the broken file above
    } cases[] = {
        {"broken", {}},
        {"dotdot", {"ok=1", "../escape=evil"}},
        {"absolute", {"/tmp/ravelin-dmg-abs=evil"}},
        {"link", {"link->" + home.path, "link/escape=evil"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string image = notTar;
        if (!c.entries.empty()) {
            image = home.path + "/" + c.name + ".dmg";
            ASSERT_TRUE(MakeImage(image, c.entries));
        }
        LDMGMounter mounter(image.c_str());
        // The mount folder is made even when the attach fails. Only the volume name stays empty.
        ASSERT_STRNE("", mounter.szMountFolder);
        EXPECT_STREQ("", mounter.szVolumeFolder);
        EXPECT_TRUE(ServicesFolderNames(mounter.szMountFolder).empty());
        // This is where the link case would put its file if the link were followed.
        EXPECT_NE(0, access((home.path + "/escape").c_str(), F_OK));
    }
    // The absolute entry points outside the test home, so it needs a check of its own.
    EXPECT_NE(0, access("/tmp/ravelin-dmg-abs", F_OK));
}

TEST(LDMGMounterTest, ToolGetsTheAttachVectorAndTheAnswerLine)
{
    ServicesTestHome home;
    RecordingFake tool(home.path, "hdiutil");
    // The path must be set before the mounter is built, since the constructor runs the tool. It is
    // reset right after, before an ASSERT could leave the test with the fake still in place.
    LPlatformDiskImageToolSetPath(tool.Path().c_str());
    LDMGMounter failed("/images/x.dmg");
    LPlatformDiskImageToolSetPath(nullptr);
    ASSERT_EQ(1u, tool.Calls().size());
    // The whole vector is compared, order included. The mount folder is read from the mounter
    // because its name is chosen during construction.
    const std::vector<std::string> expected = {tool.Path(), "attach", "-mountrandom", failed.szMountFolder,
                                               "-nobrowse", "-noautoopen", "/images/x.dmg"};
    EXPECT_EQ(expected, tool.Calls()[0].argv);
    EXPECT_EQ("Y\n", tool.Input());
    EXPECT_STREQ("", failed.szVolumeFolder);  // the fake made no volume
}

TEST(LDiskImageToolTest, RefusesOtherVectors)
{
    ServicesTestHome home;
    const std::string image = home.path + "/a.dmg";
    ASSERT_TRUE(MakeImage(image, {"f=1"}));
    EXPECT_EQ(1, RunTool({}));
    EXPECT_EQ(1, RunTool({"attach", image}));
    // The vector is complete, but the mount folder does not exist.
    EXPECT_EQ(1, RunTool({"attach", "-mountrandom", home.path + "/none", "-nobrowse", "-noautoopen", image}));
    EXPECT_EQ(1, RunTool({"detach", home.path + "/none"}));
    // The same vector with an existing folder succeeds, so the refusals above were not caused by
    // the image.
    EXPECT_EQ(0, RunTool({"attach", "-mountrandom", home.path, "-nobrowse", "-noautoopen", image}));
}
