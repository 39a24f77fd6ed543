// Log-on against scripted peers: what crosses the wire for each path and proxy kind, the log's
// words, and the stop during a TLS handshake.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "net/LFtpLogOn.h"
#include "foundation/LSettings.h"
#include "support/FtpScriptPeer.h"
#include "support/LoopbackPeer.h"
#include "support/FtpTestLog.h"
#include "support/TestJob.h"

namespace {

using Lines = std::vector<std::string>;

// Proxy settings are kept outside the fixture, so they are cleared on both sides of a test: before
// it, so that it starts with a direct connection, and after it, so that a proxy on a dead port is
// not left for the next one.
class FtpLogOn : public ::testing::Test {
protected:
    FtpLogCapture log;
    LFileTransferProtocol p;
    void SetUp() override { ASSERT_TRUE(LNetSetFtpProxySettings("", "", "", kLFtpProxyNone)); }
    void TearDown() override { LNetSetFtpProxySettings("", "", "", kLFtpProxyNone); }
    static std::string At(FtpScriptPeer& peer) { return "127.0.0.1:" + std::to_string(peer.port()); }
};

TEST_F(FtpLogOn, PasswordIsMaskedInTheLog)
{
    // The script has three parts: answers chosen by the command text, where a star matches any
    // ending, then the greeting sent on connection, then the reply to commands that no answer
    // matches. The last is empty here, as both commands are covered.
    FtpScriptPeer peer({Answer("USER *", "331 Password please\r\n"), Answer("PASS *", "230 Logged on\r\n")},
                       {Reply("220 Script peer ready\r\n")}, {});
    TestJob job;
    ASSERT_EQ(0, ProcessFtpLogOnServer(job, p, At(peer).c_str(), "tester", "s3cr3t-Pw", false, false));
    // The peer must receive the real password while the log holds stars in its place. Both lists
    // are compared whole, so an extra command or a changed space in the log's wording fails too.
    EXPECT_EQ((Lines{"USER tester", "PASS s3cr3t-Pw"}), peer.Commands());
    EXPECT_EQ((Lines{"Command: USER tester", "Command: PASS *********"}), log.At(LLOG_LEVEL_FTPCOMMAND));
    EXPECT_EQ((Lines{"Response:  220 Script peer ready", "Response:  331 Password please",
                     "Response:  230 Logged on"}),
              log.At(LLOG_LEVEL_FTPRESPONSE));
    for (const FtpLogLine& l : log.Lines())
        EXPECT_EQ(std::string::npos, l.text.find("s3cr3t")) << l.text;
}

TEST_F(FtpLogOn, ReportAddressAndPort)
{
    // A port in the server text wins over the defaults, so 2121 stays 2121 even with implicit TLS.
    // Without one, 990 needs both flags and everything else gives 21. Text that is not a number
    // after the colon gives 0, not the default.
    struct Case {
        const char* server;
        bool tls, implicit;
        const char* host;
        int port;
    } cases[] = {
        {"ftp.example.invalid", false, false, "ftp.example.invalid", 21},
        {"ftp.example.invalid", true, false, "ftp.example.invalid", 21},
        {"ftp.example.invalid", true, true, "ftp.example.invalid", 990},
        {"ftp.example.invalid", false, true, "ftp.example.invalid", 21},  // implicit needs use-TLS
        {"ftp.example.invalid:2121", true, true, "ftp.example.invalid", 2121},
        {"ftp.example.invalid:2121", false, false, "ftp.example.invalid", 2121},
        {"ftp.example.invalid:port", false, false, "ftp.example.invalid", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        char host[260];
        // No row expects -1, so a call that left the port unset would fail.
        int port = -1;
        GetErrorReportAddressAndPort(c.server, c.tls, c.implicit, host, port);
        EXPECT_STREQ(c.host, host);
        EXPECT_EQ(c.port, port);
    }
}

TEST_F(FtpLogOn, ConnectFailureNamesHostAndPort)
{
    TestJob job;
    // Nothing listens on this port, so the connection is refused and no reply or handshake plays a
    // part.
    unsigned short port = ClosedLoopbackPort();
    std::string server = "127.0.0.1:" + std::to_string(port);
    // Implicit TLS is asked for, yet the message must name the port from the server text and not
    // 990.
    EXPECT_EQ(2, ProcessFtpLogOnServer(job, p, server.c_str(), "u", "p", true, true));
    EXPECT_TRUE(log.Has("Failed to connect to server 127.0.0.1 on port " + std::to_string(port) +
                            ". Check that you have the correct server address and port.",
                        LLOG_LEVEL_ERROR));
}

TEST_F(FtpLogOn, StopDuringTheImplicitTlsHandshakeEndsAtOnce)
{
    // With no greeting and no TLS answer the handshake can't complete, so only the job's stop can
    // end the call in time. Result 1 marks a stop, against 2 for a failed log-on, and the limit of
    // one second shows that no long network timeout was waited out.
    FtpScriptPeer peer({}, {}, {});  // accepts and stays silent
    TestJob job(300);
    long long start = TestNowMs();
    EXPECT_EQ(1, ProcessFtpLogOnServer(job, p, At(peer).c_str(), "u", "p", true, true));
    EXPECT_LT(TestNowMs() - start, 1000);
    EXPECT_FALSE(p.IsOpen());
}

// The proxy's side of each kind, played by the peer; target is the server text.
struct ProxyCase {
    const char* name;
    LFtpProxyType type;
    const char* server;
    // Compared whole and in order with what the peer received, so a missing, extra or swapped
    // command fails.
    Lines sent;  // what the proxy must receive
    int result;
};

void PrintTo(const ProxyCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter, as FtpLogOn already brings the Test base. The proxy
// reset in its SetUp and TearDown runs here as well.
class FtpProxyKinds : public FtpLogOn, public ::testing::WithParamInterface<ProxyCase> {};

TEST_P(FtpProxyKinds, SendsTheKindsSequence)
{
    const ProxyCase& c = GetParam();
    // One script serves every kind, and the target's port picks the proxy's answer to USER
    // tester@host: 2121 gets 331, 2122 gets 220 and 2123 gets 250. A command outside the script
    // gets 530, which makes a wrong sequence fail at the log-on too.
    FtpScriptPeer proxy(
        {
            Answer("USER proxyman", "331 Proxy password\r\n"),
            Answer("PASS proxypw", "230 Proxy user logged on\r\n"),
            Answer("SITE ftp.target.invalid:2121", "220 Connected to the target\r\n"),
            Answer("OPEN ftp.target.invalid:2121", "220 Connected to the target\r\n"),
            Answer("USER tester@ftp.target.invalid:2121", "331 Target password\r\n"),
            Answer("USER tester@ftp.target.invalid:2122", "220 Target greets\r\n"),
            Answer("USER tester", "331 Password please\r\n"),
            Answer("PASS secret", "230 Logged on\r\n"),
            Answer("USER tester@ftp.target.invalid:2123", "250 What\r\n"),
        },
        {Reply("220 Script peer ready\r\n")}, {Reply("530 Sequence error\r\n")});
    // The proxy account is given for every kind, so the kinds whose expected list lacks "USER
    // proxyman" also prove that they leave it unused.
    ASSERT_TRUE(LNetSetFtpProxySettings(("127.0.0.1:" + std::to_string(proxy.port())).c_str(), "proxyman",
                                        "proxypw", c.type));
    TestJob job;
    EXPECT_EQ(c.result, ProcessFtpLogOnServer(job, p, c.server, "tester", "secret", false, false));
    EXPECT_EQ(c.sent, proxy.Commands());
    // Two passwords cross the wire, the proxy's and the target's, and neither may show in a log
    // line of any level.
    for (const FtpLogLine& l : log.Lines()) {
        EXPECT_EQ(std::string::npos, l.text.find("proxypw")) << l.text;
        EXPECT_EQ(std::string::npos, l.text.find("secret")) << l.text;
    }
}

// An answer of 331 to USER tester@host leads straight to PASS. An answer of 220 is taken as the
// target's greeting, so the plain USER follows before PASS. The 250 fits neither, so the log-on
// ends with 2 and sends nothing more.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FtpProxyKinds,
    ::testing::Values(
        ProxyCase{"Site", kLFtpProxySite, "ftp.target.invalid:2121", {"USER proxyman", "PASS proxypw", "SITE ftp.target.invalid:2121", "USER tester", "PASS secret"}, 0},
        ProxyCase{"Open", kLFtpProxyOpen, "ftp.target.invalid:2121", {"OPEN ftp.target.invalid:2121", "USER tester", "PASS secret"}, 0},
        ProxyCase{"UserAtHost", kLFtpProxyUserAtHost, "ftp.target.invalid:2121", {"USER tester@ftp.target.invalid:2121", "PASS secret"}, 0},
        ProxyCase{"UserAtHostAnswered220", kLFtpProxyUserAtHost, "ftp.target.invalid:2122", {"USER tester@ftp.target.invalid:2122", "USER tester", "PASS secret"}, 0},
        ProxyCase{"LogOnThenUserAtHost", kLFtpProxyLogOnUserAtHost, "ftp.target.invalid:2121", {"USER proxyman", "PASS proxypw", "USER tester@ftp.target.invalid:2121", "PASS secret"}, 0},
        ProxyCase{"UnknownAnswer", kLFtpProxyUserAtHost, "ftp.target.invalid:2123", {"USER tester@ftp.target.invalid:2123"}, 2}),
    [](const ::testing::TestParamInfo<ProxyCase>& info) { return std::string(info.param.name); });

TEST_F(FtpLogOn, ProxyRefusingItsOwnLogOnGetsNoSiteCommand)
{
    // Only USER is scripted, so PASS falls through to the 530 reply and the proxy's own log-on
    // fails.
    FtpScriptPeer proxy({Answer("USER *", "331 Proxy password\r\n")}, {Reply("220 Script peer ready\r\n")},
                        {Reply("530 Proxy log-on refused\r\n")});
    ASSERT_TRUE(LNetSetFtpProxySettings(("127.0.0.1:" + std::to_string(proxy.port())).c_str(), "proxyman",
                                        "wrong", kLFtpProxySite));
    TestJob job;
    EXPECT_EQ(2, ProcessFtpLogOnServer(job, p, "ftp.target.invalid", "tester", "secret", false, false));
    // The list ends at the proxy's PASS: neither the SITE command nor the target's user and
    // password may reach a proxy that refused the log-on.
    EXPECT_EQ((Lines{"USER proxyman", "PASS wrong"}), proxy.Commands());
    EXPECT_TRUE(log.Has("User login failed. Check that you have the correct username and password.",
                        LLOG_LEVEL_ERROR));
}

TEST_F(FtpLogOn, ProxyTypeOutOfRangeSendsNothing)
{
    FtpScriptPeer proxy({}, {Reply("220 Proxy\r\n")}, {Reply("500 No\r\n")});
    // The setter accepts 7, so the type is turned down only during the log-on. By then the
    // connection is open, which is why one connection but no command is expected.
    ASSERT_TRUE(LNetSetFtpProxySettings(("127.0.0.1:" + std::to_string(proxy.port())).c_str(), "", "", 7));
    TestJob job;
    EXPECT_EQ(2, ProcessFtpLogOnServer(job, p, "ftp.target.invalid", "tester", "secret", false, false));
    p.CloseConnection();
    usleep(100000);  // anything sent would have arrived
    EXPECT_EQ(1, proxy.Connections());
    EXPECT_TRUE(proxy.Commands().empty());
}

TEST_F(FtpLogOn, ProxyWithExplicitTlsFailsAfterConnectingAndSendsNothing)
{
    FtpScriptPeer proxy({}, {Reply("220 Proxy\r\n")}, {Reply("500 No\r\n")});
    ASSERT_TRUE(LNetSetFtpProxySettings(("127.0.0.1:" + std::to_string(proxy.port())).c_str(), "", "",
                                        kLFtpProxyOpen));
    TestJob job;
    // Explicit TLS is the only flag set. The empty command list shows that no TLS request and no
    // OPEN went to the proxy before the call gave up.
    EXPECT_EQ(2, ProcessFtpLogOnServer(job, p, "ftp.target.invalid", "tester", "secret", true, false));
    p.CloseConnection();
    usleep(100000);  // anything sent would have arrived
    EXPECT_EQ(1, proxy.Connections());
    EXPECT_TRUE(proxy.Commands().empty());
}

TEST_F(FtpLogOn, ProxySettingsRoundTripWithTheirPasswordEnciphered)
{
    // The password holds a blank, so the round trip also shows that the text is not cut at one.
    ASSERT_TRUE(LNetSetFtpProxySettings("proxy.example.invalid:8021", "pu", "pass word", kLFtpProxyLogOnUserAtHost));
    char host[260], user[260], password[260];
    LFtpProxyType type = 0;
    LNetGetFtpProxySettings(host, user, password, type);
    EXPECT_STREQ("proxy.example.invalid:8021", host);
    EXPECT_STREQ("pu", user);
    EXPECT_STREQ("pass word", password);
    EXPECT_EQ(kLFtpProxyLogOnUserAtHost, type);
    char stored[260];
    // This reads the stored settings directly, past the getter, as a round trip alone would also
    // succeed with a password stored in plain text.
    EXPECT_FALSE(LUserSettingGetString("Settings", "ProxyPassword", "", stored));  // only the "__" twin
    EXPECT_TRUE(LUserSettingGetString("Settings", "__ProxyPassword", "", stored));
    EXPECT_EQ(std::string::npos, std::string(stored).find("pass word"));
    EXPECT_TRUE(LUserSettingGetString("Settings", "FtpProxyType", "", stored));
    // The type is saved as its decimal number, so renumbering the constants would change the
    // meaning of settings already saved.
    EXPECT_STREQ("4", stored);
}

}  // namespace
