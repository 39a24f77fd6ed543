// The TLS socket against the real FTP servers: explicit TLS on the control connection, and a
// data connection that must resume the control connection's TLS session (vsftpd and proftpd
// refuse data connections that do not).
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/LStringLongTemplate.h"
#include "net/LSSLSocketTCP.h"
#include "support/FtpTestServer.h"
#include "support/TestJob.h"

namespace {

// Reads one reply (the last line of a multi-line one) and returns it.
std::string Reply(LSSLSocketTCP& s)
{
    // Continuation lines such as "230-Welcome" are skipped until a line has a digit first and a
    // space after its three-digit code. The 10 seconds apply to each line, not to the whole reply.
    // A failed read gives an empty string, which callers see as a wrong code.
    TestJob job;
    for (;;) {
        LStringLongTemplate<char> line;
        LStringLongTemplateWriter<char> w(line);
        if (ProcessRecvLineToWriter(job, s, w, 10000) != 0) return "";
        std::string t(line.c_str(), line.GetLength());
        // The size test comes first, so that short lines are not read at index 3.
        if (t.size() >= 4 && isdigit((unsigned char)t[0]) && t[3] == ' ') return t;
    }
}

std::string Command(LSSLSocketTCP& s, const std::string& cmd)
{
    TestJob job;
    std::string wire = cmd + "\r\n";
    if (ProcessSend(job, s, wire.data(), wire.size(), 10000) != 0) return "";
    return Reply(s);
}

unsigned short PasvPort(const std::string& reply)
{
    // The port comes as two numbers, high byte first: (127,0,0,1,156,64) gives 156 * 256 + 64 =
    // 40000. The four host numbers are parsed but not used, since the test connects to loopback
    // itself. 0 means the reply had no such group.
    unsigned h1, h2, h3, h4, p1, p2;
    size_t open = reply.find('(');
    if (open == std::string::npos ||
        sscanf(reply.c_str() + open, "(%u,%u,%u,%u,%u,%u)", &h1, &h2, &h3, &h4, &p1, &p2) != 6)
        return 0;
    return (unsigned short)(p1 * 256 + p2);
}

struct Case {
    FtpTestServer::Kind kind;
    bool resume;
};

class FtpsResumption : public ::testing::TestWithParam<Case> {};

TEST_P(FtpsResumption, DataConnectionWorksOnlyWithTheResumedSession)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = GetParam().kind;
    options.tls = FtpTestServer::Tls::Explicit;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    // OpenSSL takes its default trusted certificates from this variable, so it has to be set
    // before the first handshake for the server's certificate to be accepted.
    setenv("SSL_CERT_FILE", server.CaFile().c_str(), 1);

    TestJob job;
    LSSLSocketTCP control;
    std::string address = "127.0.0.1:" + std::to_string(server.Port());
    ASSERT_EQ(0, ProcessConnect(job, control, address.c_str(),
                                LIPAddressWithPort(htonl(INADDR_LOOPBACK), server.Port()), 10000));
    ASSERT_EQ("220", Reply(control).substr(0, 3));
    // AUTH TLS goes out in plain text, and its 234 reply must be read completely before the
    // handshake starts. USER and PASS follow after it and so travel encrypted.
    ASSERT_EQ("234", Command(control, "AUTH TLS").substr(0, 3));
    ASSERT_TRUE(control.ConvertSocketToSSLTimeOut(10000)) << control.GetTLSErrorText();
    std::string r = Command(control, "USER " + server.User());
    // A server may accept the user without a password, so PASS is sent just when 331 asks for it.
    if (r.substr(0, 3) == "331") r = Command(control, "PASS " + server.Password());
    ASSERT_EQ("230", r.substr(0, 3)) << r;
    ASSERT_EQ("200", Command(control, "PBSZ 0").substr(0, 3));
    ASSERT_EQ("200", Command(control, "PROT P").substr(0, 3));
    r = Command(control, "PASV");
    unsigned short port = PasvPort(r);
    ASSERT_NE(0, port) << r;

    LSSLSocketTCP data;
    // Only the TCP connection is made here. The TLS handshake waits until the server has answered
    // NLST with a 1xx reply.
    ASSERT_EQ(0, ProcessConnect(job, data, "127.0.0.1", LIPAddressWithPort(htonl(INADDR_LOOPBACK), port), 10000));
    r = Command(control, "NLST");
    ASSERT_EQ('1', r[0]) << r;
    // The session has to be handed over before the handshake, because the client offers it in its
    // first handshake message.
    if (GetParam().resume) ASSERT_TRUE(data.ResumeSessionOf(control));
    // The result is kept instead of asserted: without resumption the handshake may succeed or
    // fail, depending on when the server refuses. The refusal is judged by the listing and the
    // final reply.
    bool secured = data.ConvertSocketToSSLTimeOut(10000);
    bool resumed = data.IsSessionResumed();
    std::string listing;
    if (secured) {
        for (;;) {
            LStringLongTemplate<char> line;
            LStringLongTemplateWriter<char> w(line);
            // Any result other than 0 ends the listing, the server's normal close included.
            if (ProcessRecvLineToWriter(job, data, w, 10000) != 0) break;
            listing += std::string(line.c_str(), line.GetLength()) + "\n";
        }
    }
    // The data connection is closed before the final reply is read, so the server is not left
    // waiting for it.
    data.CloseSocket();
    std::string final = Reply(control);
    if (GetParam().resume) {
        EXPECT_TRUE(secured) << data.GetTLSErrorText();
        EXPECT_TRUE(resumed);
        EXPECT_NE(std::string::npos, listing.find("hello.txt")) << listing;
        EXPECT_EQ("226", final.substr(0, 3)) << final;
        // The control connection is still in step.
        EXPECT_EQ("200", Command(control, "NOOP").substr(0, 3));
    } else {
        // The server refuses the data connection (vsftpd also ends the session).
        EXPECT_FALSE(resumed);
        EXPECT_EQ(std::string::npos, listing.find("hello.txt")) << "the server took a new session";
        // An empty text means that the control connection ended without a reply, which counts as a
        // refusal too.
        EXPECT_TRUE(final.empty() || final[0] != '2') << final;
    }
    unsetenv("SSL_CERT_FILE");
}

// Each server runs with and without the session, so a resumed transfer that works is set against a
// refusal by the same server.
INSTANTIATE_TEST_SUITE_P(Servers, FtpsResumption,
                         ::testing::Values(Case{FtpTestServer::Kind::Vsftpd, true},
                                           Case{FtpTestServer::Kind::Vsftpd, false},
                                           Case{FtpTestServer::Kind::Proftpd, true},
                                           Case{FtpTestServer::Kind::Proftpd, false}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string n = FtpTestServer::KindName(info.param.kind);
                             return n + (info.param.resume ? "_resumed" : "_new_session");
                         });

}  // namespace
