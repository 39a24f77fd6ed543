/*
 * Checks where a service address comes from: the value built in, or a line in the file named by
 * RAVELIN_FTP_ENDPOINTS. The addresses are shared by the whole process, so a test first sets the
 * variable, then reloads, and only then reads. An override file has to exist until that reload is
 * done. The last test does the same in a forked child and passes the result back through a pipe.
 */
#include "services/LTarvoEndpoints.h"

#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A temporary override file that lasts as long as the object; declare it before the reload that
// reads it.
class EndpointsFile {
public:
    explicit EndpointsFile(const std::string& text)
    {
        // A writable array, because mkstemp replaces the X's in place; the path is copied only
        // after that.
        char name[] = "/tmp/ravelin-endpoints-test-XXXXXX";
        const int fd = mkstemp(name);
        path = name;
        if (fd >= 0) {
            (void)!write(fd, text.data(), text.size());
            close(fd);
        }
    }
    ~EndpointsFile() { unlink(path.c_str()); }
    std::string path;
};

TEST(LTarvoEndpoints, BuiltDefaultsReachNoRealHost)
{
    ScopedEnv none("RAVELIN_FTP_ENDPOINTS", nullptr);
    LTarvoEndpointsReload();
    for (int i = 0; i < kLTarvoEndpointCount; ++i) {
        const std::string v = LTarvoEndpointGet((LTarvoEndpoint)i);
        EXPECT_EQ(v, LTarvoEndpointGetBuilt((LTarvoEndpoint)i));
        // The application id is not an address, so the scheme and host checks do not apply to it.
        if (i == kLTarvoShareFacebookAppId) continue;
        EXPECT_EQ(0u, v.find("https://")) << kLTarvoEndpointNames[i];
        const size_t hostEnd = v.find_first_of(":/", 8);
        const std::string host = v.substr(8, hostEnd == std::string::npos ? std::string::npos : hostEnd - 8);
        EXPECT_GE(host.size(), 8u);
        // The .invalid top-level domain is reserved and never resolves, so a build without
        // overrides cannot contact a real server.
        EXPECT_EQ(".invalid", host.substr(host.size() - 8)) << v;
    }
    EXPECT_STREQ("https://update.tarvosoftware.invalid", LTarvoEndpointGet(kLTarvoUpdate));
    EXPECT_STREQ("https://crash.tarvosoftware.invalid:120", LTarvoEndpointGet(kLTarvoCrashUpload));
}

TEST(LTarvoEndpoints, OverrideFileReplacesOnlyAcceptedLines)
{
    EndpointsFile file(
        "# test hosts\n"
        "update = https://127.0.0.1:4443/\n"
        "  help=https://127.0.0.1:4443/docs  \n"
        "secure = http://127.0.0.1:8080\n"  // not https: refused
        "report = https://bad host\n"       // a blank: refused
        "search = file:///etc/passwd\n"     // refused
        "nonsense = https://127.0.0.1\n"    // no such endpoint
        "no equals sign here\n"
        "facebook-app-id = 42abc\n"
        "facebook-home = https://127.0.0.1:4443/home/\n");
    ScopedEnv env("RAVELIN_FTP_ENDPOINTS", file.path.c_str());
    LTarvoEndpointsReload();
    // The trailing slash is dropped here but kept for facebook-home below, and the blanks around
    // the help line are trimmed. A refused line leaves its built value and does not stop the lines
    // after it.
    EXPECT_STREQ("https://127.0.0.1:4443", LTarvoEndpointGet(kLTarvoUpdate));
    EXPECT_STREQ("https://127.0.0.1:4443/docs", LTarvoEndpointGet(kLTarvoHelp));
    EXPECT_STREQ(LTarvoEndpointGetBuilt(kLTarvoSecure), LTarvoEndpointGet(kLTarvoSecure));
    EXPECT_STREQ(LTarvoEndpointGetBuilt(kLTarvoReport), LTarvoEndpointGet(kLTarvoReport));
    EXPECT_STREQ(LTarvoEndpointGetBuilt(kLTarvoSearch), LTarvoEndpointGet(kLTarvoSearch));
    EXPECT_STREQ("42abc", LTarvoEndpointGet(kLTarvoShareFacebookAppId));
    EXPECT_STREQ("https://127.0.0.1:4443/home/", LTarvoEndpointGet(kLTarvoShareFacebookHome));
    EXPECT_STREQ(LTarvoEndpointGetBuilt(kLTarvoWebMain), LTarvoEndpointGet(kLTarvoWebMain));
}

TEST(LTarvoEndpoints, UnreadableFileKeepsTheBuild)
{
    ScopedEnv env("RAVELIN_FTP_ENDPOINTS", "/nonexistent/endpoints");
    LTarvoEndpointsReload();
    EXPECT_STREQ(LTarvoEndpointGetBuilt(kLTarvoUpdate), LTarvoEndpointGet(kLTarvoUpdate));
    // Reloading without the file puts the built values back, so the next test does not start from
    // this one's state.
    ScopedEnv none("RAVELIN_FTP_ENDPOINTS", nullptr);
    LTarvoEndpointsReload();
}

TEST(LTarvoEndpoints, SecondProcessInheritsTheOverrides)
{
    EndpointsFile file("update = https://127.0.0.1:9\n");
    ScopedEnv env("RAVELIN_FTP_ENDPOINTS", file.path.c_str());
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    // The parent does not reload after writing the file, so the expected address can only come
    // from the child.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        // A fresh process: the first use reads the file named by the inherited variable.
        LTarvoEndpointsReload();
        const char* v = LTarvoEndpointGet(kLTarvoUpdate);
        (void)!write(fds[1], v, strlen(v));
        // _exit skips the exit handlers and buffered output copied from the parent, which would
        // otherwise run or print twice.
        _exit(0);
    }
    // With the parent's write end closed, a child that dies without writing gives end of file
    // instead of a read that never returns.
    close(fds[1]);
    // Zero-filled and read one byte short, so the text is always terminated.
    char got[128] = {};
    (void)!read(fds[0], got, sizeof got - 1);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_STREQ("https://127.0.0.1:9", got);
}

}  // namespace
