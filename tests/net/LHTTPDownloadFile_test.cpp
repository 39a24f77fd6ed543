// Downloads into files against the local HTTP and HTTPS test server: bodies of every size, the
// failures that must leave an existing file alone, redirections, certificates, a stop.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "net/LHTTPDownloadFile.h"
#include "net/LHTTPSocket.h"
#include "support/FsyncWatch.h"
#include "support/HttpTestHelpers.h"

namespace {

// Tests that need an existing target write this text first and read it back after a download that
// failed or was stopped. A success is compared with the server's pattern instead, so old text left
// in the file shows up there too.
const char kOriginal[] = "the original file, which a failed download must not touch\n";

// Runs one download through the entry that fits the scheme of the address. The tests expect 0 for
// a finished download, 1 for a stopped one and 2 for a failure. Redirections are followed unless
// the caller passes false for follow.
int Download(LProcessInterface& job, bool tls, const std::string& url, const std::string& file, bool follow = true)
{
    return tls ? ProcessHTTPSDownloadFile(job, url.c_str(), file.c_str(), follow)
               : ProcessHTTPDownloadFile(job, url.c_str(), file.c_str(), follow);
}

// size is the length of the expected pattern, and it also decides whether progress must be
// reported. For a /status/ path the body is a fixed text, so there size matters for the progress
// check alone.
struct BodyCase {
    bool tls;
    const char* path;
    size_t size;
};

TEST(LHTTPDownloadFile, BodiesArriveExactly)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    // The sizes 8191, 8192 and 8193 lie just below, on and just above a power of two, where an
    // off-by-one at the end of a block would lose or repeat a byte. The empty body without a
    // length has no header and no data to go by: the close alone must count as success.
    const BodyCase cases[] = {
        {false, "/bytes/0", 0},
        {false, "/bytes/1", 1},
        {false, "/bytes/8191", 8191},
        {false, "/bytes/8192", 8192},
        {false, "/bytes/8193", 8193},
        {false, "/bytes/3000000", 3000000},
        {false, "/bytes/0?len=none", 0},
        {false, "/bytes/100000?len=none", 100000},   // the close ends the body
        {false, "/bytes/100000?len=lower", 100000},  // "content-length" is not the header: read to the close
        {false, "/status/204", 11},                  // any 2xx
        {true, "/bytes/0", 0},
        {true, "/bytes/8193", 8193},
        {true, "/bytes/3000000", 3000000},
        {true, "/bytes/3000000?len=none", 3000000},  // ended by the close notification
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(std::string(c.tls ? "https " : "http ") + c.path);
        // Each case gets its own folder, so a file left over from one download cannot hide or
        // spoil the name check of the next.
        TempFolder dir;
        std::string target = dir.File("out.bin");
        ProgressJob job;
        std::string url = c.tls ? server->Https(c.path) : server->Http(c.path);
        // ASSERT leaves the whole test at the first failed case, because the checks below need the
        // finished file. The failure text is added to the message at that point.
        ASSERT_EQ(0, Download(job, c.tls, url, target)) << LHTTPGetLastErrorText();
        std::string content;
        ASSERT_TRUE(ReadWholeFile(target, &content));
        // rfind with position 0 can match at index 0 alone, so this is a prefix test. "status
        // 204\n" has the 11 bytes given in the table. The pattern is compared inside EXPECT_TRUE
        // so that a mismatch reports a byte count instead of printing up to 3000000 bytes.
        if (std::string(c.path).rfind("/status/", 0) == 0)
            EXPECT_EQ("status 204\n", content);
        else
            EXPECT_TRUE(content == HttpTestServer::Pattern(c.size)) << "got " << content.size() << " bytes";
        EXPECT_EQ(std::vector<std::string>{"out.bin"}, dir.Names());  // no temporary file left
        // Reported fractions must lie above 0 and not beyond 1, also when the body has no length
        // and the total is not known ahead. No final 1.0 is demanded here.
        for (double f : job.fractions) {
            EXPECT_GT(f, 0.0);
            EXPECT_LE(f, 1.0);
        }
        // An empty body may finish without any progress report; one byte is enough to require at
        // least one.
        if (c.size > 0) EXPECT_FALSE(job.fractions.empty());
    }
}

// why pins down the cause. Result 2 alone would also come from a refused connection, and the case
// would then pass without reaching the behaviour it is meant to test.
struct FailureCase {
    bool tls;
    std::string path;
    const char* why;  // a word the failure text must hold
};

// Every failure: result 2, a reason, an existing file unchanged, no new or temporary file.
TEST(LHTTPDownloadFile, FailuresLeaveTheLocalFileAsItWas)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    // UrlEncode keeps the inner "?" and "=" of a nested address inside the value of the outer
    // "to". In the case with two redirections the first is followed and the second becomes the
    // final answer, so the failure text names its code, 302. A target that answers 404 fails with
    // 404 in the same way.
    const FailureCase cases[] = {
        {false, "/status/404", "404"},
        {false, "/status/500", "500"},
        {true, "/status/403", "403"},
        {false, "/truncate/100000/50000", "before the end"},
        {true, "/truncate/100000/50000", "before the end"},
        {false, "/cut/100000", "broke"},  // reset after part of a body without length
        {true, "/cut/100000", "TLS"},     // no close notification: maybe cut
        {false, "/nothttp", "not HTTP"},
        {false, "/huge-length", "4 GB"},
        {false, "/endless-line", "8192"},
        {true, "/endless-headers", "65536"},
        {false, "/redirect?code=302", "no location"},
        {false, "/redirect?to=" + UrlEncode("/redirect?to=/bytes/5"), "302"},  // a second redirect
        {false, "/redirect?to=" + UrlEncode("/status/404"), "404"},
    };
    for (const FailureCase& c : cases) {
        // Each of the 14 cases runs twice, 28 downloads in all. With a file in place its content
        // and name must survive; without one the folder must stay empty, so a failed download may
        // not create the target either.
        for (bool existing : {true, false}) {
            SCOPED_TRACE(std::string(c.tls ? "https " : "http ") + c.path + (existing ? " over a file" : ""));
            TempFolder dir;
            std::string target = dir.File("out.bin");
            if (existing) ASSERT_TRUE(WriteWholeFile(target, kOriginal));
            TestJob job;
            std::string url = c.tls ? server->Https(c.path) : server->Http(c.path);
            long long start = TestNowMs();
            EXPECT_EQ(2, Download(job, c.tls, url, target));
            // The endless and cut answers must end through a limit or a detected error. Ten
            // seconds is a generous bound that still catches a download which just goes on
            // reading.
            EXPECT_LT(TestNowMs() - start, 10000);
            // find gives npos when the word is absent, so "not equal to npos" means the text holds
            // it. The text is read right after the download, before another call can replace it.
            EXPECT_NE(std::string::npos, std::string(LHTTPGetLastErrorText()).find(c.why)) << LHTTPGetLastErrorText();
            if (existing) {
                std::string content;
                ASSERT_TRUE(ReadWholeFile(target, &content));
                EXPECT_EQ(kOriginal, content);
                // Comparing the whole list of names checks two things at once: the target is still
                // there and nothing lies beside it.
                EXPECT_EQ(std::vector<std::string>{"out.bin"}, dir.Names());
            } else {
                EXPECT_TRUE(dir.Names().empty());
            }
        }
    }
}

// tls is the scheme of the first request. The scheme of the second follows from location: an
// absolute address brings its own, a relative one keeps that of the first.
struct RedirectCase {
    bool tls;
    std::string location;  // %P: the plain port, %T: the TLS port
    int code;
};

TEST(LHTTPDownloadFile, OneRedirectionIsFollowed)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    // The ports are known only once the server runs, so the absolute locations are put together
    // here and not written into the table.
    const std::string plain = "http://127.0.0.1:" + std::to_string(server->PlainPort());
    const std::string tls = "https://127.0.0.1:" + std::to_string(server->TlsPort());
    const RedirectCase cases[] = {
        {false, "/bytes/1000", 302},
        {false, "/bytes/1000", 301},
        {false, "/bytes/1000", 307},
        {false, plain + "/bytes/1000", 302},
        {false, tls + "/bytes/1000", 302},  // http to https is fine
        {true, "/bytes/1000", 302},         // stays on https
        {true, tls + "/bytes/1000", 303},
        {false, "../bytes/1000", 302},  // /redirect is the folder: one up is the root
    };
    for (const RedirectCase& c : cases) {
        SCOPED_TRACE(std::string(c.tls ? "https " : "http ") + c.location);
        TempFolder dir;
        std::string target = dir.File("out.bin");
        // The old file makes success mean full replacement: new bytes appended to it, or written
        // over its start with a tail left behind, would not equal the 1000-byte pattern.
        ASSERT_TRUE(WriteWholeFile(target, kOriginal));
        // The location travels as a query value and is encoded for that. For code 302 the path
        // starts with "/redirect?code=302&to=", and the server is expected to send the decoded
        // text back as its Location.
        std::string path = "/redirect?code=" + std::to_string(c.code) + "&to=" + UrlEncode(c.location);
        TestJob job;
        ASSERT_EQ(0, Download(job, c.tls, c.tls ? server->Https(path) : server->Http(path), target))
            << LHTTPGetLastErrorText();
        std::string content;
        ASSERT_TRUE(ReadWholeFile(target, &content));
        EXPECT_TRUE(content == HttpTestServer::Pattern(1000));
    }
}

TEST(LHTTPDownloadFile, RedirectionNotFollowedWhenNotAsked)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    TempFolder dir;
    TestJob job;
    // With follow false the redirection itself is the final answer. It is not a 2xx, so the
    // download fails and its body must not end up in a file.
    EXPECT_EQ(2, Download(job, false, server->Http("/redirect?to=/bytes/10"), dir.File("out.bin"), false));
    EXPECT_TRUE(dir.Names().empty());
}

TEST(LHTTPDownloadFile, RedirectionFromHttpsToHttpIsRefused)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    TempFolder dir;
    std::string target = dir.File("out.bin");
    ASSERT_TRUE(WriteWholeFile(target, kOriginal));
    // No other test in this file asks for 4321 bytes, so a log line with that path can only come
    // from this redirection being followed.
    std::string to = server->Http("/bytes/4321");
    TestJob job;
    for (bool viaPlainEntry : {false, true}) {
        // Both entries fetch an https address over TLS, so both refuse.
        std::string url = server->Https("/redirect?to=" + UrlEncode(to));
        int r = viaPlainEntry ? ProcessHTTPDownloadFile(job, url.c_str(), target.c_str(), true)
                              : ProcessHTTPSDownloadFile(job, url.c_str(), target.c_str(), true);
        EXPECT_EQ(2, r);
        EXPECT_NE(std::string::npos, std::string(LHTTPGetLastErrorText()).find("https to http"));
    }
    std::string content;
    ASSERT_TRUE(ReadWholeFile(target, &content));
    EXPECT_EQ(kOriginal, content);
    // The error text alone would not show when the refusal happened. The server's log proves that
    // the plain request was not sent first and rejected afterwards.
    EXPECT_EQ(std::string::npos, HttpServerLog().find("plain /bytes/4321"));  // never asked for in clear
}

TEST(LHTTPDownloadFile, HttpsIsAlwaysTlsWithACheckedCertificate)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    TempFolder dir;
    std::string target = dir.File("out.bin");
    TestJob job;
    // The plain entry given an https address speaks TLS to the TLS port.
    ASSERT_EQ(0, ProcessHTTPDownloadFile(job, server->Https("/bytes/500").c_str(), target.c_str(), true))
        << LHTTPGetLastErrorText();
    std::string content;
    ASSERT_TRUE(ReadWholeFile(target, &content));
    EXPECT_TRUE(content == HttpTestServer::Pattern(500));
    // A certificate from a CA that is not trusted fails through either entry.
    for (bool viaPlainEntry : {false, true}) {
        std::string url = server->HttpsUntrusted("/bytes/500");
        // A second name keeps the finished out.bin apart from the refused downloads. The list of
        // names at the end then shows that other.bin was not created by either entry.
        std::string other = dir.File("other.bin");
        int r = viaPlainEntry ? ProcessHTTPDownloadFile(job, url.c_str(), other.c_str(), true)
                              : ProcessHTTPSDownloadFile(job, url.c_str(), other.c_str(), true);
        EXPECT_EQ(2, r);
        EXPECT_NE(std::string::npos, std::string(LHTTPGetLastErrorText()).find("certificate")) << LHTTPGetLastErrorText();
    }
    EXPECT_EQ(std::vector<std::string>{"out.bin"}, dir.Names());
}

TEST(LHTTPDownloadFile, StopInTheMiddleKeepsTheOriginal)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    for (bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "https" : "http");
        TempFolder dir;
        std::string target = dir.File("out.bin");
        ASSERT_TRUE(WriteWholeFile(target, kOriginal));
        // The job asks to stop once progress is reported, so the stop falls into a running body
        // and not before the first byte. A last fraction above 0 confirms that below.
        StopOnProgressJob job;  // the server sends 100000 of 1000000 bytes, then nothing
        std::string path = "/stall/1000000/100000";
        long long start = TestNowMs();
        EXPECT_EQ(1, Download(job, tls, tls ? server->Https(path) : server->Http(path), target));
        // After its 100000 bytes the server stays silent, so the stop must be noticed while
        // waiting for data. Waiting for the rest of the body would break this bound.
        EXPECT_LT(TestNowMs() - start, 3000);
        EXPECT_GT(job.last, 0.0);
        std::string content;
        ASSERT_TRUE(ReadWholeFile(target, &content));
        EXPECT_EQ(kOriginal, content);
        EXPECT_EQ(std::vector<std::string>{"out.bin"}, dir.Names());
    }
}

TEST(LHTTPDownloadFile, LineBreakInTheAddressIsRefusedBeforeSending)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    TempFolder dir;
    TestJob job;
    // CR LF, a bare LF and a bare CR are tried separately, because a check for the pair alone
    // would let the single characters through.
    for (const char* tail : {"\r\nX-Injected: 1", "\nX-Injected: 2", "\rX-Injected: 3"}) {
        std::string url = server->Http(std::string("/bytes/5?tag=injected") + tail);
        EXPECT_EQ(2, ProcessHTTPDownloadFile(job, url.c_str(), dir.File("out.bin").c_str(), true));
        EXPECT_NE(std::string::npos, std::string(LHTTPGetLastErrorText()).find("line break"));
    }
    // A Location with a CR (the line reader keeps a CR that is not before the LF) is refused too.
    std::string url = server->Http("/redirect?to=" + UrlEncode("/bytes/5?tag=injected\rX-Injected: 4"));
    // The address itself is clean of line breaks here, since the CR is encoded, so the first
    // request does go out. The break appears in the Location, and the refusal must come before the
    // second request.
    EXPECT_EQ(2, ProcessHTTPDownloadFile(job, url.c_str(), dir.File("out.bin").c_str(), true));
    EXPECT_NE(std::string::npos, std::string(LHTTPGetLastErrorText()).find("line break"));
    EXPECT_TRUE(dir.Names().empty());
    // The allowed first request is logged under /redirect and does not match this text. A match
    // would mean that one of the four addresses with a break was requested.
    EXPECT_EQ(std::string::npos, HttpServerLog().find("plain /bytes/5?tag=injected"));
}

TEST(LHTTPDownloadFile, LockedOrUnwritableTargetFails)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    TempFolder dir;
    std::string target = dir.File("out.bin");
    ASSERT_TRUE(WriteWholeFile(target, kOriginal));
    int fd = open(target.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // flock belongs to the open file description, not to the process. The download opens the file
    // on its own and therefore meets this lock although both run in the same process. An exclusive
    // lock works on a read-only descriptor.
    ASSERT_EQ(0, flock(fd, LOCK_EX));  // another writer holds it
    TestJob job;
    EXPECT_EQ(2, ProcessHTTPDownloadFile(job, server->Http("/bytes/10").c_str(), target.c_str(), true));
    close(fd);
    std::string content;
    ASSERT_TRUE(ReadWholeFile(target, &content));
    EXPECT_EQ(kOriginal, content);
    EXPECT_EQ(std::vector<std::string>{"out.bin"}, dir.Names());
    // A folder that does not exist.
    EXPECT_EQ(2, ProcessHTTPDownloadFile(job, server->Http("/bytes/10").c_str(), dir.File("no/out.bin").c_str(), true));
}

TEST(LHTTPDownloadFile, ReplacedFileKeepsItsPermissions)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    TempFolder dir;
    std::string target = dir.File("tool");
    ASSERT_TRUE(WriteWholeFile(target, kOriginal));
    // The mode is set with chmod because the mode given at creation is cut by the umask. 0750
    // differs from the usual defaults, so a replacement file with a default mode would be noticed.
    ASSERT_EQ(0, chmod(target.c_str(), 0750));
    TestJob job;
    ASSERT_EQ(0, ProcessHTTPDownloadFile(job, server->Http("/bytes/10").c_str(), target.c_str(), true));
    struct stat st;
    ASSERT_EQ(0, stat(target.c_str(), &st));
    // The mask 07777 drops the file type bits that st_mode also holds and keeps the permission,
    // setuid, setgid and sticky bits.
    EXPECT_EQ(0750u, st.st_mode & 07777);
    std::string content;
    ASSERT_TRUE(ReadWholeFile(target, &content));
    EXPECT_TRUE(content == HttpTestServer::Pattern(10));
}

// A crash right after success must not leave an empty file where the old one was: a replaced
// file is synced before the rename. A new name is not synced (it loses nothing without).
TEST(LHTTPDownloadFile, OnlyAReplacedFileIsSyncedBeforeTheRename)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    for (bool tls : {false, true}) {
        for (bool existing : {true, false}) {
            SCOPED_TRACE(std::string(tls ? "https" : "http") + (existing ? " over a file" : " to a new name"));
            TempFolder dir;
            std::string target = dir.File("out.bin");
            if (existing) ASSERT_TRUE(WriteWholeFile(target, kOriginal));
            // The watch has to exist before the download starts, or a sync during it would be
            // missed.
            FsyncWatch watch(target);
            TestJob job;
            const std::string url = tls ? server->Https("/bytes/100000") : server->Http("/bytes/100000");
            ASSERT_EQ(0, Download(job, tls, url, target)) << LHTTPGetLastErrorText();
            std::string content;
            ASSERT_TRUE(ReadWholeFile(target, &content));
            EXPECT_TRUE(content == HttpTestServer::Pattern(100000));
            // existing serves as the expected value: both answers must be true for a replaced file
            // and false for a new name. The second check is needed for the new name, where a sync
            // after the rename would pass the first one.
            EXPECT_EQ(existing, watch.SyncedBeforeItWasInPlace());
            EXPECT_EQ(existing, watch.Synced());
            EXPECT_EQ(std::vector<std::string>{"out.bin"}, dir.Names());
        }
    }
}

TEST(LHTTPDownloadFile, ClosedSocketFails)
{
    TempFolder dir;
    TestJob job;
    // These overloads take a socket from the caller. One is the invalid descriptor -1, the other
    // was not connected; both must give result 2 before a file is created.
    LIPSocketTCP plain = -1;
    LSSLSocketTCP tls;
    EXPECT_EQ(2, ProcessHTTPDownloadFile(job, plain, "http://127.0.0.1/x", dir.File("a").c_str(), true));
    EXPECT_EQ(2, ProcessHTTPDownloadFile(job, tls, "https://127.0.0.1/x", dir.File("a").c_str(), true));
    EXPECT_TRUE(dir.Names().empty());
}

}  // namespace
