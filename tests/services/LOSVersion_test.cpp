// The version reader: Gestalt, the version file behind the compatibility answer, the cache.
#include "services/LOSVersion.h"

#include <gtest/gtest.h>

#include "services/ServicesTestSupport.h"

namespace {
// Checks LGetOSVersion against a source that the tests supply: FakeGestalt answers from these
// three globals, and a plist in the test's home folder stands for the system's version file. A
// test sets the globals, writes the file, installs the source with LOSVersionSetSource and only
// then asks for the version, since an answer once found is kept. LOSVersionCopiesStarted shows
// from outside whether the file was copied, and the tests compare counts taken before and after a
// call.
int gMajor, gMinor, gPatch;

bool FakeGestalt(unsigned selector, int& value)
{
    switch (selector) {
    case 0x73797331u: value = gMajor; return true;
    case 0x73797332u: value = gMinor; return true;
    case 0x73797333u: value = gPatch; return true;
    default: return false;
    }
}

// With a null version the plist stays valid but has no ProductVersion key, which sends the reader
// back to Gestalt's answer.
std::string VersionPlist(const char* version)
{
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                       "<key>ProductName</key><string>System</string>\n";
    if (version) body += std::string("<key>ProductVersion</key><string>") + version + "</string>\n";
    return body + "</dict>\n</plist>\n";
}

struct VersionCase {
    int gestalt[3];
    const char* fileVersion;  // null: the file has no ProductVersion
    int expected[3];
};

class LOSVersionTest : public ::testing::Test {
protected:
    // The source is shared by the whole process, so the default goes back in; otherwise the next
    // test would still ask FakeGestalt.
    void TearDown() override { LOSVersionSetSource(LOSVersionSource()); }
    ServicesTestHome home;
};
}  // namespace

TEST_F(LOSVersionTest, CompatibilityAnswerIsReplacedByTheVersionFile)
{
    // "12" counts as 12.0.0. ".5" has no major number, so Gestalt's 10.16.4 stands whole, patch
    // included, and is not mixed with parts of the file's version.
    const VersionCase cases[] = {
        {{10, 16, 0}, "11.2.3", {11, 2, 3}},
        {{10, 16, 0}, "12", {12, 0, 0}},
        {{10, 16, 4}, nullptr, {10, 16, 4}},
        {{10, 16, 4}, ".5", {10, 16, 4}},
        {{10, 15, 7}, "11.2.3", {10, 15, 7}},  // no compatibility answer: the file is not read
    };
    const std::string file = home.path + "/SystemVersion.plist";
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.fileVersion ? c.fileVersion : "(none)");
        ASSERT_TRUE(ServicesWriteFile(file, VersionPlist(c.fileVersion)));
        gMajor = c.gestalt[0], gMinor = c.gestalt[1], gPatch = c.gestalt[2];
        LOSVersionSource source;
        source.gestalt = &FakeGestalt;
        source.versionFile = file.c_str();
        // Setting the source also drops the cached answer; without that the second case would
        // still get 11.2.3 from the first.
        LOSVersionSetSource(source);
        const unsigned copies = LOSVersionCopiesStarted();
        unsigned char major = 0, minor = 0, patch = 0;
        LGetOSVersion(major, minor, patch);
        EXPECT_EQ(c.expected[0], major);
        EXPECT_EQ(c.expected[1], minor);
        EXPECT_EQ(c.expected[2], patch);
        // Gestalt's 10.16 starts exactly one copy, 10.15 none. The counter runs on from case to
        // case, so only the difference tells.
        EXPECT_EQ(c.gestalt[1] >= 16 ? 1u : 0u, LOSVersionCopiesStarted() - copies);
        // The private copy is gone.
        for (const std::string& name : ServicesFolderNames(home.path + "/cache"))
            EXPECT_NE('0', name[0]) << name;
    }
}

TEST_F(LOSVersionTest, SecondCallUsesTheCacheWithoutAnotherCopy)
{
    const std::string file = home.path + "/SystemVersion.plist";
    ASSERT_TRUE(ServicesWriteFile(file, VersionPlist("11.2.3")));
    gMajor = 10, gMinor = 16, gPatch = 0;
    LOSVersionSource source;
    source.gestalt = &FakeGestalt;
    source.versionFile = file.c_str();
    LOSVersionSetSource(source);
    unsigned char major, minor, patch;
    LGetOSVersion(major, minor, patch);
    const unsigned copies = LOSVersionCopiesStarted();
    // A second read of the file would now give 13.0.0, so the 11.2.3 below can only come from the
    // cache.
    ASSERT_TRUE(ServicesWriteFile(file, VersionPlist("13.0")));
    LGetOSVersion(major, minor, patch);
    EXPECT_EQ(copies, LOSVersionCopiesStarted());
    EXPECT_EQ(11, major);
    EXPECT_EQ(2, minor);
    EXPECT_EQ(3, patch);
}

TEST_F(LOSVersionTest, FailedCopyKeepsGestaltAndRemovesTheTemporaryFile)
{
    gMajor = 10, gMinor = 16, gPatch = 2;
    LOSVersionSource source;
    source.gestalt = &FakeGestalt;
    // Gestalt says 10.16, so a copy is tried, but there is no file to copy.
    source.versionFile = "/nonexistent/SystemVersion.plist";
    LOSVersionSetSource(source);
    unsigned char major, minor, patch;
    LGetOSVersion(major, minor, patch);
    EXPECT_EQ(10, major);
    EXPECT_EQ(16, minor);
    EXPECT_EQ(2, patch);
    EXPECT_TRUE(ServicesFolderNames(home.path + "/cache").empty());
}

TEST_F(LOSVersionTest, ThisPlatformAnswersTheEmulatedVersionWithoutACopy)
{
    LOSVersionSetSource(LOSVersionSource());
    const unsigned copies = LOSVersionCopiesStarted();
    unsigned char major, minor, patch;
    LGetOSVersion(major, minor, patch);
    EXPECT_EQ(kLPlatformOSVersionMajor, major);
    EXPECT_EQ(kLPlatformOSVersionMinor, minor);
    EXPECT_EQ(kLPlatformOSVersionPatch, patch);
    EXPECT_EQ(copies, LOSVersionCopiesStarted());
}
