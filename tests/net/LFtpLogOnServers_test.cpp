// Log-on against the real servers in each TLS mode they offer, with a good and a bad password,
// then FEAT, a listing on a passive data connection (secured and resuming the control
// connection's TLS session where the server requires it) and a NOOP and PWD in step.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "net/LFtpLogOn.h"
#include "support/FtpTestLog.h"
#include "support/FtpTestServer.h"
#include "support/TestJob.h"

namespace {

struct Case {
    FtpTestServer::Kind kind;
    FtpTestServer::Tls tls;
};

// gtest finds this overload by argument-dependent lookup and prints a failing case as kind and TLS
// mode, not as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << FtpTestServer::KindName(c.kind) << "/" << FtpTestServer::TlsName(c.tls);
}

// gtest builds a new fixture for each case, so each one starts its own server. The extra CA file
// is set outside the fixture, and TearDown has to take it back.
class FtpLogOnServers : public ::testing::TestWithParam<Case> {
protected:
    FtpLogCapture log;
    FtpTestServer server;
    std::string address;
    // Derived from the case: None gives false and false, Explicit gives true and false, Implicit
    // gives true and true.
    bool useTls = false, implicitTls = false;

    void SetUp() override
    {
        FtpTestServer::Options options;
        options.kind = GetParam().kind;
        options.tls = GetParam().tls;
        std::string error;
        ASSERT_TRUE(server.Start(options, &error)) << error;
        // Comes after Start, since the CA file and the port belong to the running server, and
        // before any log-on, whose TLS handshake has to accept that server's certificate.
        LTLSSetExtraCAFile(server.CaFile().c_str());
        address = "127.0.0.1:" + std::to_string(server.Port());
        useTls = options.tls != FtpTestServer::Tls::None;
        implicitTls = options.tls == FtpTestServer::Tls::Implicit;
    }
    void TearDown() override { LTLSSetExtraCAFile(nullptr); }
};

TEST_P(FtpLogOnServers, GoodPasswordListsAndStaysInStep)
{
    LFileTransferProtocol p;
    TestJob job;
    ASSERT_EQ(0, ProcessFtpLogOnServer(job, p, address.c_str(), server.User().c_str(), server.Password().c_str(),
                                       useTls, implicitTls));
    // Compared for equality, so a TLS case that went on in plain text fails as surely as a plain
    // case that got secured.
    EXPECT_EQ(useTls, p.control.IsSecured());
    EXPECT_EQ(0, ProcessFtpCheckFeatures(job, p));
    EXPECT_TRUE(p.flags & kLFtpFeatAnswered);
    EXPECT_TRUE(p.flags & kLFtpSize);
    LStringListTemplate<char> lines;
    ASSERT_EQ(0, ProcessFtpSendAndWaitForDataReply(job, p, "LIST\r\n", lines));
    // Servers format LIST lines differently, so the name is looked for inside each line and no
    // whole line is compared.
    bool found = false;
    for (size_t i = 0; i < lines.GetCount(); ++i)
        found = found || std::string(lines[i]).find("hello.txt") != std::string::npos;
    EXPECT_TRUE(found) << "LIST gave " << lines.GetCount() << " lines";
    // Every data connection resumes the control connection's TLS session, not only the first.
    ASSERT_EQ(0, ProcessFtpSendAndWaitForDataReply(job, p, "LIST folder\r\n", lines));
    // The list object is the one the first LIST filled, so a count of exactly one also shows that
    // the earlier lines did not stay in it.
    ASSERT_EQ(1u, lines.GetCount());
    EXPECT_NE(std::string::npos, std::string(lines[0]).find("inner.txt"));
    EXPECT_TRUE(p.SetCurrentDirectory("folder"));
    char folder[260];
    EXPECT_TRUE(p.GetCurrentDirectory(folder));
    EXPECT_EQ("/folder", std::string(folder));
    EXPECT_FALSE(p.SetCurrentDirectory("no such folder"));
    // A reply left unread by the transfers or by the refused folder change would be taken as the
    // answer to NOOP and show another code than 200. The folder read after it must still be the
    // one set before the refusal.
    uint16_t code = 0;
    EXPECT_EQ(0, ProcessFtpSendAndWaitForReply(job, p, "NOOP\r\n", &code));
    EXPECT_EQ(200, code);
    EXPECT_TRUE(p.GetCurrentDirectory(folder));
    EXPECT_EQ("/folder", std::string(folder));
    EXPECT_TRUE(log.Has("Command: PASS ", LLOG_LEVEL_FTPCOMMAND));
    for (const FtpLogLine& l : log.Lines())
        EXPECT_EQ(std::string::npos, l.text.find(server.Password())) << l.text;
}

TEST_P(FtpLogOnServers, BadPasswordFails)
{
    LFileTransferProtocol p;
    TestJob job;
    // The anonymous-only server refuses any other user instead.
    bool anonymous = server.User() == "anonymous";
    std::string user = anonymous ? "tester" : server.User();
    // The suffix guarantees a password that differs from the right one, whatever the server was
    // set up with.
    std::string password = anonymous ? "x" : server.Password() + "-wrong";
    EXPECT_EQ(2, ProcessFtpLogOnServer(job, p, address.c_str(), user.c_str(), password.c_str(), useTls,
                                       implicitTls));
    EXPECT_TRUE(log.Has("User login failed. Check that you have the correct username and password.",
                        LLOG_LEVEL_ERROR));
}

using K = FtpTestServer::Kind;
using T = FtpTestServer::Tls;
// The lambda makes the last part of each test name, which gtest wants unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Servers, FtpLogOnServers,
    ::testing::Values(Case{K::Vsftpd, T::None}, Case{K::Vsftpd, T::Explicit}, Case{K::Vsftpd, T::Implicit},
                      Case{K::Proftpd, T::None}, Case{K::Proftpd, T::Explicit}, Case{K::Proftpd, T::Implicit},
                      Case{K::PureFtpd, T::None}, Case{K::PureFtpd, T::Explicit},
                      Case{K::Pyftpdlib, T::None}, Case{K::Pyftpdlib, T::Explicit}),
    [](const ::testing::TestParamInfo<Case>& info) { return FtpTestServer::CaseName(info.param.kind, info.param.tls); });

}  // namespace
