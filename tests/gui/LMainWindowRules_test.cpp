// The main window's caption, web-page queries and start-time OS check, without a window.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "gui/LMainWindowRules.h"
#include "services/LOpenWebPage.h"

namespace {

// Checks the main window's text and decision rules as plain functions: the caption, the query
// strings of two web pages, the oldest accepted system and on/off settings. The text builders
// write into a buffer the test supplies, and the expected strings are spelled out in full, so a
// change to a product name, version or parameter order must be made here too.
TEST(MainWindowCaption, DocumentPartAndRepresentedFile)
{
    // A document counts as a represented file once it holds a slash or backslash, even when
    // nothing follows the last one, as in /a/b/.
    struct Case {
        const char* document;
        const char* caption;
        bool represented;
    } cases[] = {
        {"", "Ravelin FTP by Tarvo Software", false},
        {nullptr, "Ravelin FTP by Tarvo Software", false},
        {"c.txt", "Ravelin FTP by Tarvo Software - c.txt", false},
        {"/a/b/c.txt", "Ravelin FTP by Tarvo Software - c.txt", true},
        {"a\\b\\c.txt", "Ravelin FTP by Tarvo Software - c.txt", true},
        {"/a/b/", "Ravelin FTP by Tarvo Software - ", true},
    };
    for (const Case& c : cases) {
        char caption[260];
        // Starting from the opposite value makes the check fail if the call leaves represented
        // unset.
        bool represented = !c.represented;
        LMainWindowCaption(c.document, caption, represented);
        EXPECT_STREQ(c.caption, caption) << (c.document ? c.document : "(null)");
        EXPECT_EQ(c.represented, represented) << (c.document ? c.document : "(null)");
    }
}

TEST(MainWindowCaption, LongNameIsCutAt259BytesBetweenCharacters)
{
    std::string name;
    for (int i = 0; i < 200; i++)
        name += "\xc3\xa9";  // 400 bytes of two-byte characters
    char caption[260];
    bool represented = false;
    LMainWindowCaption(name.c_str(), caption, represented);
    size_t n = strlen(caption);
    EXPECT_LE(n, 259u);
    // After the 32-byte prefix 227 bytes are left; 113 whole pairs fill 226 of them, so the
    // caption ends at 258 bytes.
    EXPECT_GE(n, 258u);
    // Whole characters only: the prefix is 32 bytes, then pairs.
    EXPECT_EQ(0u, (n - strlen("Ravelin FTP by Tarvo Software - ")) % 2);
}

TEST(MainWindowQueries, BugReportCarriesTheFiveParts)
{
    static char out[kLWebPageAddressSize];
    // The data argument arrives percent-encoded and goes in as it stands; a second encoding would
    // turn %26 into %2526.
    LMainWindowBugReportAddress(out, "https://www.example.invalid/bugreport.html", "IID0", "%26memphys%3D1", "id=3");
    EXPECT_STREQ("https://www.example.invalid/bugreport.html?software=RavelinFTP&version=5.00MAC&iid=IID0&data=%26memphys%3D1"
                 "&rdf=id=3&appbits=64",
                 out);
}

TEST(MainWindowQueries, NewsletterEncodesTheAddressAndKeepsItWhole)
{
    static char out[kLWebPageAddressSize];
    LMainWindowNewsletterAddress(out, "https://w.invalid/news.html", "");
    EXPECT_STREQ("https://w.invalid/news.html?software=RavelinFTP&appname=Ravelin%20FTP&version=5.00MAC", out);
    // A raw & would end the email parameter and a raw # would start the fragment, so both must be
    // encoded.
    LMainWindowNewsletterAddress(out, "https://w.invalid/news.html", "a&b#c@example.com");
    EXPECT_STREQ(
        "https://w.invalid/news.html?software=RavelinFTP&appname=Ravelin%20FTP&version=5.00MAC&email=a%26b%23c%40example.com",
        out);
    // An address far longer than 260 bytes is not cut.
    std::string longAddress(400, 'x');
    longAddress += "@example.com";
    LMainWindowNewsletterAddress(out, "https://w.invalid/news.html", longAddress.c_str());
    // The end of the address is searched for, since a cut would lose that part first.
    EXPECT_NE(nullptr, strstr(out, "%40example.com"));
}

TEST(MainWindowStart, SupportedSystems)
{
    // The major number decides before the minor: 9.20 is refused despite its 20, and 11.0 passes
    // despite its 0.
    struct Case {
        unsigned char major, minor;
        bool supported;
    } cases[] = {{10, 8, false}, {10, 9, true}, {10, 15, true}, {9, 20, false}, {11, 0, true}, {14, 6, true}};
    for (const Case& c : cases)
        EXPECT_EQ(c.supported, LMainWindowOSSupported(c.major, c.minor)) << int(c.major) << "." << int(c.minor);
    char text[260];
    LMainWindowOSUnsupportedText(text);
    EXPECT_STREQ("Ravelin FTP requires OS X version 10.9 or later.", text);
}

TEST(MainWindowStart, FlagSettings)
{
    EXPECT_FALSE(LMainWindowFlagSet(""));
    EXPECT_FALSE(LMainWindowFlagSet("0"));
    // Text after a leading 0 does not switch the flag on, while yes does without being a number.
    EXPECT_FALSE(LMainWindowFlagSet("0x"));
    EXPECT_TRUE(LMainWindowFlagSet("1"));
    EXPECT_TRUE(LMainWindowFlagSet("yes"));
}

}  // namespace
