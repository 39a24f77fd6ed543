/*
 * Runs the Python HTTP helper as a child process and builds URLs for the ports it reports. Start()
 * launches the helper and turns its reported facts into three port numbers, which the URL methods
 * then read, so a URL is usable only between a successful Start() and Stop(). Shared() adds one
 * server for the whole process, on top of the shared test certificates.
 */
#include "HttpTestServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "FtpTestServer.h"
#include "TestCertificates.h"

std::string HttpTestServer::ScriptPath() { return std::string(RAVELIN_SOURCE_DIR) + "/tests/support/http_test_server.py"; }

// The bytes repeat every 251 positions: byte 0 is 3, byte 1 is 10, byte 36 is 255, byte 37 wraps
// to 6, and byte 251 is 3 again.
std::string HttpTestServer::Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; i++)
        s[i] = (char)PatternByte(i);
    return s;
}

std::string HttpTestServer::Http(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(plain_) + path;
}
std::string HttpTestServer::Https(const std::string& path) const
{
    return "https://127.0.0.1:" + std::to_string(tls_) + path;
}
std::string HttpTestServer::HttpsUntrusted(const std::string& path) const
{
    return "https://127.0.0.1:" + std::to_string(untrusted_) + path;
}

HttpTestServer::~HttpTestServer() { Stop(); }

HttpTestServer* HttpTestServer::Shared()
{
    static HttpTestServer* server = nullptr;
    static bool tried = false;
    // A failed first attempt is remembered too: later calls return null without trying again.
    if (tried) return server;
    tried = true;
    const TestCertificates* certs = TestCertificates::Get();
    if (!certs) return nullptr;
    // The system store, replaced for the tests by the test CA.
    setenv("SSL_CERT_FILE", certs->ca.c_str(), 1);
    setenv("SSL_CERT_DIR", "/nonexistent", 1);
    // Constructed after Get() registered its exit handler, so at exit this server is stopped
    // before the certificate folder is removed.
    static HttpTestServer made;
    std::string error;
    if (!made.Start(certs->dir, &error)) {
        fprintf(stderr, "HTTP test server: %s\n", error.c_str());
        return nullptr;
    }
    server = &made;
    return server;
}

bool HttpTestServer::Start(const std::string& certDir, std::string* error, const std::string& fixtures)
{
    // Allows a restart on the same object and leaves the ports at 0 if the launch below fails.
    Stop();
    std::vector<std::string> args = {FtpTestServer::Python(), ScriptPath(), "serve", "--certs", certDir};
    if (!fixtures.empty()) {
        args.push_back("--fixtures");
        args.push_back(fixtures);
    }
    std::map<std::string, std::string> facts;
    if (!helper_.Start(args, 30000, &facts, error)) return false;
    // A missing fact reads as an empty string, which atoi turns into 0; the check below rejects
    // that.
    plain_ = (unsigned short)atoi(facts["port_plain"].c_str());
    tls_ = (unsigned short)atoi(facts["port_tls"].c_str());
    untrusted_ = (unsigned short)atoi(facts["port_untrusted"].c_str());
    if (!plain_ || !tls_ || !untrusted_) {
        *error = "the HTTP test server gave no ports";
        Stop();
        return false;
    }
    return true;
}

void HttpTestServer::Stop()
{
    helper_.Stop(5000);  // end of input: the server stops
    plain_ = tls_ = untrusted_ = 0;
}
