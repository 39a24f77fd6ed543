// Log-on through each of the four proxy kinds: tests/support/ftpproxy.py plays the proxy in front
// of pyftpdlib and checks the dialect's order. The target is named by a host name that only the
// proxy knows, so nothing may resolve it here. After the log-on a listing and NOOP and PWD must
// work through the relay.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "net/LFtpLogOn.h"
#include "support/FtpTestLog.h"
#include "support/FtpTestServer.h"
#include "support/TestJob.h"

namespace {

using Lines = std::vector<std::string>;

// The proxy process: runs until the object goes.
class ProxyRelay {
public:
    // Forks and runs the proxy script, then reads its stdout until it reports being ready. Returns
    // true only if a non-zero port was found in that output, so a child that dies early or stays
    // silent gives false. The port is chosen on the child's side, so port() means nothing before
    // this call.
    bool Start(int kind, const std::string& logPath)
    {
        std::vector<std::string> args = {FtpTestServer::Python(),
                                         std::string(RAVELIN_SOURCE_DIR) + "/tests/support/ftpproxy.py",
                                         "--kind", std::to_string(kind), "--proxy-user", "proxyman",
                                         "--proxy-password", "proxy-pw", "--alias",
                                         "ftp.target.invalid=127.0.0.1", "--log", logPath};
        // in becomes the child's stdin and out its stdout. O_CLOEXEC closes the child's original
        // four ends at execv, while the dup2 copies on 0 and 1 stay open. Otherwise the child
        // would hold the write end of its own stdin and could not see it end.
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            // Ends the proxy even if the test process dies without running the destructor.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(in[0], 0);
            dup2(out[1], 1);
            // The pointers lead into args, which the child has as its own copy after the fork.
            // execv needs the closing null entry.
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only if execv failed. _exit skips the exit handlers and stdio buffers copied
            // from the test process; the parent sees its read end closed and returns false.
            _exit(127);
        }
        // The parent must drop the child's ends: while it held out[1] itself, read would not
        // report end of file after the child's death.
        close(in[0]);
        close(out[1]);
        // Nothing is written here. The open pipe holds the child's stdin open until the destructor
        // closes it.
        toChild_ = in[1];
        std::string text;
        // The text may arrive in pieces, so it is collected until the whole word is there. The 10
        // s limit applies to each wait, not to the whole loop.
        while (text.find("ready\n") == std::string::npos) {
            pollfd p = {out[0], POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0) break;
            char buf[256];
            ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            text.append(buf, (size_t)n);
        }
        close(out[0]);
        // Skips the 5 characters of "port="; atoi stops at the first non-digit, so "port=2121"
        // followed by a line end gives 2121. Without the mark port_ stays 0.
        size_t at = text.find("port=");
        if (at != std::string::npos) port_ = (unsigned short)atoi(text.c_str() + at + 5);
        return port_ != 0;
    }
    ~ProxyRelay()
    {
        // Gives the child end of file on its stdin, which must come before the wait below.
        if (toChild_ >= 0) close(toChild_);
        if (pid_ > 0) {
            // Up to 100 looks of 20 ms each, so about 2 s for the child to exit by itself before
            // SIGKILL.
            for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
                usleep(20000);
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    unsigned short port() const { return port_; }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    unsigned short port_ = 0;
};

// A file that can't be opened gives an empty list, which the polling caller treats as "not yet".
Lines ReadLines(const std::string& path)
{
    Lines out;
    std::ifstream f(path);
    std::string line;
    while (std::getline(f, line))
        out.push_back(line);
    return out;
}

struct Kind {
    const char* name;
    LFtpProxyType type;
    // "%u" stands for the server's user name. The two kinds that join user and target in one USER
    // line list that line here; for the others the test adds the plain USER line.
    Lines before;  // what the proxy receives before the target's own USER/PASS ("%t" the target)
};

// GoogleTest finds this by argument lookup and shows the name instead of the raw bytes of the
// struct.
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

class FtpProxyRelay : public ::testing::TestWithParam<Kind> {
protected:
    FtpLogCapture log;
    // The proxy setting belongs to no object of the test, so it is taken back here, which also
    // runs after a failed ASSERT has left the test body.
    void TearDown() override { LNetSetFtpProxySettings("", "", "", kLFtpProxyNone); }
};

TEST_P(FtpProxyRelay, LogsOnListsAndStaysInStep)
{
    const Kind& kind = GetParam();
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Pyftpdlib;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    // mkstemp writes the final name into this array, so it must not be a literal. Only the name is
    // needed: the proxy process opens the log itself.
    char logPath[] = "/tmp/ravelin-ftp-proxy-XXXXXX";
    int fd = mkstemp(logPath);
    ASSERT_GE(fd, 0);
    close(fd);
    ProxyRelay proxy;
    ASSERT_TRUE(proxy.Start(kind.type, logPath));
    ASSERT_TRUE(LNetSetFtpProxySettings(("127.0.0.1:" + std::to_string(proxy.port())).c_str(), "proxyman",
                                        "proxy-pw", kind.type));

    std::string target = "ftp.target.invalid:" + std::to_string(server.Port());
    LFileTransferProtocol p;
    TestJob job;
    ASSERT_EQ(0, ProcessFtpLogOnServer(job, p, target.c_str(), server.User().c_str(), server.Password().c_str(),
                                       false, false));
    LStringListTemplate<char> lines;
    EXPECT_EQ(0, ProcessFtpSendAndWaitForDataReply(job, p, "LIST\r\n", lines));
    bool found = false;
    for (size_t i = 0; i < lines.GetCount(); ++i)
        found = found || std::string(lines[i]).find("hello.txt") != std::string::npos;
    EXPECT_TRUE(found);
    uint16_t code = 0;
    EXPECT_EQ(0, ProcessFtpSendAndWaitForReply(job, p, "NOOP\r\n", &code));
    EXPECT_EQ(200, code);
    char folder[260];
    EXPECT_TRUE(p.GetCurrentDirectory(folder));
    EXPECT_STREQ("/", folder);
    p.CloseConnection();

    Lines expected;
    for (std::string line : kind.before) {
        size_t at = line.find("%t");
        if (at != std::string::npos) line.replace(at, 2, target);
        size_t u = line.find("%u");
        if (u != std::string::npos) line.replace(u, 2, server.User());
        expected.push_back(line);
    }
    // Only these two kinds name the target in a command of its own, so the user name still follows
    // separately.
    if (kind.type == kLFtpProxySite || kind.type == kLFtpProxyOpen) expected.push_back("USER " + server.User());
    expected.push_back("PASS " + server.Password());
    // What the listing, NOOP and GetCurrentDirectory send after the log-on; LIST needs TYPE A and
    // a PASV of its own first.
    expected.insert(expected.end(), {"TYPE A", "PASV", "LIST", "NOOP", "PWD"});
    Lines got;
    // Waits up to about 1 s. A log longer than expected also ends the wait, and the comparison
    // below then fails on the extra lines.
    for (int i = 0; i < 50; ++i) {  // the proxy writes its log as lines arrive
        got = ReadLines(logPath);
        if (got.size() >= expected.size()) break;
        usleep(20000);
    }
    unlink(logPath);
    EXPECT_EQ(expected, got);
}

// The lambda turns the name into the test's suffix, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FtpProxyRelay,
    ::testing::Values(Kind{"Site", kLFtpProxySite, {"USER proxyman", "PASS proxy-pw", "SITE %t"}},
                      Kind{"Open", kLFtpProxyOpen, {"OPEN %t"}},
                      Kind{"UserAtHost", kLFtpProxyUserAtHost, {"USER %u@%t"}},
                      Kind{"LogOnThenUserAtHost", kLFtpProxyLogOnUserAtHost, {"USER proxyman", "PASS proxy-pw", "USER %u@%t"}}),
    [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace
