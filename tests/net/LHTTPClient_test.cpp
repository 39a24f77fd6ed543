// GET into a buffer and the form POST against the local HTTP and HTTPS test server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "net/LHTTPClient.h"
#include "support/HttpTestHelpers.h"

namespace {

// The buffer is filled with 'x' first and the result is read up to its first zero, so the request
// has to end the text itself: an answer without a final zero would come back with a tail of 'x'.
// Without a job from the caller, a TestJob of its own is used.
std::string Get(bool tls, const std::string& url, size_t size, unsigned ms, int* result, LProcessInterface* job = nullptr)
{
    TestJob own;
    LProcessInterface& j = job ? *job : own;
    std::string buffer(size, 'x');
    *result = tls ? ProcessHTTPSGet(j, url.c_str(), &buffer[0], size, ms) : ProcessHTTPGet(j, url.c_str(), &buffer[0], size, ms);
    return std::string(buffer.c_str());
}

std::string Body(const std::string& answer)
{
    // The head ends at the first empty line; the 4 skips its two line ends. An answer without one
    // has no body and gives "".
    size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? "" : answer.substr(end + 4);
}

TEST(LHTTPClientGet, RawAnswerInTheBuffer)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    for (bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "https" : "http");
        int r = -1;
        std::string answer = Get(tls, tls ? server->Https("/status/200") : server->Http("/status/200"), 4096, 5000, &r);
        EXPECT_EQ(0, r) << LHTTPGetLastErrorText();
        // rfind with position 0 matches only at the very start, so nothing may come before the
        // status line in the buffer.
        EXPECT_EQ(0u, answer.rfind("HTTP/1.0 200 Test\r\n", 0)) << answer;
        EXPECT_EQ("status 200\n", Body(answer));
        // Error statuses are the caller's to read: the request itself worked.
        answer = Get(tls, tls ? server->Https("/status/404") : server->Http("/status/404"), 4096, 5000, &r);
        EXPECT_EQ(0, r);
        EXPECT_EQ(0u, answer.rfind("HTTP/1.0 404", 0)) << answer;
    }
}

TEST(LHTTPClientGet, AnswerLargerThanTheBufferIsCut)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    int r = -1;
    std::string full = Get(false, server->Http("/bytes/200"), 4096, 5000, &r);
    ASSERT_EQ(0, r);
    std::string cut = Get(false, server->Http("/bytes/200"), 64, 5000, &r);
    EXPECT_EQ(0, r);
    // Of the 64 bytes one is for the final zero, which leaves 63 of the answer. A cut answer still
    // counts as success, so the caller cannot tell it from the result.
    EXPECT_EQ(full.substr(0, 63), cut);
}

TEST(LHTTPClientGet, SlowServerHitsTheLimit)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    for (bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "https" : "http");
        int r = -1;
        long long start = TestNowMs();
        // The server takes 3000 ms and the limit is 300 ms. The time spent must be near the limit:
        // 250 allows for coarse clocks, and 1500 is well before the server would have answered.
        std::string answer = Get(tls, tls ? server->Https("/slow/3000") : server->Http("/slow/3000"), 4096, 300, &r);
        long long spent = TestNowMs() - start;
        EXPECT_EQ(2, r);  // a time-out is a failure, not an empty answer
        EXPECT_GE(spent, 250);
        EXPECT_LT(spent, 1500);
        EXPECT_NE(std::string::npos, std::string(LHTTPGetLastErrorText()).find("in time"));
    }
}

TEST(LHTTPClientGet, StopWhileWaiting)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    // Asks to stop after 300 ms. The request's own limit of 20000 ms is far away, so an early end
    // with result 1 can only come from the stop. The check on the longest gap makes sure the job
    // is asked regularly during the wait.
    TestJob job(300);
    int r = -1;
    long long start = TestNowMs();
    Get(false, server->Http("/slow/3000"), 4096, 20000, &r, &job);
    EXPECT_EQ(1, r);
    EXPECT_LT(TestNowMs() - start, 1000);
    EXPECT_LE(job.longestGapMs(), 400);
}

TEST(LHTTPClientGet, BrokenAnswerFails)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    int r = -1;
    // No close notification: the end may be an attacker's cut.
    std::string answer = Get(true, server->Https("/cut/1000"), 4096, 5000, &r);
    EXPECT_EQ(2, r);
    // Nothing listens on the port any more.
    Get(false, "http://127.0.0.1:1/x", 4096, 2000, &r);
    EXPECT_EQ(2, r);
}

TEST(LHTTPClientGet, HttpsAddressIsAlwaysTlsWithACheckedCertificate)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    int r = -1;
    // The plain entry given an https address speaks TLS.
    std::string answer = Get(false, server->Https("/status/200"), 4096, 5000, &r);
    EXPECT_EQ(0, r);
    EXPECT_EQ("status 200\n", Body(answer));
    for (bool tlsEntry : {false, true}) {
        answer = Get(tlsEntry, server->HttpsUntrusted("/status/200"), 4096, 5000, &r);
        EXPECT_EQ(2, r);
        // With a certificate that fails the check, nothing of the answer may reach the caller,
        // whichever entry was used.
        EXPECT_EQ("", answer);
        EXPECT_NE(std::string::npos, std::string(LHTTPGetLastErrorText()).find("certificate")) << LHTTPGetLastErrorText();
    }
}

TEST(LHTTPClientGet, AddressThatCannotBeSentAsItIsIsRefused)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    // Every address carries "tag=", so one search of the server's log shows whether any of them
    // was sent. A line end inside the address would otherwise start a header line of its own.
    const std::string cases[] = {
        server->Http("/status/200?tag=crlf\r\nX-Injected: 1"),
        server->Http("/status/200?tag=lf\nX-Injected: 1"),
        server->Https("/status/200?tag=cr\rX-Injected: 1"),
        server->Http("/status/200?tag=long&" + std::string(1100, 'a')),  // the path would be cut
    };
    for (const std::string& url : cases) {
        int r = -1;
        Get(false, url, 4096, 5000, &r);
        EXPECT_EQ(2, r);
    }
    std::string log = HttpServerLog();
    EXPECT_EQ(std::string::npos, log.find("tag="));
}

TEST(LHTTPClientGet, ClosedSocketFails)
{
    TestJob job;
    char buffer[16] = "x";
    LSSLSocketTCP tls;
    // The template takes both a plain socket and a TLS socket. Neither is connected here, and both
    // must fail and leave an empty string in the buffer, which starts as "x".
    EXPECT_EQ(2, ProcessHTTPGetTemplated(job, (LIPSocketTCPRef)-1, "h", "/", buffer, sizeof buffer, 100));
    EXPECT_EQ(2, ProcessHTTPGetTemplated(job, tls, "h", "/", buffer, sizeof buffer, 100));
    EXPECT_STREQ("", buffer);
}

// The server records the form it got; the POST closes at once, so allow it a moment to store it.
std::string RecordedRequest(const std::string& tag)
{
    // Asks up to 50 times, 20 ms apart, so about one second in all. The answer "none" means that
    // nothing is stored under the tag yet.
    for (int i = 0; i < 50; i++) {
        std::string raw = HttpServerGetBody("/last/" + tag);
        if (!raw.empty() && raw != "none") return raw;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
}

TEST(LHTTPClientPostForm, ServerGetsTheExactForm)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    // The form is already encoded and must go out unchanged. Its Content-Length is 27, the bytes
    // as encoded, not the characters they stand for.
    const std::string form = "name=R%C3%A9my&text=a+b%26c";
    for (bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "https" : "http");
        // Each round has its own tag, so the TLS round cannot pass on the record of the plain one.
        std::string tag = tls ? "formtls" : "form";
        std::string url = tls ? server->Https("/record/" + tag) : server->Http("/record/" + tag);
        TestJob job;
        ASSERT_EQ(0, ProcessHTTPPostForm(job, url.c_str(), form.c_str(), 5000)) << LHTTPGetLastErrorText();
        std::string hostText = "127.0.0.1:" + std::to_string(tls ? server->TlsPort() : server->PlainPort());
        EXPECT_EQ("POST /record/" + tag + " HTTP/1.0\r\nHost: " + hostText +
                      "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                      std::to_string(form.size()) + "\r\n\r\n" + form,
                  RecordedRequest(tag));
    }
}

TEST(LHTTPClientPostForm, RefusedRequestsSendNothing)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    TestJob job;
    std::string url = server->Http("/record/refused\r\nX-Injected: 1");
    EXPECT_EQ(2, ProcessHTTPPostForm(job, url.c_str(), "a=1", 5000));
    // The other refused address has a line end in it; this one is only too long. A cut path would
    // post the form to a different address.
    url = server->Http("/record/refused/" + std::string(300, 'p'));  // the path would be cut
    EXPECT_EQ(2, ProcessHTTPPostForm(job, url.c_str(), "a=1", 5000));
    EXPECT_EQ(2, ProcessHTTPPostForm(job, (LIPSocketTCPRef)-1, "h", "/", "a=1", 100));
    EXPECT_EQ(2, ProcessHTTPPostForm(job, server->HttpsUntrusted("/record/refused").c_str(), "a=1", 5000));
    // The server's log must not mention the path at all, which also shows that a failed
    // certificate check ends the request before the form is sent.
    EXPECT_EQ(std::string::npos, HttpServerLog().find("/record/refused"));
}

// A listener that never accepts: the connect completes, the TLS handshake gets no answer.
class SilentListener {
public:
    SilentListener()
    {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays 0, so the system picks a free one when binding; getsockname then fills in
        // the number that Https puts into its addresses.
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (fd_ < 0 || bind(fd_, (sockaddr*)&a, sizeof a) != 0 || listen(fd_, 4) != 0 ||
            getsockname(fd_, (sockaddr*)&a, &n) != 0)
            ADD_FAILURE() << "no listener";
        port_ = ntohs(a.sin_port);
    }
    ~SilentListener() { close(fd_); }
    std::string Https(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int fd_ = -1;
    unsigned short port_ = 0;
};

TEST(LHTTPSConnect, SilentServerHandshakeEndsAtTheLimitOrAtAStop)
{
    SilentListener silent;
    TestJob job;
    long long start = TestNowMs();
    EXPECT_EQ(2, ProcessHTTPPostForm(job, silent.Https("/x").c_str(), "a=1", 300));
    long long spent = TestNowMs() - start;
    // The limit of 300 ms has to cover the TLS handshake too, since the connect itself succeeds
    // and would not end the wait.
    EXPECT_GE(spent, 250);
    EXPECT_LT(spent, 1500);
    // ProcessHTTPSGet allows 22 s for its connect; the stop ends it early.
    TestJob stopping(300);
    int r = -1;
    start = TestNowMs();
    Get(true, silent.Https("/x"), 4096, 5000, &r, &stopping);
    EXPECT_EQ(1, r);
    EXPECT_LT(TestNowMs() - start, 1000);
    EXPECT_LE(stopping.longestGapMs(), 400);
}

}  // namespace
