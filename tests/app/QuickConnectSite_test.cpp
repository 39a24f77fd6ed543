/*
 * Checks how the quick connect fields become a site to connect to, and which records are saved on
 * request. Fields builds the input, the test sets the security and save choices, and
 * LQuickConnectMakeSite returns a result code and fills the site. The tests then look at the site
 * and, through the fixture's store helpers, at what was written under FTPAccounts. A refused
 * request must leave the store untouched, and a password must not appear there in clear text.
 */
#include "QuickConnectSite.h"

#include "app/support/AppStoreTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class QuickConnectSiteTest : public AppStoreTest {
protected:
    static LQuickConnectFields Fields(const char* server, const char* port = "", const char* user = "",
                                      const char* password = "")
    {
        LQuickConnectFields f;
        f.server = server;
        f.port = port;
        f.user = user;
        f.password = password;
        return f;
    }
};

TEST_F(QuickConnectSiteTest, ServerUserAndTlsChoice)
{
    struct Row {
        const char* server;
        const char* port;
        const char* user;
        int choice;
        LQuickConnectRefusal result;
        const char* wantServer;
        const char* wantUser;
        bool secure, implicit;
    } rows[] = {
        {"HOST.Example.com/pub", "2121", "me", kLQuickConnectPlain, kLQuickConnectAccepted, "host.example.com:2121", "me",
         false, false},
        {"  ftp.example.org  ", "", "", kLQuickConnectExplicitTLS, kLQuickConnectAccepted, "ftp.example.org",
         "anonymous", true, false},
        {"127.0.0.1", " 990 ", " someone ", kLQuickConnectImplicitTLS, kLQuickConnectAccepted, "127.0.0.1:990",
         "someone", true, true},
        {"localhost", "21", "me", kLQuickConnectPlain, kLQuickConnectBadServer, "", "", false, false},
        {"", "", "", kLQuickConnectPlain, kLQuickConnectBadServer, "", "", false, false},
    };
    // The host is trimmed, lower-cased and cut at the first slash, and a given port is appended:
    // "HOST.Example.com/pub" with 2121 becomes "host.example.com:2121". Without a port nothing is
    // appended, and without a user the name becomes "anonymous". Implicit TLS sets both secure and
    // implicitTLS, explicit TLS only secure.
    for (const Row& r : rows) {
        LQuickConnectFields f = Fields(r.server, r.port, r.user);
        f.secureChoice = r.choice;
        LQuickConnectSite site;
        ASSERT_EQ(r.result, LQuickConnectMakeSite(f, site)) << r.server;
        // A refused row has no site to compare; its expected server and user are only fillers.
        if (r.result != kLQuickConnectAccepted) continue;
        EXPECT_EQ(r.wantServer, std::string(site.server));
        EXPECT_EQ(r.wantUser, std::string(site.user));
        EXPECT_EQ(r.secure, site.secure) << r.server;
        EXPECT_EQ(r.implicit, site.implicitTLS) << r.server;
        EXPECT_EQ("Quick Connection", std::string(site.label));
        EXPECT_FALSE(site.saved);
    }
    EXPECT_TRUE(Under("FTPAccounts/").empty()) << "nothing saved unless asked";
}

TEST_F(QuickConnectSiteTest, SavePasswordWithoutOneIsRefusedAndNothingIsWritten)
{
    // A password of blanks counts as none, so asking to save it is refused. The whole store is
    // checked because saveConnection is set too and must not leave a partial record.
    LQuickConnectFields f = Fields("ftp.example.com", "", "me", "  ");
    f.savePassword = f.saveConnection = true;
    LQuickConnectSite site;
    EXPECT_EQ(kLQuickConnectNoPassword, LQuickConnectMakeSite(f, site));
    EXPECT_TRUE(All().empty());
}

TEST_F(QuickConnectSiteTest, TwoSavesMakeQuickSiteOneAndTwoWithTheirRecords)
{
    LQuickConnectFields f = Fields("ftp.example.com", "2121", "me", "secret");
    f.saveConnection = f.savePassword = true;
    f.secureChoice = kLQuickConnectExplicitTLS;
    LQuickConnectSite first, second;
    ASSERT_EQ(kLQuickConnectAccepted, LQuickConnectMakeSite(f, first));
    // The fields still carry "secret", but the second save must not store it. The server and user
    // are also unchanged, which shows that each save takes a new label instead of reusing the
    // first record.
    f.savePassword = false;
    f.secureChoice = kLQuickConnectImplicitTLS;
    ASSERT_EQ(kLQuickConnectAccepted, LQuickConnectMakeSite(f, second));
    EXPECT_EQ("Quick Site 1", std::string(first.label));
    EXPECT_EQ("Quick Site 2", std::string(second.label));
    EXPECT_TRUE(first.saved);

    Keys one = Under("FTPAccounts/Quick Site 1/ftp.example.com:2121/0/");
    EXPECT_EQ("ftp.example.com:2121", one["Server"]);
    EXPECT_EQ("me", one["UserName"]);
    EXPECT_EQ("1", one["UseExplicitSSL"]);
    EXPECT_EQ("0", one["UseImplicitSSL"]);
    EXPECT_EQ("0", one["UseSFTP"]);
    EXPECT_EQ("1", one["RemP"]);
    // Absent keys are tested with count, since operator[] on a map would return an empty string
    // for a missing key as well.
    EXPECT_EQ(0u, one.count("Password")) << "no clear password";
    EXPECT_FALSE(one["__Password"].empty());
    EXPECT_EQ(std::string::npos, one["__Password"].find("secret"));
    EXPECT_EQ(0u, one.count("Directory")) << "folders are left to their defaults";
    EXPECT_EQ(0u, one.count("UseRecentRemote"));

    Keys two = Under("FTPAccounts/Quick Site 2/ftp.example.com:2121/0/");
    EXPECT_EQ("0", two["UseExplicitSSL"]);
    EXPECT_EQ("1", two["UseImplicitSSL"]);
    EXPECT_EQ("0", two["RemP"]);
    EXPECT_EQ("", two["__Password"]);
    // Looks through every stored value, so a copy of the password under an unexpected key is
    // caught too.
    for (const auto& kv : All())
        EXPECT_EQ(std::string::npos, kv.second.find("secret")) << kv.first;
}

}  // namespace
