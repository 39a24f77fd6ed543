// A secured control connection against a scripted TLS peer: implicit TLS log-on, and a server
// that refuses protected data connections (PROT P answered 534).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <unistd.h>
#include <vector>

#include "net/LFtpLogOn.h"
#include "support/FtpTestLog.h"
#include "support/TestCertificates.h"
#include "support/TestJob.h"
#include "support/TlsTestPeer.h"

namespace {

class RecordingJob : public TestJob {
 public:
  std::string error;
  void SetError(const char* text) override { error = text ? text : ""; }
};

TEST(FtpSecuredControl, ProtPRefusedShowsItsMessage) {
  FtpLogCapture log;
  LNetSetFtpProxySettings("", "", "", kLFtpProxyNone);
  const TestCertificates* certs = TestCertificates::Get();
  ASSERT_NE(nullptr, certs);
  LTLSSetExtraCAFile(certs->ca.c_str());
  std::vector<std::string> received;
  std::atomic<bool> finished{false};
  TlsTestPeer peer({certs->good, certs->goodKey}, {[&](TlsTestPeer::Conn& c) {
                     c.Write("220 Secured from the first byte\r\n");
                     for (;;) {
                       std::string line = c.ReadLine();
                       if (line.empty()) break;
                       while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
                       received.push_back(line);
                       if (line.rfind("USER", 0) == 0) c.Write("331 Password please\r\n");
                       else if (line.rfind("PASS", 0) == 0) c.Write("230 Logged on\r\n");
                       else if (line == "PBSZ 0") c.Write("200 PBSZ=0\r\n");
                       else if (line == "PROT P") c.Write("534 Protection level refused\r\n");
                       else if (line == "NOOP") c.Write("200 NOOP ok\r\n");
                       else c.Write("502 Not scripted\r\n");
                     }
                     finished = true;
                   }});
  LFileTransferProtocol p;
  RecordingJob job;
  std::string server = "127.0.0.1:" + std::to_string(peer.port());
  ASSERT_EQ(0, ProcessFtpLogOnServer(job, p, server.c_str(), "tester", "secret", true, true));
  EXPECT_TRUE(p.control.IsSecured());
  LStringListTemplate<char> lines;
  EXPECT_EQ(2, ProcessFtpSendAndWaitForDataReply(job, p, "LIST\r\n", lines));
  EXPECT_EQ("This FTP server does not support the required protected mode data transfers for SSL connections.",
            job.error);
  uint16_t code = 0;
  EXPECT_EQ(0, ProcessFtpSendAndWaitForReply(job, p, "NOOP\r\n", &code));
  EXPECT_EQ(200, code);
  p.CloseConnection();
  for (int i = 0; i < 200 && !finished; ++i) usleep(10000);
  ASSERT_TRUE(finished);
  EXPECT_EQ((std::vector<std::string>{"USER tester", "PASS secret", "PBSZ 0", "PROT P", "NOOP"}), received);
  LTLSSetExtraCAFile(nullptr);
}

}  // namespace
