// The TLS socket against an in-process TLS server with the test CA: certificate checks, each
// failure with its own reason, line reads over records, session resumption, bounded waits.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <openssl/ssl.h>
#include <sys/ioctl.h>

#include <cstdlib>
#include <string>

#include "foundation/LStringLongTemplate.h"
#include "net/LSSLSocketTCP.h"
#include "support/TestCertificates.h"
#include "support/TestJob.h"
#include "support/TlsTestPeer.h"

namespace {

const TestCertificates& Certs()
{
    // Callers need a reference even when the certificates could not be made. The failure is
    // recorded and an empty static object is returned, which stays alive after the call.
    const TestCertificates* c = TestCertificates::Get();
    if (!c) {
        ADD_FAILURE() << "no test certificates";
        static TestCertificates none;
        return none;
    }
    return *c;
}

// Shared ground for the TLS tests: it sets up the trusted certificates and has helpers to connect
// and to read a line. Connect makes the TCP connection alone; each test starts the handshake
// itself, so that it can check or time it.
class TlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The system store, replaced for the tests by the test CA.
        setenv("SSL_CERT_FILE", Certs().ca.c_str(), 1);
        // Without this the certificates in the system directory would still be trusted beside the
        // test CA.
        setenv("SSL_CERT_DIR", "/nonexistent", 1);
    }
    static TlsTestPeer::Options Good() { return {Certs().good, Certs().goodKey}; }

    // Connects to the peer with addressText's host as the certificate name.
    static void Connect(LSSLSocketTCP& s, const TlsTestPeer& peer, const char* host = "127.0.0.1")
    {
        TestJob job;
        // The text supplies the name for the certificate check, while the address connected to is
        // loopback in every case. "localhost" therefore needs no lookup here.
        std::string text = std::string(host) + ":" + std::to_string(peer.port());
        ASSERT_EQ(0, ProcessConnect(job, s, text.c_str(), LIPAddressWithPort(htonl(INADDR_LOOPBACK), peer.port()),
                                    5000));
        // The port must be cut off, or the name would not match the certificate.
        EXPECT_STREQ(host, s.peerName);
    }
    static std::string Line(LSSLSocketTCP& s, int* result = nullptr, unsigned ms = 3000)
    {
        // Without a result pointer the read must succeed. With one, the code is handed to the
        // caller, so that a test can expect a failure.
        TestJob job;
        LStringLongTemplate<char> line;
        LStringLongTemplateWriter<char> w(line);
        int r = ProcessRecvLineToWriter(job, s, w, ms);
        if (result)
            *result = r;
        else
            EXPECT_EQ(0, r);
        return std::string(line.c_str(), line.GetLength());
    }
};

TlsTestPeer::Script Greet(const std::string& text)
{
    // The text is captured by value because the script runs after Greet has returned.
    return [text](TlsTestPeer::Conn& c) {
        c.Write(text);
        c.Drain();
    };
}

TEST_F(TlsTest, GoodCertificateForTheAddressAndForTheName)
{
    // One certificate has to be valid for both: the address is checked as an IP entry, the name as
    // a host name.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        TlsTestPeer peer(Good(), {Greet("220 Secured\r\n")});
        LSSLSocketTCP s;
        Connect(s, peer, host);
        ASSERT_TRUE(s.ConvertSocketToSSLTimeOut(5000)) << host << ": " << s.GetTLSErrorText();
        EXPECT_TRUE(s.IsSecured());
        EXPECT_EQ("220 Secured", Line(s));
        auto results = peer.Results(1);
        ASSERT_EQ(1u, results.size());
        // SNI for names, none for addresses.
        EXPECT_EQ(std::string(host) == "localhost" ? "localhost" : "", results[0].sni);
    }
}

// cert and key are pointers to members, not texts, because the table is built when the tests are
// registered. The paths are looked up through Certs() when a test runs.
struct BadCertCase {
    const char* name;
    std::string TestCertificates::*cert;
    std::string TestCertificates::*key;
    LTLSFailure failure;
    const char* reason;  // part of the error text
};

class TlsBadCertificate : public TlsTest, public ::testing::WithParamInterface<BadCertCase> {};

TEST_P(TlsBadCertificate, FailsWithItsOwnReasonAndIsNotUsed)
{
    const BadCertCase& c = GetParam();
    // The server would send a greeting if the handshake succeeded, so a client that ignored the
    // certificate error could read it.
    TlsTestPeer peer({Certs().*c.cert, Certs().*c.key}, {Greet("220 Should not be read\r\n")});
    LSSLSocketTCP s;
    Connect(s, peer);
    EXPECT_FALSE(s.ConvertSocketToSSLTimeOut(5000));
    EXPECT_EQ(c.failure, s.GetTLSFailure()) << s.GetTLSErrorText();
    EXPECT_NE(nullptr, strstr(s.GetTLSErrorText(), c.reason)) << s.GetTLSErrorText();
    // Nothing falls back to plain text: reads fail, and the failure stays readable after closing.
    int r = 0;
    // 500 ms is enough, as the read must fail at once with 2 instead of waiting for data.
    Line(s, &r, 500);
    EXPECT_EQ(2, r);
    s.CloseSocket();
    // Closing clears the peer name but keeps the failure, so a caller can close first and report
    // the reason afterwards.
    EXPECT_EQ(c.failure, s.GetTLSFailure());
    EXPECT_EQ(0, s.peerName[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TlsBadCertificate,
    ::testing::Values(
        BadCertCase{"WrongName", &TestCertificates::wrongName, &TestCertificates::wrongNameKey,
                    kLTLSFailureCertificateName, "mismatch"},
        BadCertCase{"UntrustedCA", &TestCertificates::untrusted, &TestCertificates::untrustedKey,
                    kLTLSFailureCertificateUntrusted, "issuer certificate"},
        BadCertCase{"Expired", &TestCertificates::expired, &TestCertificates::expiredKey,
                    kLTLSFailureCertificateExpired, "expired"}),
    [](const ::testing::TestParamInfo<BadCertCase>& info) { return std::string(info.param.name); });

TEST_F(TlsTest, InitSSLRefusesClosedSecuredAndNamelessSockets)
{
    LSSLSocketTCP closed;
    // There is no descriptor to secure, and the refusal must not leave a context behind.
    EXPECT_FALSE(closed.InitSSL());
    EXPECT_EQ(nullptr, closed.context);

    TlsTestPeer peer(Good(), {Greet("220 x\r\n")});
    LSSLSocketTCP s;
    Connect(s, peer);
    ASSERT_TRUE(s.ConvertSocketToSSLTimeOut(5000)) << s.GetTLSErrorText();
    // A second InitSSL on a secured socket must keep the running session: the same context pointer
    // is expected before and after.
    LTLSSession* before = s.context;
    EXPECT_FALSE(s.InitSSL());
    EXPECT_EQ(before, s.context);
    s.CloseSocket();
    EXPECT_EQ(-1, s.sock);
    EXPECT_EQ(nullptr, s.context);
    EXPECT_EQ(0, s.peerName[0]);

    // A socket without a name to check the certificate against is never secured.
    TlsTestPeer peer2(Good(), {Greet("220 x\r\n")});
    LSSLSocketTCP nameless;
    TestJob job;
    // ":1" has an empty host part, so the TCP connection succeeds through the given address but
    // peerName stays empty.
    ASSERT_EQ(0, ProcessConnect(job, nameless, ":1", LIPAddressWithPort(htonl(INADDR_LOOPBACK), peer2.port()), 5000));
    EXPECT_EQ(0, nameless.peerName[0]);
    EXPECT_FALSE(nameless.InitSSL());
    EXPECT_EQ(nullptr, nameless.context);
}

TEST_F(TlsTest, HandshakeWithAPlainServerFails)
{
    TlsTestPeer::Options o = Good();
    o.mode = TlsTestPeer::Mode::PlainGreeting;
    TlsTestPeer peer(o, {nullptr});
    LSSLSocketTCP s;
    Connect(s, peer);
    // The pause lets the greeting arrive first, so the client finds plain text where it expects
    // the server's handshake message.
    usleep(100000);  // the plain greeting is waiting
    EXPECT_FALSE(s.ConvertSocketToSSLTimeOut(5000));
    EXPECT_EQ(kLTLSFailureHandshake, s.GetTLSFailure()) << s.GetTLSErrorText();
    EXPECT_NE(nullptr, strstr(s.GetTLSErrorText(), "TLS handshake failed")) << s.GetTLSErrorText();
}

TEST_F(TlsTest, HandshakeWithASilentServerEndsAtItsLimit)
{
    TlsTestPeer::Options o = Good();
    o.mode = TlsTestPeer::Mode::Silent;
    TlsTestPeer peer(o, {nullptr});
    LSSLSocketTCP s;
    Connect(s, peer);
    long long start = TestNowMs();
    EXPECT_FALSE(s.ConvertSocketToSSLTimeOut(600));
    long long spent = TestNowMs() - start;
    // The lower limit shows that the call really waited for its 600 ms, with 100 ms allowed for
    // timer differences. The upper one leaves room for a slow machine but excludes a wait without
    // limit.
    EXPECT_GE(spent, 500);
    EXPECT_LT(spent, 3000);
    EXPECT_NE(nullptr, strstr(s.GetTLSErrorText(), "timed out"));
    EXPECT_EQ(kLTLSFailureTimedOut, s.GetTLSFailure());
}

TEST_F(TlsTest, ResetIsItsOwnFailure)
{
    TlsTestPeer peer(Good(), {[](TlsTestPeer::Conn& c) {
                         c.Write("150 Here it comes\r\n");
                         usleep(200000);  // the line is read before the reset
                         // Linger switched on with zero seconds makes the close send a reset
                         // instead of an orderly end.
                         linger l = {1, 0};
                         setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                     }});
    LSSLSocketTCP s;
    Connect(s, peer);
    ASSERT_TRUE(s.ConvertSocketToSSLTimeOut(5000)) << s.GetTLSErrorText();
    EXPECT_EQ("150 Here it comes", Line(s));
    int r = 0;
    Line(s, &r);
    // 2 alone says just that the read failed; the failure code tells a reset from a timeout or a
    // normal close.
    EXPECT_EQ(2, r);
    EXPECT_EQ(kLTLSFailureReset, s.GetTLSFailure()) << s.GetTLSErrorText();
}

TEST_F(TlsTest, LineSplitAcrossRecordsAndLinesBufferedInOneRecord)
{
    TlsTestPeer peer(Good(), {[](TlsTestPeer::Conn& c) {
                         // The first line is cut in the middle of a word, so the reader has to
                         // keep "220 hel" until the next record brings the line end.
                         c.Write("220 hel");
                         usleep(100000);
                         c.Write("lo\r\n");
                         // Two lines in one write: reading "a" also decrypts "b", which then waits
                         // inside the TLS layer.
                         c.Write("a\r\nb\r\n");
                         c.Drain();
                     }});
    LSSLSocketTCP s;
    Connect(s, peer);
    ASSERT_TRUE(s.ConvertSocketToSSLTimeOut(5000)) << s.GetTLSErrorText();
    EXPECT_EQ("220 hello", Line(s));
    EXPECT_EQ("a", Line(s));
    // "b" is decoded already: the wait returns at once although the descriptor has nothing.
    int waiting = -1;
    ASSERT_EQ(0, ioctl(s.sock, FIONREAD, &waiting));
    EXPECT_EQ(0, waiting);
    EXPECT_GT(s.GetBytesReady(), 0u);
    TestJob job;
    long long start = TestNowMs();
    // A wait that looked at the descriptor alone would use up the full 5 seconds here, because the
    // bytes have already left the kernel. It must ask for decoded bytes first.
    EXPECT_EQ(0, ProcessWaitForDataOrClose(job, s, 5000));
    EXPECT_LT(TestNowMs() - start, 100);
    EXPECT_EQ("b", Line(s));
}

TEST_F(TlsTest, OrderlyCloseDeliversTheLastLineAndTruncationIsAnError)
{
    {
        TlsTestPeer peer(Good(), {[](TlsTestPeer::Conn& c) {
                             // The line has no line end. After an orderly close it still counts as
                             // complete and is delivered once; the next read gives 2.
                             c.Write("226 Done");
                             c.CloseNotify();
                         }});
        LSSLSocketTCP s;
        Connect(s, peer);
        ASSERT_TRUE(s.ConvertSocketToSSLTimeOut(5000)) << s.GetTLSErrorText();
        EXPECT_EQ("226 Done", Line(s));
        int r = 0;
        Line(s, &r);
        EXPECT_EQ(2, r);
    }
    {
        // The peer closes in the middle of a record.
        TlsTestPeer peer(Good(), {[](TlsTestPeer::Conn& c) {
                             c.Write("150 Here it comes\r\n");
                             // The explicit length 5 keeps the zero byte in the header, where a
                             // plain C string would stop. The header announces more than the ten
                             // bytes that follow, so the client is still waiting for the rest when
                             // the connection ends.
                             c.RawWrite(std::string("\x17\x03\x03\x00\x40", 5) + "0123456789");
                             shutdown(c.fd, SHUT_RDWR);
                         }});
        LSSLSocketTCP s;
        Connect(s, peer);
        ASSERT_TRUE(s.ConvertSocketToSSLTimeOut(5000)) << s.GetTLSErrorText();
        EXPECT_EQ("150 Here it comes", Line(s));
        int r = 0;
        Line(s, &r);
        EXPECT_EQ(2, r);
        // The cut is reported as a failure, so a shortened transfer is not taken for a finished
        // one.
        EXPECT_EQ(kLTLSFailureClosed, s.GetTLSFailure());
        EXPECT_NE(nullptr, strstr(s.GetTLSErrorText(), "middle of a record")) << s.GetTLSErrorText();
    }
}

class TlsResumption : public TlsTest, public ::testing::WithParamInterface<int> {};

TEST_P(TlsResumption, DataConnectionResumesTheControlSession)
{
    TlsTestPeer::Options o = Good();
    // The maximum version selects the way sessions are resumed: the parameter runs the same steps
    // once with TLS 1.2 and once with TLS 1.3.
    o.maxVersion = GetParam();
    // One script for each connection: the first serves the control connection, the second the data
    // connection.
    TlsTestPeer peer(o, {Greet("220 Control\r\n"), Greet("150 Data\r\n")});
    LSSLSocketTCP control, data;
    Connect(control, peer);
    ASSERT_TRUE(control.ConvertSocketToSSLTimeOut(5000)) << control.GetTLSErrorText();
    EXPECT_EQ("220 Control", Line(control));  // TLS 1.3 tickets arrive with the first read
    // The session is taken over before the data socket is even connected, so connecting must not
    // discard it.
    ASSERT_TRUE(data.ResumeSessionOf(control));
    Connect(data, peer);
    ASSERT_TRUE(data.ConvertSocketToSSLTimeOut(5000)) << data.GetTLSErrorText();
    EXPECT_EQ("150 Data", Line(data));
    EXPECT_TRUE(data.IsSessionResumed());
    auto results = peer.Results(2);
    ASSERT_EQ(2u, results.size());
    // Both sides are asked: the client's own answer alone would not show that the server accepted
    // the session.
    EXPECT_FALSE(results[0].reused);
    EXPECT_TRUE(results[1].reused) << "the server did not see a resumed session";
}

INSTANTIATE_TEST_SUITE_P(Versions, TlsResumption, ::testing::Values(TLS1_2_VERSION, TLS1_3_VERSION),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so the dot of the version is left out.
                             return std::string(info.param == TLS1_2_VERSION ? "TLS12" : "TLS13");
                         });

TEST_F(TlsTest, SendReachesThePeerAndAStalledPeerEndsAtTheLimit)
{
    // The script writes to this string through a reference. It is declared before the peer and is
    // therefore destroyed after it.
    std::string got;
    TlsTestPeer peer(Good(), {[&got](TlsTestPeer::Conn& c) { got = c.ReadLine(); c.Stall(); }});
    LSSLSocketTCP s;
    Connect(s, peer);
    ASSERT_TRUE(s.ConvertSocketToSSLTimeOut(5000)) << s.GetTLSErrorText();
    TestJob job;
    EXPECT_EQ(0, ProcessSend(job, s, "NOOP\r\n", 6, 5000));
    peer.Results(1);
    usleep(200000);
    EXPECT_EQ("NOOP\r\n", got);
    // 64 MiB is far more than the socket buffers of both sides take, so the send must block once
    // the peer stops reading.
    std::string big(64 * 1024 * 1024, 'z');
    long long start = TestNowMs();
    // 2 is expected for a send that runs out of time, the same code as for a broken connection.
    EXPECT_EQ(2, ProcessSend(job, s, big.data(), big.size(), 800));
    long long spent = TestNowMs() - start;
    EXPECT_GE(spent, 700);
    EXPECT_LT(spent, 5000);
    EXPECT_LT(job.longestGapMs(), 1000);
}

TEST_F(TlsTest, StopDuringSendAndDuringReadIsSeen)
{
    TlsTestPeer peer(Good(), {[](TlsTestPeer::Conn& c) { c.Stall(); }});
    LSSLSocketTCP s;
    Connect(s, peer);
    ASSERT_TRUE(s.ConvertSocketToSSLTimeOut(5000)) << s.GetTLSErrorText();
    std::string big(64 * 1024 * 1024, 'z');
    {
        // The three results are 0 for done, 1 for stopped by the job and 2 for failed. With a
        // limit of 60 seconds, a return within 1.8 seconds can come from the stop alone.
        TestJob job(300);
        long long start = TestNowMs();
        EXPECT_EQ(1, ProcessSend(job, s, big.data(), big.size(), 60000));
        EXPECT_LT(TestNowMs() - start, 300 + 1500);
    }
    {
        // The read uses the socket whose send was just stopped. It must report 1 again and not 2,
        // so a stop may not mark the connection as failed.
        TestJob job(300);
        long long start = TestNowMs();
        int r = 0;
        LStringLongTemplate<char> line;
        LStringLongTemplateWriter<char> w(line);
        r = ProcessRecvLineToWriter(job, s, w, 60000);
        EXPECT_EQ(1, r);
        EXPECT_LT(TestNowMs() - start, 300 + 1500);
    }
}

TEST_F(TlsTest, ResetPeerFailsTheSendAtOnce)
{
    TlsTestPeer peer(Good(), {[](TlsTestPeer::Conn& c) {
                         // The script ends at once, and its close resets the connection while the
                         // client has sent nothing yet.
                         linger l = {1, 0};
                         setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                     }});
    LSSLSocketTCP s;
    Connect(s, peer);
    ASSERT_TRUE(s.ConvertSocketToSSLTimeOut(5000)) << s.GetTLSErrorText();
    peer.Results(1);
    usleep(200000);  // the peer has reset the connection
    TestJob job;
    std::string data(1024 * 1024, 'q');
    long long start = TestNowMs();
    int r = 0;
    // The first send may still be accepted by the system before the reset is noticed, so up to
    // five are tried and the loop ends at the first failure.
    for (int i = 0; i < 5 && r == 0; ++i)
        r = ProcessSend(job, s, data.data(), data.size(), 20000);
    EXPECT_EQ(2, r);
    // Each send may take 20 seconds, so staying below 5 shows that the reset ended it and not the
    // time limit.
    EXPECT_LT(TestNowMs() - start, 5000);
}

}  // namespace
