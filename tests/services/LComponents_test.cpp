// Components: which carried entries are installed under which names, and the folder's modes.
#include "services/LComponents.h"

#include <gtest/gtest.h>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "foundation/LFile.h"
#include "services/LOSVersion.h"
#include "services/ServicesTestSupport.h"
#include "services/support/TestCodeSigning.h"
#include "support/ScopedEnv.h"

namespace {
// FakeGestalt answers from these two numbers. They are globals because the version source takes a
// plain function pointer, which carries no state of its own. SetVersion can change them in the
// middle of a test.
int gMajor = 11, gMinor = 0;

// The first two selectors give the major and minor number, and the third is fixed at 0. Any other
// selector returns false and leaves value as it was.
bool FakeGestalt(unsigned selector, int& value)
{
    switch (selector) {
    case 0x73797331u: value = gMajor; return true;
    case 0x73797332u: value = gMinor; return true;
    case 0x73797333u: value = 0; return true;
    default: return false;
    }
}

void Write(const std::string& path, const std::string& text, mode_t mode = 0644)
{
    // The path needs a slash. Without one, rfind gives npos, parent becomes the whole path, and a
    // folder would be made under the file's own name.
    std::string parent = path.substr(0, path.rfind('/'));
    RunTestTool({"/bin/mkdir", "-p", parent});
    // The stream is a temporary, so the file is closed and complete when this statement ends,
    // before the mode is set.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    // The umask can take bits from the mode a file is created with. An explicit chmod makes
    // fixtures such as 0666 and 0777 really writable by everyone.
    chmod(path.c_str(), mode);
}

// An archive of the given "name=text" entries, made by Python's zipfile.
void Zip(const std::string& archive, const std::vector<std::string>& entries)
{
    // After -c, Python sees the archive as sys.argv[1] and the entries from sys.argv[2] on. Each
    // entry is split at its first '=' only, so the text may hold more of them.
    std::vector<std::string> argv = {"/usr/bin/python3", "-c",
                                     "import sys, zipfile\n"
                                     "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                     "    for e in sys.argv[2:]:\n"
                                     "        name, text = e.split('=', 1)\n"
                                     "        z.writestr(name, text)\n",
                                     archive};
    argv.insert(argv.end(), entries.begin(), entries.end());
    // A fatal failure leaves only this helper. The calling test goes on and fails at its later
    // checks as well.
    ASSERT_EQ(0, RunTestTool(argv));
}

std::string gWritable;  // the first group- or other-writable entry nftw met
// Links are skipped because their own mode bits say nothing about access. 022 covers the write
// bits of group and others. The walk never stops early, and the first hit is kept, so gWritable
// must be cleared before each walk.
int NoteWritable(const char* path, const struct stat* st, int, struct FTW*)
{
    if (!S_ISLNK(st->st_mode) && (st->st_mode & 022) && gWritable.empty()) gWritable = path;
    return 0;
}

// Every test gets its own home with a source folder (carried) and the place where installs must
// arrive (components). SetUp points the code under test at both, and TearDown takes back the
// process-wide settings.
class ComponentsTest : public ::testing::Test {
public:
    ServicesTestHome home;
    ScopedEnv data{"XDG_DATA_HOME", nullptr};
    std::string carried, components;

    void SetUp() override
    {
        // The install target follows XDG_DATA_HOME, so this must be set before anything asks for
        // the components folder.
        data.Set((home.path + "/data").c_str());
        carried = home.path + "/bundle/resources/components";
        components = home.path + "/data/Tarvo Software/Components";
        ASSERT_EQ(0, RunTestTool({"/bin/mkdir", "-p", carried}));
        // carried is a member and is not changed after this, so the pointer stays good until
        // TearDown sets it to null.
        LComponentSetBundlesComponentsFolder(carried.c_str());
        SetVersion(11, 0);
    }
    void TearDown() override
    {
        LComponentSetBundlesComponentsFolder(nullptr);
        LOSVersionSetSource(LOSVersionSource());
    }
    // The numbers are stored before the source is installed, so the first query through it already
    // sees the new version. The other fields of the source keep their defaults.
    static void SetVersion(int major, int minor)
    {
        gMajor = major, gMinor = minor;
        LOSVersionSource source;
        source.gestalt = &FakeGestalt;
        LOSVersionSetSource(source);
    }
    // The order matters: the permission pass has to run after the install to reach the files just
    // copied.
    static void Start()
    {
        LComponentInstallBundledComponentsFromResourcesFolder();
        LComponentSetPermissionsForAllComponents();
    }
    bool In(const std::string& relative) const { return LFile::TestFileExists((components + "/" + relative).c_str()); }
};

// Names lose a trailing marker: 7za3x64i.zip arrives as 7za3x64 and helpera as helper, while
// custom stays as it is. arm64, the empty folder and __MACOSX must not arrive under any name
// tested here.
TEST_F(ComponentsTest, CarriedEntriesInstallUnderTheirCutNames)
{
    Write(carried + "/arm64/tool", "arm");
    // The archive holds both files that 7za3x64 needs to count as installed, and an
    // InstallComponent.app that must be left out of the result.
    Zip(carried + "/7za3x64i.zip", {"7za3x64/7za3x64=exe", "7za3x64/7z.so=so", "7za3x64/InstallComponent.app/x=y"});
    // Mode 0666 has write bits for all and no execute bit, so the two permission checks at the end
    // depend on the pass both removing and adding bits.
    Write(carried + "/helpera", "helper", 0666);
    Write(carried + "/custom/lib.so", "one", 0777);
    ASSERT_EQ(0, mkdir((carried + "/emptyi").c_str(), 0755));
    Write(carried + "/__MACOSX/junk", "junk");
    Start();

    EXPECT_FALSE(In("arm64"));
    EXPECT_FALSE(In("arm"));
    char path[LFile::PathBufferSize];
    EXPECT_TRUE(LComponentIsComponentInstalled("7za3x64", path));
    EXPECT_EQ(components + "/7za3x64/7za3x64", path);
    EXPECT_FALSE(In("7za3x64/InstallComponent.app"));
    EXPECT_TRUE(In("helper"));
    EXPECT_FALSE(In("helpera"));
    EXPECT_TRUE(In("custom/lib.so"));
    EXPECT_FALSE(In("empty"));
    EXPECT_FALSE(In("emptyi"));
    EXPECT_FALSE(In("__MACOSX"));

    // A folder of an unknown name never counts as installed, so it is copied again.
    Write(carried + "/custom/added.so", "two");
    Start();
    EXPECT_TRUE(In("custom/added.so"));

    gWritable.clear();
    // FTW_PHYS reports links themselves and does not follow them out of the folder. 16 is the
    // number of folders nftw may hold open at once.
    nftw(components.c_str(), NoteWritable, 16, FTW_PHYS);
    EXPECT_EQ("", gWritable);
    EXPECT_EQ(0u, LComponentGetCountOfFilesWithNoExecutePermission(components.c_str()));
    // Written straight into the target after the permission pass, so nothing repairs its mode and
    // the count goes from 0 to 1.
    Write(components + "/plain", "x", 0644);
    EXPECT_EQ(1u, LComponentGetCountOfFilesWithNoExecutePermission(components.c_str()));
}

// The files are put directly into the components folder and nothing is installed, so only the
// lookup by name is tested.
TEST_F(ComponentsTest, InstalledTestsByName)
{
    const char* ffmpeg[] = {"libavcodec.52.11.0.dylib", "libavcodec.52.dylib", "libavcodec.dylib",
                            "libavformat.52.25.0.dylib", "libavformat.52.dylib", "libavformat.dylib",
                            "libavfilter.4.dylib", "libavfilter.dylib", "libavutil.50.dylib",
                            "libavutil.49.14.0.dylib", "libavutil.49.dylib", "libavutil.dylib",
                            "libswscale.0.dylib", "libswscale.dylib", "libswresample.dylib"};
    for (const char* file : ffmpeg) {
        Write(components + "/FFmpeg4/" + file, "x");
        Write(components + "/ffmpegpart/" + file, "x");
    }
    // One of the fifteen libraries goes, so ffmpegpart is incomplete while FFmpeg4 has the full
    // set.
    unlink((components + "/ffmpegpart/libswscale.0.dylib").c_str());
    // This folder has no library. The lookup for unrar must find the one in the libunrar.dylib
    // folder instead.
    Write(components + "/unrar/readme", "x");
    Write(components + "/libunrar.dylib/libunrar.dylib", "x");
    Write(components + "/minizip2x64/libminizip.dylib", "x");
    Write(components + "/zipextractingstub/other", "x");
    Write(components + "/libunrarx64.dylib", "x");
    Write(components + "/other/file", "x");
    Write(components + "/plainfile", "x");
    Write(components + "/7za3x64/7za3x64", "x");  // no 7z.so

    // The path also tells two failures apart. A folder that is there but does not qualify gives an
    // empty path, as with other. If nothing of that name exists, the path is where it would be, as
    // with missing. InfoZip6 is looked up in the system, so its result depends on the machine.
    const struct {
        const char* name;
        bool installed;
        std::string path;
    } cases[] = {
        {"FFmpeg4", true, components + "/FFmpeg4/libavcodec.52.11.0.dylib"},
        {"ffmpegpart", false, ""},
        {"unrar", true, components + "/libunrar.dylib/libunrar.dylib"},
        {"minizip2x64", true, components + "/minizip2x64/libminizip.dylib"},
        {"zipextractingstub", false, ""},
        {"libunrarx64", true, components + "/libunrarx64.dylib"},
        {"snappy2x64", false, components + "/snappy2x64"},
        {"other", false, ""},
        {"plainfile", true, components + "/plainfile"},
        {"7za3x64", false, ""},
        {"missing", false, components + "/missing"},
        {"InfoZip6", LFile::TestFileExists("/usr/bin/unzip"), "/usr/bin/unzip"},
    };
    for (const auto& c : cases) {
        // The old text shows whether a failing lookup also writes the path.
        char path[LFile::PathBufferSize] = "stale";
        EXPECT_EQ(c.installed, LComponentIsComponentInstalled(c.name, path)) << c.name;
        EXPECT_EQ(c.path, path) << c.name;
    }
}

TEST_F(ComponentsTest, ZlibIsTheSystemsBeforeElevenAndOursFromEleven)
{
    Write(carried + "/zlib1x64", "z");
    SetVersion(10, 15);
    char path[LFile::PathBufferSize];
    Start();
    ASSERT_TRUE(In("zlib1x64"));  // no system zlib here, so it was installed
    EXPECT_FALSE(LComponentIsComponentInstalled("zlib1x64", path));
    EXPECT_EQ(std::string("/usr/lib/libz.dylib"), path);
    // Only the version changes here. The copy installed under 10.15 is still in place and now
    // becomes the answer.
    SetVersion(11, 0);
    EXPECT_TRUE(LComponentIsComponentInstalled("zlib1x64", path));
    EXPECT_EQ(components + "/zlib1x64", path);
}

TEST_F(ComponentsTest, AnUncreatableComponentsFolderInstallsNothing)
{
    // A plain file stands where a parent folder is needed, so creating the data folder fails even
    // for root, which permission bits would not stop.
    Write(home.path + "/file", "x");
    data.Set((home.path + "/file/data").c_str());
    Write(carried + "/tool", "x");
    Start();
    // With no components folder there is no would-be location either, so the path comes back
    // empty, unlike for a name that is merely missing.
    char path[LFile::PathBufferSize] = "stale";
    EXPECT_FALSE(LComponentGetFolder(path));
    EXPECT_FALSE(LComponentIsComponentInstalled("tool", path));
    EXPECT_STREQ("", path);
    EXPECT_EQ(2, LComponentInstallNormalComponent("tool", (carried + "/tool").c_str()));
}

}  // namespace
