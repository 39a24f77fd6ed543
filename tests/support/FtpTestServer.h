// A real FTP server for a test, run by tests/support/ftpservers.py on a free 127.0.0.1 port.
// Start() returns once the server listens; the destructor (or Stop()) stops it and removes its
// temporary root, also when the test failed. Not copyable; one server per object.
#pragma once

#include "TestHelperProcess.h"

#include <string>
#include <sys/types.h>

class FtpTestServer {
public:
    enum class Kind { Vsftpd,
                      Proftpd,
                      PureFtpd,
                      Pyftpdlib };
    enum class Tls { None,
                     Explicit,
                     Implicit };

    struct Options {
        Kind kind = Kind::Pyftpdlib;
        Tls tls = Tls::None;
        // Server certificate: "good" (127.0.0.1 from the test CA), "expired", "wrongname",
        // "untrusted" (from a CA outside ca file).
        std::string certificate = "good";
        // pyftpdlib only: the session is closed after this many idle seconds (0: its default).
        int idleTimeoutSeconds = 0;
        // vsftpd only: each session's transfer rate in bytes per second (0: unlimited).
        long maxRate = 0;
    };

    FtpTestServer() = default;
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    // False with *error set when the server could not be started (nothing is left running).
    bool Start(const Options& options, std::string* error);
    void Stop();
    bool Running() const { return helper_.Running(); }

    const std::string& Host() const { return host_; }
    unsigned short Port() const { return port_; }
    const std::string& User() const { return user_; }
    const std::string& Password() const { return password_; }
    const std::string& CaFile() const { return ca_; }            // the test CA that signed "good"
    const std::string& Root() const { return root_; }            // the server's file tree
    const std::string& UploadFolder() const { return upload_; }  // writable, relative to Root()
    const std::string& LogFile() const { return log_; }

    static const char* KindName(Kind kind);
    static const char* TlsName(Tls tls);
    // A parameterised test's name for a server case: "pure_ftpd_explicit".
    static std::string CaseName(Kind kind, Tls tls);
    // The helper script and the Python that runs it.
    static std::string HelperPath();
    static std::string Python();

private:
    TestHelperProcess helper_;
    std::string host_, user_, password_, ca_, root_, upload_, log_;
    unsigned short port_ = 0;
};
