// The HTTPS request with a response body against the local HTTPS test server: the exact request
// head, bodies with and without a length, bounded answers, refused texts, time limits.
#include <gtest/gtest.h>

#include <string>

#include "net/LHTTPRequest.h"
#include "net/LHTTPSocket.h"
#include "support/HttpTestHelpers.h"

namespace {

// The start values of -1 match neither a result (0, 1 or 2) nor an HTTP status, so an unset field
// cannot pass a check.
struct Answer {
    int result = -1;
    int status = -1;
    std::string body;
    long long ms = 0;
};

// Makes one request and gathers everything the tests look at. Without a job from the caller it
// uses its own, which nobody stops here. Bodies are passed and copied by length, so zero bytes
// survive in both directions. receiveMs is the one time limit a test can change; the other stays
// at 5000.
Answer Request(const char* method, const std::string& url, const char* extra = nullptr, const std::string& body = "",
               unsigned receiveMs = 5000, LProcessInterface* job = nullptr)
{
    TestJob own;
    LVector<unsigned char> response;
    Answer a;
    long long start = TestNowMs();
    a.result = ProcessHTTPSRequest(job ? *job : own, method, url.c_str(), extra, body.data(), body.size(), a.status,
                                   response, 5000, receiveMs);
    a.ms = TestNowMs() - start;
    a.body.assign((const char*)response.data, response.size);
    return a;
}

// The expected text also fixes the order: Content-Length directly after Host, then the caller's
// own header lines, then the empty line.
struct HeadCase {
    const char* method;
    const char* extra;
    std::string body;
    std::string expectedAfterHost;  // the head after "Host: ...\r\n", then the body
};

TEST(LHTTPSRequest, ServerGetsTheExactRequest)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    // A null and an empty extra must give the same head, and a GET without body still sends a
    // length of 0. The binary strings need explicit lengths, as a literal would end at its first
    // zero byte: 3 + 6 + 4 = 13 for the body, and 18 + 4 + 13 = 35 with its header and the empty
    // line.
    const HeadCase cases[] = {
        {"GET", nullptr, "", "Content-Length: 0\r\n\r\n"},  // one empty line ends the head
        {"GET", "", "", "Content-Length: 0\r\n\r\n"},
        {"POST", "X-One: 1", "hello", "Content-Length: 5\r\nX-One: 1\r\n\r\nhello"},
        {"PUT", "X-One: 1\r\nContent-Type: application/json", "{\"a\":1}",
         "Content-Length: 7\r\nX-One: 1\r\nContent-Type: application/json\r\n\r\n{\"a\":1}"},
        {"POST", nullptr, std::string("\0\1\2binary\r\n\r\n", 13), std::string("Content-Length: 13\r\n\r\n\0\1\2binary\r\n\r\n", 35)},
    };
    const std::string host = "Host: 127.0.0.1:" + std::to_string(server->TlsPort()) + "\r\n";
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + (c.extra ? c.extra : "(null)"));
        Answer a = Request(c.method, server->Https("/echo"), c.extra, c.body);
        ASSERT_EQ(0, a.result) << LHTTPGetLastErrorText();
        EXPECT_EQ(200, a.status);
        // /echo returns the request as the server received it, so one comparison covers request
        // line, head and body.
        EXPECT_EQ(std::string(c.method) + " /echo HTTP/1.0\r\n" + host + c.expectedAfterHost, a.body);
    }
}

TEST(LHTTPSRequest, BodiesWithAndWithoutLength)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    Answer a = Request("GET", server->Https("/bytes/5"));
    ASSERT_EQ(0, a.result);
    EXPECT_EQ(HttpTestServer::Pattern(5), a.body);
    // The same large body arrives in three ways: without a length, with a header name in lower
    // case, and with a usable length. The result must not depend on which one it is.
    for (const char* path : {"/bytes/3000000?len=none", "/bytes/3000000?len=lower", "/bytes/3000000"}) {
        SCOPED_TRACE(path);
        a = Request("GET", server->Https(path));
        ASSERT_EQ(0, a.result) << LHTTPGetLastErrorText();
        EXPECT_TRUE(a.body == HttpTestServer::Pattern(3000000)) << a.body.size();
    }
    a = Request("GET", server->Https("/bytes/0?len=none"));
    EXPECT_EQ(0, a.result);
    EXPECT_EQ("", a.body);
    // Unlike a download, a request counts an error status as an answer: the result is 0, and the
    // caller gets both the code and the body.
    a = Request("GET", server->Https("/status/404"));
    EXPECT_EQ(0, a.result);
    EXPECT_EQ(404, a.status);
    EXPECT_EQ("status 404\n", a.body);
}

struct FailCase {
    const char* path;
    int status;       // what status holds afterwards
    const char* why;  // a word the failure text must hold
};

TEST(LHTTPSRequest, BadOrBoundlessAnswersFail)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    // status tells how far the exchange got. It is 0 when no status line could be read and 200
    // when the failure came later, in the headers or the body.
    const FailCase cases[] = {
        {"/nothttp", 0, "not HTTP"},
        {"/truncate/1000/500", 200, "before the end"},
        {"/cut/1000", 200, "TLS"},        // no close notification: may be cut
        {"/endless-body", 200, "16 MB"},  // no length, never ends
        {"/huge-length", 200, "16 MB"},   // refused before anything is allocated
        {"/endless-line", 200, "8192"},
        {"/endless-headers", 200, "65536"},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.path);
        Answer a = Request("GET", server->Https(c.path));
        EXPECT_EQ(2, a.result);
        EXPECT_EQ(c.status, a.status);
        // Bytes that arrived before the failure must not be handed out, or a caller could take a
        // cut answer for a complete one.
        EXPECT_EQ(0u, a.body.size());  // never part of an answer
        EXPECT_NE(std::string::npos, std::string(LHTTPGetLastErrorText()).find(c.why)) << LHTTPGetLastErrorText();
        EXPECT_LT(a.ms, 10000);
    }
}

TEST(LHTTPSRequest, SlowServerHitsTheLimitAndStopIsAnswered)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    Answer a = Request("GET", server->Https("/slow/3000"), nullptr, "", 300);
    EXPECT_EQ(2, a.result);
    // The lower bound shows that the call really waited for about its 300 ms limit. The upper one
    // lies well under the server's 3000 ms, so the late answer cannot have ended the wait.
    EXPECT_GE(a.ms, 250);
    EXPECT_LT(a.ms, 1500);
    // Now the receive limit is 20000 ms, far beyond the bound of 1000. Ending in time with result
    // 1 can therefore come only from the job's stop.
    TestJob job(300);
    a = Request("GET", server->Https("/slow/3000"), nullptr, "", 20000, &job);
    EXPECT_EQ(1, a.result);
    EXPECT_LT(a.ms, 1000);
}

TEST(LHTTPSRequest, TextThatWouldBreakTheHeadIsRefused)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    struct Case {
        const char* method;
        std::string url;
        const char* extra;
    };
    // A space in the method would shift the parts of the request line. The call adds a CR LF after
    // the extra lines itself, so one at their end would produce an empty line and close the head
    // too early; one at their start does the same.
    const Case cases[] = {
        {"GET", server->Https("/echo?tag=refused\r\nX-Injected: 1"), nullptr},
        {"GET / HTTP/1.0\r\nX-Injected: 1\r\n", server->Https("/echo?tag=refused"), nullptr},
        {"GE T", server->Https("/echo?tag=refused"), nullptr},
        {"", server->Https("/echo?tag=refused"), nullptr},
        {"GET", server->Https("/echo?tag=refused"), "X-One: 1\nX-Injected: 1"},   // bare LF
        {"GET", server->Https("/echo?tag=refused"), "X-One: 1\rX-Injected: 1"},   // bare CR
        {"GET", server->Https("/echo?tag=refused"), "X-One: 1\r\n\r\nsmuggled"},  // empty line
        {"GET", server->Https("/echo?tag=refused"), "X-One: 1\r\n"},              // final CR LF
        {"GET", server->Https("/echo?tag=refused"), "\r\nX-One: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " | " + (c.extra ? c.extra : ""));
        Answer a = Request(c.method, c.url, c.extra);
        EXPECT_EQ(2, a.result);
        EXPECT_EQ(0, a.status);
    }
    // Every address in the table carries the tag, so a request that slipped out before its refusal
    // would show up in the log.
    EXPECT_EQ(std::string::npos, HttpServerLog().find("tag=refused"));
}

TEST(LHTTPSRequest, CertificateIsChecked)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    Answer a = Request("GET", server->HttpsUntrusted("/echo"));
    EXPECT_EQ(2, a.result);
    // The certificate is checked before the request is answered, so no status can exist yet.
    EXPECT_EQ(0, a.status);
    EXPECT_NE(std::string::npos, std::string(LHTTPGetLastErrorText()).find("certificate")) << LHTTPGetLastErrorText();
}

TEST(LHTTPSRequest, ClosedSocketFails)
{
    TestJob job;
    LSSLSocketTCP sock;
    int status = -1;
    LVector<unsigned char> response;
    // The template is called directly with a TLS socket that was not connected. It must return 2
    // and still replace the -1 in status with 0.
    EXPECT_EQ(2, ProcessHTTPRequestTemplated(job, sock, "GET", "h", "/", nullptr, nullptr, 0, status, response, 100, 100));
    EXPECT_EQ(0, status);
}

}  // namespace
