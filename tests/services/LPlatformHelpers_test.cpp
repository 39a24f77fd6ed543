// Program lookup, the wrapper bundle, file URLs and the mail settings.
#include <gtest/gtest.h>

#include "services/LCFURL.h"
#include "services/LEmailSettings.h"
#include "services/LUnixExecutableGetAbsolutePath.h"
#include "services/ServicesTestSupport.h"

// Checks four small platform helpers apart from each other: finding a program's absolute path,
// finding the application behind a wrapper bundle, file URLs, and the default mail settings. They
// write into buffers of 260 characters supplied by the caller, and the tests look above all at
// what is left there when there is no answer: an empty string, or for the wrapper bundle the path
// that was passed in.
TEST(LUnixExecutableGetAbsolutePathTest, AbsoluteNamesStayAndOthersGoThroughWhich)
{
    char out[260];
    LUnixExecutableGetAbsolutePath(out, "/x");
    EXPECT_STREQ("/x", out);
    LUnixExecutableGetAbsolutePath(out, "ravelin-no-such-program-here");
    EXPECT_STREQ("", out);
    LUnixExecutableGetAbsolutePath(out, "sh");
    EXPECT_EQ('/', out[0]);
    EXPECT_NE(nullptr, strstr(out, "/sh")) << out;
    // The line that which prints ends with a newline, which must not stay in the path.
    EXPECT_EQ(nullptr, strchr(out, '\n'));
    // The slash and 300 letters make 301 characters, too many for the buffer of 260.
    const std::string longName = "/" + std::string(300, 'a');
    LUnixExecutableGetAbsolutePath(out, longName.c_str());
    EXPECT_STREQ("", out);  // never cut to another path
}

TEST(LCFURLResolveAppBundlePathTest, WrapperBundleFollowsItsLinkToTheApplication)
{
    ServicesTestHome home;
    const std::string wrapper = home.path + "/RavelinFTP_alias";
    const std::string other = home.path + "/Other";
    const std::string noApp = home.path + "/x/RavelinFTP_alias";
    ASSERT_EQ(0, mkdir(wrapper.c_str(), 0700));
    ASSERT_EQ(0, mkdir(other.c_str(), 0700));
    ASSERT_EQ(0, mkdir((home.path + "/x").c_str(), 0700));
    ASSERT_EQ(0, mkdir(noApp.c_str(), 0700));
    // Nothing creates this target, so the link dangles and only its text counts. The answer is
    // that text up to and including ".app".
    ASSERT_EQ(0, symlink("/opt/Ravelin FTP.app/Contents/MacOS/RavelinFTP", (wrapper + "/RavelinFTP").c_str()));
    ASSERT_EQ(0, symlink("/opt/Ravelin FTP.app/Contents", (other + "/RavelinFTP").c_str()));
    ASSERT_EQ(0, symlink("/opt/RavelinFTP", (noApp + "/RavelinFTP").c_str()));
    const struct {
        std::string main;
        std::string expected;
    } cases[] = {
        {wrapper, "/opt/Ravelin FTP.app"},
        {other, other},          // not the wrapper's name
        {noApp, noApp},          // the link holds no ".app"
        {home.path, home.path},  // no link at all
        {wrapper + "_", wrapper + "_"},
    };
    for (const auto& c : cases) {
        char out[260];
        LCFURLResolveAppBundlePath(c.main.c_str(), out);
        EXPECT_EQ(c.expected, out) << c.main;
    }
}

TEST(LCFURLTest, FileURLsMarkFoldersAndStayEmptyWithoutAPath)
{
    LCFURL url;
    url.CreateFromPath("/tmp/a b", true);
    ASSERT_FALSE(url.IsEmpty());
    EXPECT_TRUE(url.IsFolderURL());
    char path[260];
    ASSERT_TRUE(url.GetPath(path, sizeof path));
    EXPECT_STREQ("/tmp/a b", path);
    url.CreateFromPath("/bin/sh", false);
    EXPECT_FALSE(url.IsFolderURL());
    // The URL still holds /bin/sh here, so an empty path has to clear it and not just be ignored.
    url.CreateFromPath("", false);
    EXPECT_TRUE(url.IsEmpty());
    EXPECT_FALSE(url.GetPath(path, sizeof path));
    url.CreateFromApplicationBundle();
    ASSERT_FALSE(url.IsEmpty());
    EXPECT_TRUE(url.IsFolderURL());
    url.CreateFromApplicationBundleExeFile();
    ASSERT_TRUE(url.GetPath(path, sizeof path));
    // readlink writes no ending null; the zeroed buffer and the size less one provide it.
    char self[260] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    EXPECT_STREQ(self, path);
    EXPECT_FALSE(url.IsFolderURL());
}

TEST(LEmailGetDefaultSettingsAppleMailTest, NoInternetSettingsGiveEmptyAnswers)
{
    // Filled beforehand, to show that a failure empties both strings.
    char host[260] = "x", account[260] = "y";
    EXPECT_FALSE(LEmailGetDefaultSettingsAppleMail(host, account));
    EXPECT_STREQ("", host);
    EXPECT_STREQ("", account);
}
