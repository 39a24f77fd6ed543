// The HTTP test server of tests/support/http_test_server.py for one test program: plain, TLS
// with the test CA's certificate for 127.0.0.1, and TLS with an untrusted certificate, each on a
// free 127.0.0.1 port. Start() returns once it listens; the destructor (or Stop()) stops it, also
// when a test failed. The paths it serves are listed in the script.
#pragma once

#include <string>

#include "TestHelperProcess.h"
#include <sys/types.h>

class HttpTestServer {
public:
    HttpTestServer() = default;
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // certDir: TestCertificates::dir; fixtures: a folder served at its paths ("" for none). False
    // with *error set when it could not start.
    bool Start(const std::string& certDir, std::string* error, const std::string& fixtures = "");
    void Stop();

    unsigned short PlainPort() const { return plain_; }
    unsigned short TlsPort() const { return tls_; }
    unsigned short UntrustedPort() const { return untrusted_; }
    // "http://127.0.0.1:PORT" + path, "https://127.0.0.1:PORT" + path.
    std::string Http(const std::string& path) const;
    std::string Https(const std::string& path) const;
    std::string HttpsUntrusted(const std::string& path) const;

    // One server for the whole test program, started at the first call with the test certificates
    // (SSL_CERT_FILE then names the test CA) and stopped at exit; null when it could not start.
    static HttpTestServer* Shared();

    static std::string ScriptPath();
    // Byte i of the server's test pattern.
    static unsigned char PatternByte(size_t i) { return (unsigned char)(((i % 251) * 7 + 3) & 0xFF); }
    static std::string Pattern(size_t n);

private:
    TestHelperProcess helper_;
    unsigned short plain_ = 0, tls_ = 0, untrusted_ = 0;
};
