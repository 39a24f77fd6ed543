// A secured control connection against a scripted TLS peer: implicit TLS log-on, a server that
// refuses protected data connections (PROT P answered 534), and downloads whose TLS data
// connection ends with or without the TLS close notification.
#include <gtest/gtest.h>

#include <atomic>
#include <sys/socket.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "net/LFileTransferProtocolDirIterator.h"
#include "net/LFtpLogOn.h"
#include "net/LFtpTransfer.h"
#include "support/FtpTestLog.h"
#include "support/TestCertificates.h"
#include "support/TestJob.h"
#include "support/TlsTestPeer.h"
#include "support/TestFileTree.h"

namespace {

// Keeps the latest message for the user so that a test can compare it; a null text counts as none.
class RecordingJob : public TestJob {
public:
    std::string error;
    void SetError(const char* text) override { error = text ? text : ""; }
};

// The log-on itself succeeds, and the refusal shows only when a transfer needs a protected data
// connection. Both a plain LIST and the directory iterator must then fail with the same message,
// while the control connection stays usable.
TEST(FtpSecuredControl, ProtPRefusedShowsItsMessage)
{
    FtpLogCapture log;
    LNetSetFtpProxySettings("", "", "", kLFtpProxyNone);
    const TestCertificates* certs = TestCertificates::Get();
    ASSERT_NE(nullptr, certs);
    // Lets the client accept the test certificate. The setting outlives the objects here, so the
    // end of the test takes it back.
    LTLSSetExtraCAFile(certs->ca.c_str());
    std::vector<std::string> received;
    // Set by the peer's script after its last write to received. The test reads that list only
    // once this is true, so the two don't touch it at the same time.
    std::atomic<bool> finished{false};
    TlsTestPeer peer({certs->good, certs->goodKey}, {[&](TlsTestPeer::Conn& c) {
                         c.Write("220 Secured from the first byte\r\n");
                         for (;;) {
                             // An empty line means the connection has ended, because a received
                             // line still has its line end, which is cut off below.
                             std::string line = c.ReadLine();
                             if (line.empty()) break;
                             while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                                 line.pop_back();
                             received.push_back(line);
                             // rfind with position 0 looks only at the start, so this is a prefix
                             // test that ignores the user name.
                             if (line.rfind("USER", 0) == 0)
                                 c.Write("331 Password please\r\n");
                             else if (line.rfind("PASS", 0) == 0)
                                 c.Write("230 Logged on\r\n");
                             else if (line == "PBSZ 0")
                                 c.Write("200 PBSZ=0\r\n");
                             else if (line == "PROT P")
                                 c.Write("534 Protection level refused\r\n");
                             else if (line == "NOOP")
                                 c.Write("200 NOOP ok\r\n");
                             else
                                 c.Write("502 Not scripted\r\n");
                         }
                         finished = true;
                     }});
    LFileTransferProtocol p;
    RecordingJob job;
    std::string server = "127.0.0.1:" + std::to_string(peer.port());
    // With both last arguments true, TLS starts before the greeting and no AUTH is sent, as the
    // received list below confirms.
    ASSERT_EQ(0, ProcessFtpLogOnServer(job, p, server.c_str(), "tester", "secret", true, true));
    EXPECT_TRUE(p.control.IsSecured());
    LStringListTemplate<char> lines;
    // Fails at PROT P, so LIST itself never reaches the server: it is missing from the received
    // list.
    EXPECT_EQ(2, ProcessFtpSendAndWaitForDataReply(job, p, "LIST\r\n", lines));
    EXPECT_EQ("This FTP server does not support the required protected mode data transfers for SSL connections.",
              job.error);
    // The refused transfer must leave no reply unread, or NOOP would get it.
    uint16_t code = 0;
    EXPECT_EQ(0, ProcessFtpSendAndWaitForReply(job, p, "NOOP\r\n", &code));
    EXPECT_EQ(200, code);
    // Otherwise the old text could satisfy the second comparison even if the listing set no
    // message.
    job.error.clear();
    LFileTransferProtocolDirIterator listing;  // the same step before a listing
    EXPECT_EQ(2, listing._LoadList(job, p, "*"));
    EXPECT_EQ("This FTP server does not support the required protected mode data transfers for SSL connections.",
              job.error);
    // Closing ends the script's read loop, which then sets finished; the wait allows about 2 s for
    // that.
    p.CloseConnection();
    for (int i = 0; i < 200 && !finished; ++i)
        usleep(10000);
    ASSERT_TRUE(finished);
    // PBSZ and PROT appear twice because the refusal is not remembered: each transfer asks again.
    // FEAT comes from the directory iterator, which goes on although the peer answers it with 502.
    EXPECT_EQ((std::vector<std::string>{"USER tester", "PASS secret", "PBSZ 0", "PROT P", "NOOP", "FEAT", "PBSZ 0",
                                        "PROT P"}),
              received);
    LTLSSetExtraCAFile(nullptr);
}

// One way for a download to end. errorText is compared exactly, and an empty one means that the
// download reports no text of its own.
struct TlsEndCase {
    const char* name;
    bool sizeKnown;
    bool shortFile;    // the data connection ends before the whole file was sent
    bool closeNotify;  // the server ends TLS before closing
    bool reset;        // the server resets the data connection instead of closing it
    int result;
    const char* errorText;
};

void PrintTo(const TlsEndCase& c, std::ostream* os) { *os << c.name; }

class FtpsDownloadEnd : public ::testing::TestWithParam<TlsEndCase> {};

// Without the TLS close notification only a known size tells a cut from the end of the file.
TEST_P(FtpsDownloadEnd, EndsAsTheSizeAndTheTlsEndSay)
{
    // Two scripts serve one port: the first plays the control connection, the second the data
    // connection. The download writes over an existing local file, so the test can also see
    // whether a failure leaves that file alone.
    const TlsEndCase& c = GetParam();
    FtpLogCapture log;
    LNetSetFtpProxySettings("", "", "", kLFtpProxyNone);
    const TestCertificates* certs = TestCertificates::Get();
    ASSERT_NE(nullptr, certs);
    LTLSSetExtraCAFile(certs->ca.c_str());
    const std::string file(40000, 'd');
    // Holds the 226 back until the data script has finished, so the client doesn't get "complete"
    // while data is still being written.
    std::atomic<bool> dataDone{false};
    // Still 0 when the script captures it by reference. It gets its value once the peer exists and
    // before the client connects, so the PASV answer names the real port.
    unsigned short port = 0;
    // Without a known size the first PASV belongs to the size query's LIST. It is refused with
    // 425, which saves the single data script for RETR.
    int pasvs = 0;
    TlsTestPeer peer({certs->good, certs->goodKey},
                     {[&](TlsTestPeer::Conn& conn) {
                          conn.Write("220 Secured\r\n");
                          for (std::string line; !(line = conn.ReadLine()).empty();) {
                              while (line.back() == '\n' || line.back() == '\r')
                                  line.pop_back();
                              if (line.rfind("USER", 0) == 0)
                                  conn.Write("331 Password please\r\n");
                              else if (line.rfind("PASS", 0) == 0)
                                  conn.Write("230 Logged on\r\n");
                              else if (line == "FEAT")
                                  conn.Write("211-Features:\r\n SIZE\r\n211 End\r\n");
                              else if (line.rfind("SIZE", 0) == 0)
                                  conn.Write(c.sizeKnown ? "213 " + std::to_string(file.size()) + "\r\n" : "550 No size\r\n");
                              else if (line == "PASV" && !c.sizeKnown && ++pasvs == 1)
                                  conn.Write("425 No listing here\r\n");  // the size query's LIST fallback
                              else if (line == "PASV")
                                  conn.Write("227 Entering Passive Mode (127,0,0,1," + std::to_string(port >> 8) + "," +
                                             std::to_string(port & 255) + ")\r\n");
                              else if (line.rfind("RETR", 0) == 0) {
                                  // 150 goes out at once, then the script waits up to about 10 s
                                  // for the data side before it sends 226. The server thus reports
                                  // success even in the cases where the file was cut.
                                  conn.Write("150 Opening\r\n");
                                  for (int i = 0; i < 1000 && !dataDone; ++i)
                                      usleep(10000);
                                  conn.Write("226 Transfer complete\r\n");
                              } else if (line == "PWD")
                                  conn.Write("257 \"/\" is current\r\n");
                              else
                                  conn.Write("200 OK\r\n");  // PBSZ, PROT, TYPE, NOOP
                          }
                      },
                      [&](TlsTestPeer::Conn& data) {
                          // A short file is 10000 of the 40000 bytes that SIZE announced.
                          data.Write(c.shortFile ? file.substr(0, 10000) : file);
                          if (c.closeNotify) data.CloseNotify();
                          if (c.reset) {
                              // Linger switched on with a time of 0 makes close send a reset
                              // instead of the normal end of the connection.
                              linger l = {1, 0};
                              setsockopt(data.fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                          }
                          dataDone = true;  // returning closes the socket, without TLS's end unless sent
                      }});
    port = peer.port();
    char dir[] = "/tmp/ravelin-ftps-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::string target = std::string(dir) + "/file.bin";
    {
        // The inner block closes the stream, so the old content is on disk before the download
        // starts.
        std::ofstream old(target);
        old << "the old file";
    }
    LFileTransferProtocol p;
    TestJob job;
    ASSERT_EQ(0, ProcessFtpLogOnServer(job, p, ("127.0.0.1:" + std::to_string(port)).c_str(), "tester", "secret",
                                       true, true));
    // Starts with a text so that an expected "" proves that the download cleared it.
    char error[260] = "x";
    EXPECT_EQ(c.result, ProcessFtpDownload(job, p, "file.bin", target.c_str(), error));
    EXPECT_STREQ(c.errorText, error);
    std::ifstream in(target, std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    // Only a successful download may replace the old content. EXPECT_TRUE with the size keeps a
    // failure from printing 40000 letters.
    EXPECT_TRUE(got.str() == (c.result == 0 ? file : "the old file")) << got.str().size() << " bytes";
    uint16_t code = 0;
    EXPECT_EQ(0, ProcessFtpSendAndWaitForReply(job, p, "NOOP\r\n", &code));  // in step
    EXPECT_EQ(200, code);
    p.CloseConnection();
    TestRemoveTree(dir);
    LTLSSetExtraCAFile(nullptr);
}

// With a known size, 40000 of 40000 bytes is enough without the TLS notification, and 10000 is a
// failure. With an unknown size the notification alone decides. A reset fails the download even
// after all bytes were written.
INSTANTIATE_TEST_SUITE_P(
    Cases, FtpsDownloadEnd,
    ::testing::Values(TlsEndCase{"SizeKnownWhole", true, false, false, false, 0, ""},
                      TlsEndCase{"SizeKnownShort", true, true, false, false, 2, ""},
                      TlsEndCase{"SizeUnknownNoNotify", false, false, false, false, 2, kLFtpTlsEndWithoutNotifyText},
                      TlsEndCase{"SizeUnknownNotified", false, false, true, false, 0, ""},
                      TlsEndCase{"SizeKnownWholeThenReset", true, false, false, true, 2, ""}),
    [](const ::testing::TestParamInfo<TlsEndCase>& info) { return std::string(info.param.name); });

// A server slow to answer the handshake: the control connection is secured in slices, and the
// time-outs of the slices before it completed leave no failure behind.
TEST(FtpSecuredControl, SlowHandshakeSucceedsWithoutAFailureLeft)
{
    // The log-on must outlast several attempts at the handshake and end as if the first had
    // succeeded.
    FtpLogCapture log;
    LNetSetFtpProxySettings("", "", "", kLFtpProxyNone);
    const TestCertificates* certs = TestCertificates::Get();
    ASSERT_NE(nullptr, certs);
    LTLSSetExtraCAFile(certs->ca.c_str());
    TlsTestPeer::Options options{certs->good, certs->goodKey};
    // Holds the peer's side of the handshake back long enough for earlier slices to time out.
    options.handshakeDelayMs = 700;
    TlsTestPeer peer(options, {[&](TlsTestPeer::Conn& c) {
                         c.Write("220 Secured, slowly\r\n");
                         // Only the start of the line is tested, so the line end can stay;
                         // whatever follows USER gets the 230 that completes the log-on.
                         for (std::string line; !(line = c.ReadLine()).empty();) {
                             if (line.rfind("USER", 0) == 0)
                                 c.Write("331 Password please\r\n");
                             else
                                 c.Write("230 Logged on\r\n");
                         }
                     }});
    LFileTransferProtocol p;
    TestJob job;
    ASSERT_EQ(0, ProcessFtpLogOnServer(job, p, ("127.0.0.1:" + std::to_string(peer.port())).c_str(), "tester",
                                       "secret", true, true));
    EXPECT_TRUE(p.control.IsSecured());
    // A time-out kept from an earlier slice would look like the cause of a later, unrelated
    // failure, so both the code and the text must be empty.
    EXPECT_EQ(kLTLSFailureNone, p.control.GetTLSFailure());
    EXPECT_STREQ("", p.control.GetTLSErrorText());
    p.CloseConnection();
    LTLSSetExtraCAFile(nullptr);
}

}  // namespace
