// Every FTP server the tests use starts, greets, takes a log-on (ftplib, certificate checked
// against the test CA) and is gone again after Stop().
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "net/support/FtpScriptPeer.h"
#include "support/FtpTestServer.h"
#include "support/TestRunProgram.h"

namespace {

// Test parameter: a server program paired with a TLS mode. Each pair in the Values list below
// becomes a test of its own.
struct Case {
    FtpTestServer::Kind kind;
    FtpTestServer::Tls tls;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Case;
// without it a failing parameter is printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << FtpTestServer::KindName(c.kind) << "/" << FtpTestServer::TlsName(c.tls);
}

// Tells whether something listens on the loopback port, by connecting and closing again at once.
// The test uses it after Stop, where the connection must be refused.
bool Accepts(unsigned short port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(fd, (sockaddr*)&a, sizeof a) == 0;
    close(fd);
    return ok;
}

class FtpTestServersTest : public ::testing::TestWithParam<Case> {};

TEST_P(FtpTestServersTest, StartsAnswersAndStops)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = GetParam().kind;
    options.tls = GetParam().tls;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    EXPECT_EQ("127.0.0.1", server.Host());
    EXPECT_NE(21, server.Port());
    // Copied while the server runs, as is the root path below, because the checks after Stop still
    // need both.
    unsigned short port = server.Port();
    // The log-on is done by a separate helper process, which gets the account, the TLS mode and
    // the CA file as arguments and answers by its exit code.
    std::vector<std::string> probe = {FtpTestServer::Python(), FtpTestServer::HelperPath(), "probe",
                                      "--port", std::to_string(port), "--user", server.User(), "--password",
                                      server.Password(), "--tls", FtpTestServer::TlsName(options.tls), "--ca",
                                      server.CaFile()};
    EXPECT_EQ(0, TestRunProgram(probe)) << "the probe could not log on";
    std::string root = server.Root();
    EXPECT_EQ(0, access((root + "/hello.txt").c_str(), R_OK));
    server.Stop();
    EXPECT_FALSE(server.Running());
    EXPECT_FALSE(Accepts(port));
    EXPECT_NE(0, access(root.c_str(), F_OK)) << "temporary root left behind";
}

using K = FtpTestServer::Kind;
using T = FtpTestServer::Tls;
// Ten pairs: PureFtpd and Pyftpdlib have no implicit TLS row. The name generator is needed because
// googletest allows just letters, digits and underscores in test names, so the slash that PrintTo
// writes would not do.
INSTANTIATE_TEST_SUITE_P(
    Servers, FtpTestServersTest,
    ::testing::Values(Case{K::Vsftpd, T::None}, Case{K::Vsftpd, T::Explicit},
                      Case{K::Vsftpd, T::Implicit}, Case{K::Proftpd, T::None},
                      Case{K::Proftpd, T::Explicit}, Case{K::Proftpd, T::Implicit},
                      Case{K::PureFtpd, T::None}, Case{K::PureFtpd, T::Explicit},
                      Case{K::Pyftpdlib, T::None}, Case{K::Pyftpdlib, T::Explicit}),
    [](const ::testing::TestParamInfo<Case>& info) { return FtpTestServer::CaseName(info.param.kind, info.param.tls); });

TEST(FtpScriptedPeerTest, SendsChosenRepliesAndLogsCommands)
{
    // A writable array, since mkdtemp replaces the six X in place.
    char dir[] = "/tmp/ravelin-script-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    std::string log = std::string(dir) + "/commands.log";
    // One scripted answer for USER, a two-line greeting, and 502 as the reply to a command that no
    // pattern matches.
    FtpScriptPeer server({Answer("USER*", "421 Go away\r\n")}, {Reply("220-first\r\n220 second\r\n")},
                         {Reply("502 Not scripted\r\n")}, log);

    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(server.port());
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, connect(fd, (sockaddr*)&a, sizeof a));
    // A silent peer makes recv fail after 10 seconds, so the ASSERT_GT in the loops ends the test
    // instead of letting it hang.
    timeval tv = {10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string got;
    char buf[256];
    // TCP may deliver the greeting in pieces, so reading goes on until its last line is there.
    while (got.find("220 second\r\n") == std::string::npos) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        ASSERT_GT(n, 0);
        got.append(buf, (size_t)n);
    }
    EXPECT_EQ("220-first\r\n220 second\r\n", got);
    // Two commands in 11 bytes: "USER bob" with CR LF (10), then an empty line ended by a bare LF
    // (1). The peer has to take both line ends.
    ASSERT_EQ(11, send(fd, "USER bob\r\n\n", 11, 0));
    got.clear();
    while (got.find("502") == std::string::npos) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        ASSERT_GT(n, 0);
        got.append(buf, (size_t)n);
    }
    EXPECT_EQ("421 Go away\r\n502 Not scripted\r\n", got);
    close(fd);
    FILE* l = fopen(log.c_str(), "r");
    ASSERT_NE(nullptr, l);
    char line[64] = {};
    ASSERT_NE(nullptr, fgets(line, sizeof line, l));
    fclose(l);
    // The log holds the command without its CR.
    EXPECT_STREQ("USER bob\n", line);
    EXPECT_EQ((std::vector<std::string>{"USER bob", ""}), server.Commands());
    unlink(log.c_str());
    rmdir(dir);
}

}  // namespace

namespace {

// The blank in a pattern is literal, so "USER *" does not match a bare "USER", while "*" also
// matches nothing at all. The last row shows that case is ignored.
TEST(FtpScriptedPeerTest, PatternsMatchTheWholeLine)
{
    struct {
        const char* pattern;
        const char* line;
        bool matches;
    } cases[] = {
        {"LIST", "LIST", true},
        {"LIST", "LIST -a", false},
        {"LIST*", "LIST -a", true},
        {"USER *", "USER bob", true},
        {"USER *", "USER", false},
        {"*", "", true},
        {"RETR *.bin", "RETR a.bin", true},
        {"RETR *.bin", "RETR a.bin.txt", false},
        {"PASV", "PASS x", false},
        {"SITE*", "site dirstyle", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.matches, FtpScriptMatches(c.pattern, c.line)) << c.pattern << " " << c.line;
}

}  // namespace
