// URL texts of the HTTP client: host and path split, one level up, redirection targets.
#include <gtest/gtest.h>

#include <string>

#include "net/LHTTPSocket.h"
#include "net/LHTTPURL.h"

namespace {

// One row of the split table. pathSize is the size passed for the path buffer and fits is the
// expected return value. Host and path are compared even when fits is false, so a path that was
// cut must still come back terminated.
struct SplitCase {
    const char* url;
    size_t pathSize;
    const char* host;
    const char* path;
    bool fits;
};

TEST(LHTTPURL, SplitHost)
{
    // 300 characters do not fit a 260-byte host buffer, so the call has to return false and leave
    // 259 characters plus the terminating zero.
    const std::string longHost(300, 'h');
    const std::string longHostUrl = "http://" + longHost + "/x";
    const SplitCase cases[] = {
        {"http://example.org/a/b?c=d", 100, "example.org", "/a/b?c=d", true},
        {"https://127.0.0.1:8443/v.txt", 100, "127.0.0.1:8443", "/v.txt", true},
        {"http://example.org", 100, "example.org", "", true},  // no path
        {"http://example.org/", 100, "example.org", "/", true},
        // A "//" after the host belongs to the path: the request stays on this host.
        {"http://good.example/r?next=http://evil.example/x", 100, "good.example", "/r?next=http://evil.example/x", true},
        {"http://good.example//evil.example/x", 100, "good.example", "//evil.example/x", true},
        {"example.org/a", 100, "example.org", "/a", true},  // no scheme
        {"http://h/abcdef", 4, "h", "/ab", false},          // path cut: not usable
        {"http://h/abc", 5, "h", "/abc", true},
    };
    for (const SplitCase& c : cases) {
        char host[260];
        // pathSize may not exceed this buffer, and the largest row uses exactly 100. The size
        // counts the terminating zero: 5 holds "/abc", while 4 holds "/ab" and the call reports
        // the cut.
        char path[100];
        EXPECT_EQ(c.fits, ProcessHTTPSplitHost(c.url, host, path, c.pathSize)) << c.url;
        EXPECT_STREQ(c.host, host) << c.url;
        EXPECT_STREQ(c.path, path) << c.url;
    }
    char host[260], path[100];
    EXPECT_FALSE(ProcessHTTPSplitHost(longHostUrl.c_str(), host, path, sizeof path));
    EXPECT_EQ(259u, std::string(host).size());
}

TEST(LHTTPURL, SecureScheme)
{
    EXPECT_TRUE(LHTTPIsSecureURL("https://h/"));
    EXPECT_TRUE(LHTTPIsSecureURL("HTTPS://h/"));
    EXPECT_FALSE(LHTTPIsSecureURL("http://h/"));
    // The scheme counts at the start of the text alone; the same letters later in a path do not
    // make a URL secure.
    EXPECT_FALSE(LHTTPIsSecureURL("h/https:"));
}

struct ParentCase {
    const char* url;
    bool ok;
    const char* parent;
};

TEST(LHTTPURL, Parent)
{
    const ParentCase cases[] = {
        {"http://h/a/b", true, "http://h/a"},
        {"http://h/a/b/", true, "http://h/a"},  // one trailing '/' dropped first
        {"http://h/a", true, "http://h"},
        {"http://h", true, ""},  // the last '/' is the second of "//"
        {"http://h/", true, ""},
        {"http://", false, ""},  // ends in "//"
        {"noslash", true, ""},
    };
    for (const ParentCase& c : cases) {
        char out[260];
        EXPECT_EQ(c.ok, LHTTPGetURLParent(out, c.url)) << c.url;
        EXPECT_STREQ(c.parent, out) << c.url;
    }
    char out[260];
    // 9 + 260 = 269 characters, more than the 260-byte output can hold, so the call must refuse
    // the URL.
    std::string tooLong = "http://h/" + std::string(260, 'a');
    EXPECT_FALSE(LHTTPGetURLParent(out, tooLong.c_str()));
}

// ok is false when no target can be built, and result is then expected to be empty.
struct RedirectCase {
    const char* request;
    const char* location;
    bool ok;
    const char* result;
};

TEST(LHTTPURL, ResolveRedirection)
{
    const RedirectCase cases[] = {
        {"http://h/a/b", "https://other/x", true, "https://other/x"},
        {"http://h:81/a/b/c", "/x/y?z", true, "http://h:81/x/y?z"},
        {"http://h", "/x", true, "http://h/x"},
        // Relative: the request URL itself is the folder.
        {"http://h/a/b", "c", true, "http://h/a/b/c"},
        {"http://h/a/b", "./c", true, "http://h/a/b/c"},
        {"http://h/a/b", "../c", true, "http://h/a/c"},
        {"http://h/a/b", "../.././c", true, "http://h/c"},
        {"http://h/a", "../../c", false, ""},  // above the host
        {"http://", "/x", false, ""},
    };
    for (const RedirectCase& c : cases) {
        LStringLongTemplate<char> result;
        EXPECT_EQ(c.ok, LHTTPResolveRedirection(result, c.request, c.location)) << c.request << " + " << c.location;
        EXPECT_STREQ(c.result, result.c_str()) << c.request << " + " << c.location;
    }
}

TEST(LHTTPURL, ContentLengthValue)
{
    struct Case {
        const char* text;
        bool ok;
        unsigned long long value;
    };
    const Case cases[] = {
        {"5", true, 5},
        {"5 \t", true, 5},
        {"0", true, 0},
        {"18446744073709551615", true, 18446744073709551615ull},
        {"18446744073709551616", false, 0},  // does not fit
        {"", false, 0},
        {"-1", false, 0},
        {"+5", false, 0},
        {"5x", false, 0},
        {"5 6", false, 0},
        {" 5", false, 0},
    };
    for (const Case& c : cases) {
        // The start value 99 is in no row, so a call that leaves value untouched is noticed.
        // Refused texts must set it to 0.
        unsigned long long value = 99;
        EXPECT_EQ(c.ok, LHTTPParseLength(c.text, value)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
    }
}

}  // namespace
