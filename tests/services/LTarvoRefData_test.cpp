// The referral request against the local stand-in for the maker's secure host (fictional replies
// in tests/services/data/tarvo-site).
#include "services/LTarvoRefData.h"

#include "services/LTarvoEndpoints.h"

#include "foundation/LSettings.h"
#include "support/TarvoTestSite.h"
#include "support/WebTestHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <ctime>
#include <string>

namespace {

// The empty default makes a setting that was never stored read as "", so an expected "" covers
// both an absent and an empty value. The text is copied out before v is destroyed.
std::string Get(const char* section, const char* name)
{
    LStringLongTemplate<char> v;
    LUserSettingGetString(section, name, "", v);
    return v.c_str();
}

class RefDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Members such as home_ are built before SetUp runs, so the settings written here already
        // go to the test's own store.
        site_ = TarvoTestSite::Shared();
        ASSERT_NE(nullptr, site_);
        site_->PointEndpointsAtSite();
        ASSERT_TRUE(site_->Reset());
        // The identifier is part of the request line; with a fixed one the tests can compare that
        // line whole.
        LUserSettingSetString("Software", "IID", "AbCdEfGhIjK");
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a failed ASSERT in SetUp, so site_ can still be
        // null here.
        if (site_) {
            site_->Reset();
            // UntrustedCertificateSendsNothing points the endpoints elsewhere, and they must not
            // stay there for the next test.
            site_->PointEndpointsAtSite();
        }
    }
    // A file in the Downloads folder with the given modification time.
    void Download(const char* name, time_t mtime)
    {
        const std::string path = home_.path + "/Downloads/" + name;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        close(fd);
        // Access and modification time are both set, with zero microseconds, so ages come out in
        // whole seconds.
        struct timeval times[2] = {{mtime, 0}, {mtime, 0}};
        ASSERT_EQ(0, utimes(path.c_str(), times));
    }
    std::vector<TarvoTestSite::Request> Requests() { return site_->Requests(); }

    WebTestHome home_;
    TarvoTestSite* site_ = nullptr;
    LProcessInterfaceVoid job_;
};

TEST_F(RefDataTest, StoresReferralDataAndCountry)
{
    EXPECT_EQ(0, LTarvoRefDataGetFromServer(job_));
    EXPECT_EQ("ref=tarvo-newsletter&refdate=2026-11-30&campaign=winter sale", Get("Software", "RefData"));
    EXPECT_EQ("NZ", Get("Software", "InstCountry"));
    const auto requests = Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("tls", requests[0].listener);
    // With no download found, the download key stays with an empty value and no age key follows.
    EXPECT_EQ("GET /cgi-bin/getrefdata.exe?software=RavelinFTP&lang=EN&platform=Mac&download=&iid=AbCdEfGhIjK HTTP/1.0",
              requests[0].line);
}

TEST_F(RefDataTest, NamesTheNewestProductDownloadWithItsAge)
{
    const time_t now = time(nullptr);
    // Newer than the running program: a time ahead of its build.
    Download("ravelinmaci.zip", 1000);      // older than the program: skipped
    // Same time as the next file, so age cannot decide between the two and their order must.
    Download("ravelinmacu.zip", now + 10);  // later in the order
    Download("ravelinftpmaci.zip", now + 10);
    // The clock now stands 110 seconds after now and the chosen file 10 seconds after it: 110 - 10
    // gives age=100.
    WebTestSources::Seconds() = now + 110;
    EXPECT_EQ(0, LTarvoRefDataGetFromServer(job_));
    const auto requests = Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("GET /cgi-bin/getrefdata.exe?software=RavelinFTP&lang=EN&platform=Mac&download=ravelinftpmaci.zip"
              "&iid=AbCdEfGhIjK&age=100 HTTP/1.0",
              requests[0].line);
}

TEST_F(RefDataTest, ReplyWithoutReferralDataStoresOnlyTheCountry)
{
    ASSERT_TRUE(site_->Script("/cgi-bin/getrefdata.exe", 200, "country=DE&other=1"));
    EXPECT_EQ(0, LTarvoRefDataGetFromServer(job_));
    EXPECT_EQ("", Get("Software", "RefData"));
    EXPECT_EQ("DE", Get("Software", "InstCountry"));
}

TEST_F(RefDataTest, NotFoundStoresNothing)
{
    // The body holds usable data on purpose, so the 404 status alone must keep it from being
    // stored.
    ASSERT_TRUE(site_->Script("/cgi-bin/getrefdata.exe", 404, "refdata=ref%3Dx&country=NZ"));
    EXPECT_EQ(2, LTarvoRefDataGetFromServer(job_));
    EXPECT_EQ("", Get("Software", "RefData"));
    EXPECT_EQ("", Get("Software", "InstCountry"));
}

TEST_F(RefDataTest, UntrustedCertificateSendsNothing)
{
    site_->PointEndpointsAt(site_->Server().HttpsUntrusted(""));
    EXPECT_EQ(2, LTarvoRefDataGetFromServer(job_));
    EXPECT_EQ("", Get("Software", "RefData"));
    // The result 2 is the same as for a 404, so the empty request list is what shows that the
    // connection ended before the query was sent.
    EXPECT_TRUE(Requests().empty());
}

TEST(LHTTPGetReturnCode, StatusTexts)
{
    // The status line need not open the text: the one behind "junk " still gives 301. A line
    // without digits, or one that is not HTTP/1.x, gives 0.
    struct Case {
        const char* text;
        int code;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\n\r\nbody", 200},
        {"HTTP/1.1 404 Not Found\r\n", 404},
        {"junk HTTP/1.0 301 Moved", 301},
        {"HTTP/1.0 200", 200},
        {"HTTP/1.0 ", 0},
        {"HTTP/1.", 0},
        {"HTTP/2 200 OK", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, LHTTPGetReturnCode(c.text)) << c.text;
    EXPECT_EQ(0, LHTTPGetReturnCode(nullptr));
}

}  // namespace
