// Web pages, help pages, share links and the suggestion form, with the maker's hosts pointed at
// test addresses and the recording xdg-open first on PATH (no browser starts).
#include "services/LHelpPages.h"
#include "services/LOpenWebPage.h"
#include "services/LShareLinks.h"
#include "services/LTarvoEndpoints.h"

#include "foundation/LFile.h"
#include "foundation/LSettings.h"
#include "support/RecordingOpener.h"
#include "support/ScopedEnv.h"
#include "support/WebTestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Checks the addresses built for web, help, share and feedback pages, and what reaches the browser
// opener. The fixture writes an endpoints file that puts every host under kBase, names it in the
// environment and reloads the endpoints, so the builders return test URLs. Address tests compare
// the text left in a fixed-size buffer, including where overlong input is cut. Opening tests read
// the recorded URLs back with WaitForUrls, and must not count on their order when two differ.
const char* const kBase = "https://127.0.0.1:4443";

class WebPagesTest : public ::testing::Test {
protected:
    // Each endpoint gets its own path under kBase (main, second, help-host and so on), so an
    // expected URL also shows which endpoint a builder picked.
    void SetUp() override
    {
        char name[] = "/tmp/ravelin-web-endpoints-XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        file_ = name;
        FILE* f = fdopen(fd, "w");
        // The nine %s take the nine kBase arguments; a host line added here needs one more of
        // them.
        fprintf(f, "web-main = %s/main\nweb-second = %s/second\nhelp = %s/help-host\nsecure = %s/secure\n"
                   "facebook = %s/fb\nfacebook-home = %s/fb-home/\ntwitter = %s/tw\nlinkedin = %s/li\n"
                   "facebook-app-id = 1234567890\nfacebook-page = %s/fb/tarvosoftware\n",
                kBase, kBase, kBase, kBase, kBase, kBase, kBase, kBase, kBase);
        fclose(f);
        // The variable has to name the finished, closed file before the reload, which is what
        // makes the new hosts count.
        env_.Set(file_.c_str());
        LTarvoEndpointsReload();
        // A fixed value, because it comes back as iid= in the online help address.
        LUserSettingSetString("Software", "IID", "AbCdEfGhIjK");
    }
    // The second reload is needed after the variable is cleared; otherwise the test hosts would
    // stay loaded for whatever runs next in this process.
    void TearDown() override
    {
        unlink(file_.c_str());
        env_.Set(nullptr);
        LTarvoEndpointsReload();
    }
    static std::string Url(const char* address)
    {
        char out[kLWebPageAddressSize];
        return LOpenWebPageGetURL(address, out) ? out : "<none>";
    }

    WebTestHome home_;
    RecordingOpener opener_;
    ScopedEnv env_{"RAVELIN_FTP_ENDPOINTS", nullptr};
    std::string file_;
};

TEST_F(WebPagesTest, AddressForms)
{
    struct Case {
        const char* address;
        const char* url;
    } cases[] = {
        {"www.tarvosoftware.invalid/ravelinftp.html", "https://www.tarvosoftware.invalid/ravelinftp.html"},
        {"/tmp/help pages/index.html", "file:///tmp/help%20pages/index.html"},
        {"file:///tmp/help/index.html", "file:///tmp/help/index.html"},
        {"https://h.invalid/a b?q=x y", "https://h.invalid/a%20b?q=x%20y"},  // blanks escaped once
        {"https://h.invalid/a%20b", "https://h.invalid/a%20b"},              // not escaped again
        {"https://h.invalid/caf\xc3\xa9", "https://h.invalid/caf%C3%A9"},
        {"https://h.invalid/say\"hi\"", "<none>"},  // a quote stays unescaped: no URL
        {"", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.url, Url(c.address)) << c.address;
}

TEST_F(WebPagesTest, OpensThroughXdgOpenByArgument)
{
    // A shell would end the command at the semicolon and run the touch. Arriving as one string
    // with just its two blanks changed, the address was passed as a plain argument.
    LOpenWebPage("https://h.invalid/a b;$(touch /tmp/x)");
    const auto urls = opener_.WaitForUrls(1);
    ASSERT_EQ(1u, urls.size());
    EXPECT_EQ("https://h.invalid/a%20b;$(touch%20/tmp/x)", urls[0]);
}

TEST_F(WebPagesTest, CheckedFormOpensOnlyWebAddresses)
{
    for (const char* bad : {"file:///etc/passwd", "/etc/passwd", "javascript:alert(1)", "ftp://h.invalid/x",
                            "www.tarvosoftware.invalid", "", "https://h.invalid/\"x\""})
        LOpenWebPageChecked(bad);
    // The scheme is matched without regard to case, and the address is passed on as written.
    LOpenWebPageChecked("HTTPS://www.tarvosoftware.invalid/whatsnew.html");
    LOpenWebPageChecked("http://www.tarvosoftware.invalid/old.html");
    auto urls = opener_.WaitForUrls(2);
    std::sort(urls.begin(), urls.end());  // the openers run side by side
    ASSERT_EQ(2u, urls.size());
    // Sorting by byte puts 'H' (0x48) before 'h' (0x68), so this one comes first whichever opener
    // finished first.
    EXPECT_EQ("HTTPS://www.tarvosoftware.invalid/whatsnew.html", urls[0]);
    EXPECT_EQ("http://www.tarvosoftware.invalid/old.html", urls[1]);
}

TEST_F(WebPagesTest, ProductPagesByKey)
{
    char out[260];
    // A leading '+' selects the web-main host and is dropped from the page name; without it the
    // page comes from web-second.
    LGetTarvoWebPageURL(out, "+ravelinftp");
    EXPECT_EQ(std::string(kBase) + "/main/ravelinftp.html", out);
    LGetTarvoWebPageURL(out, "ravelinftp");
    EXPECT_EQ(std::string(kBase) + "/second/ravelinftp.html", out);
    // An overlong key is cut, not refused: 259 characters and the terminator fill the 260 bytes.
    LGetTarvoWebPageURL(out, std::string(300, 'k').c_str());
    EXPECT_EQ(259u, strlen(out));
}

TEST_F(WebPagesTest, OnlineHelpAddress)
{
    // The address reports one run more than is stored, so 4 here becomes runs=5 below.
    LUserSettingSetString("Settings", "Runs", "4");
    // Two days of 86400 seconds before the test clock give days=2.
    LUserSettingSetString("Settings", "InstallDateFirst", std::to_string(WebTestSources::Seconds() - 86400 * 2).c_str());
    char out[kLHelpPageAddressSize];
    // With true the page lies under beta/ and has no query; with false it lies one level up and
    // carries the tracking values.
    LHelpGetOnlineHelpPageURL(out, "connect", true);
    EXPECT_EQ(std::string(kBase) + "/help-host/help/en/ravelinftp/mac/beta/connect.html", out);
    LHelpGetOnlineHelpPageURL(out, "connect", false);
    EXPECT_EQ(std::string(kBase) +
                  "/help-host/help/en/ravelinftp/mac/connect.html?software=RavelinFTP&appname=Ravelin%20FTP"
                  "&version=5.00MAC&appbits=64&base=ravelin&domain=tarvosoftware&buyoffer=ravelinftp&pclass=" +
                  LTarvoTrackingProductClass() + "&instby=dl&iid=AbCdEfGhIjK&help=0&osver=11.0.0&days=2&runs=5",
              out);
}

TEST_F(WebPagesTest, HelpOpensCountsEveryOpen)
{
    LOpenHelpPage(nullptr, "index");
    LOpenHelpPage(nullptr, "index");
    EXPECT_EQ(2, LUserSettingGet<int>("Software", "HelpOpens", 0));
    const auto urls = opener_.WaitForUrls(2);
    ASSERT_EQ(2u, urls.size());
    // No copy in a bundle here: the online page, which reports the count of the moment.
    EXPECT_NE(std::string::npos, urls[0].find("/help/en/ravelinftp/mac/index.html?"));
    // The two openers may record in either order, so the count of 1 is accepted in either URL.
    EXPECT_TRUE(urls[0].find("&help=1&") != std::string::npos || urls[1].find("&help=1&") != std::string::npos);
}

TEST_F(WebPagesTest, HelpCopyInTheBundleWins)
{
    // The test program's folder stands for the bundle: its Contents/Resources/help holds the copy.
    char folder[260];
    ASSERT_TRUE(LFile::GetHelpFolder(folder));
    const std::string help = folder;
    // The process id keeps the page apart from real help topics and from another run at the same
    // time.
    const std::string topic = "web-test-" + std::to_string(getpid());
    const std::string page = help + "/" + topic + ".html";
    std::error_code made;
    // The error code is tested rather than the result, since create_directories also returns false
    // when the folder is already there.
    std::filesystem::create_directories(help, made);
    ASSERT_FALSE(made) << help << ": " << made.message();
    FILE* f = fopen(page.c_str(), "w");
    ASSERT_NE(nullptr, f);
    fputs("<html>Tarvo Software help (fixture)</html>", f);
    fclose(f);
    char out[kLHelpPageAddressSize];
    LHelpGetHelpPageFilePath(out, topic.c_str());
    EXPECT_EQ("file://" + page, out);
    LOpenHelpPage(nullptr, topic.c_str());
    LOpenHelpPage(nullptr, topic.c_str());
    // Removed before the remaining checks, so a failing one cannot leave the page in the help
    // folder.
    unlink(page.c_str());
    // Opening the local copy counts just like opening the online page.
    EXPECT_EQ(2, LUserSettingGet<int>("Software", "HelpOpens", 0));
    const auto urls = opener_.WaitForUrls(2);
    ASSERT_EQ(2u, urls.size());
    EXPECT_EQ("file://" + page, urls[0]);
    EXPECT_EQ(urls[0], urls[1]);
}

TEST_F(WebPagesTest, LocalFileOpensAsFileURL)
{
    const std::string page = home_.path + "/index.html";
    FILE* f = fopen(page.c_str(), "w");
    fputs("<html>Tarvo Software help (fixture)</html>", f);
    fclose(f);
    LOpenWebPage(("file://" + page).c_str());
    const auto urls = opener_.WaitForUrls(1);
    ASSERT_EQ(1u, urls.size());
    EXPECT_EQ("file://" + page, urls[0]);
}

TEST_F(WebPagesTest, SuggestionForm)
{
    char out[260];
    // An empty suggestion leaves the parameter out altogether.
    LHelpGetFeedbackURL(out, "");
    const std::string form = std::string(kBase) + "/second/suggestions/index.html?software=RavelinFTP&version=5.00MAC";
    EXPECT_EQ(form, out);
    LHelpGetFeedbackURL(out, "Dark mode & tabs, please!");
    EXPECT_EQ(form + "&suggestion=Dark%20mode%20%26%20tabs%2C%20please!", out);
    // Escaped, 400 blanks would take 1200 characters, far more than the buffer holds.
    LHelpGetFeedbackURL(out, std::string(400, ' ').c_str());
    EXPECT_EQ(259u, strlen(out));
    const std::string cut = out;
    // The form address and "&suggestion=" take 100 characters, which leaves 159 of the 259,
    // exactly 53 whole %20 escapes. A different host or version length changes that sum.
    EXPECT_EQ(0u, cut.find(form + "&suggestion=%20"));
    EXPECT_NE('%', cut.back());
}

TEST_F(WebPagesTest, SharePages)
{
    const char* a = "www.tarvosoftware.invalid/ravelinftp.html";
    char out[kLShareAddressSize];
    ASSERT_TRUE(LShareGetPageURL(kLShareCommandFacebook, a, out));
    EXPECT_EQ(std::string(kBase) +
                  "/fb/v4.0/dialog/share?app_id=1234567890&display=page&href=https%3A%2F%2F"
                  "www.tarvosoftware.invalid/ravelinftp.html&redirect_uri=https%3A%2F%2F127.0.0.1:4443/fb-home/",
              out);
    // Here the address stays without a scheme, and the sentence before it is escaped.
    ASSERT_TRUE(LShareGetPageURL(kLShareCommandTwitter, a, out));
    EXPECT_EQ(std::string(kBase) +
                  "/tw/?status=I%20just%20downloaded%20Ravelin%20FTP%20File%20Transfer%20Software.%20Try%20it%20here"
                  "%3A%20www.tarvosoftware.invalid/ravelinftp.html",
              out);
    ASSERT_TRUE(LShareGetPageURL(kLShareCommandLinkedIn, a, out));
    EXPECT_EQ(std::string(kBase) + "/li/shareArticle?url=www.tarvosoftware.invalid/ravelinftp.html"
                                   "&title=Tarvo+Software&mini=true",
              out);
    // The page comes straight from the endpoints file; the address passed in plays no part.
    ASSERT_TRUE(LShareGetPageURL(kLShareCommandFacebookPage, a, out));
    EXPECT_EQ(std::string(kBase) + "/fb/tarvosoftware", out);
    EXPECT_FALSE(LShareGetPageURL(kLShareCommandMenu, a, out));
    EXPECT_FALSE(LShareGetPageURL(9312, a, out));

    // The cut depends on the command, not on the buffer: 259 characters for Facebook and LinkedIn,
    // 2047 for Twitter. The shared buffer therefore needs at least 2048 bytes.
    const std::string longA(3000, 'a');
    LShareGetPageURL(kLShareCommandFacebook, longA.c_str(), out);
    EXPECT_EQ(259u, strlen(out));
    LShareGetPageURL(kLShareCommandLinkedIn, longA.c_str(), out);
    EXPECT_EQ(259u, strlen(out));
    LShareGetPageURL(kLShareCommandTwitter, longA.c_str(), out);
    EXPECT_EQ(2047u, strlen(out));
}

TEST_F(WebPagesTest, ShareAndHelpLinkCommandsOpen)
{
    EXPECT_TRUE(LShareHandleCommand(kLShareCommandLinkedIn, "www.tarvosoftware.invalid/r.html"));
    EXPECT_FALSE(LShareHandleCommand(kLShareCommandMenu, "www.tarvosoftware.invalid/r.html"));
    LHelpLinks links;
    // Command 9022 opens the second link, so two links cover 9021 and 9022, and the numbers on
    // either side are refused.
    links.links = {{"Home page", "+ravelinftp"}, {"Tutorials", "tutorials"}};
    EXPECT_FALSE(links._HandleCommand(9020));
    EXPECT_FALSE(links._HandleCommand(9023));
    EXPECT_TRUE(links._HandleCommand(9022));
    const auto urls = opener_.WaitForUrls(2);
    ASSERT_EQ(2u, urls.size());
    // Searched for rather than indexed, because the share page and the help link open
    // independently.
    EXPECT_NE(urls.end(), std::find(urls.begin(), urls.end(), std::string(kBase) + "/second/tutorials.html"));
    EXPECT_NE(urls.end(), std::find(urls.begin(), urls.end(),
                                    std::string(kBase) + "/li/shareArticle?url=www.tarvosoftware.invalid/r.html"
                                                         "&title=Tarvo+Software&mini=true"));
}

}  // namespace
