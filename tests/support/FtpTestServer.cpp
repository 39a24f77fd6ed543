/*
 * Runs a real FTP server for a test through a Python helper process. Start turns the options into
 * the helper's command line, waits for the facts it reports and copies them into the members; Stop
 * ends the helper. The names from KindName and TlsName are part of that command line, so they must
 * match what the helper accepts.
 */
#include "FtpTestServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

const char* FtpTestServer::KindName(Kind kind)
{
    switch (kind) {
    case Kind::Vsftpd: return "vsftpd";
    case Kind::Proftpd: return "proftpd";
    case Kind::PureFtpd: return "pure-ftpd";
    case Kind::Pyftpdlib: return "pyftpdlib";
    }
    return "?";
}

const char* FtpTestServer::TlsName(Tls tls)
{
    switch (tls) {
    case Tls::None: return "none";
    case Tls::Explicit: return "explicit";
    case Tls::Implicit: return "implicit";
    }
    return "?";
}

std::string FtpTestServer::CaseName(Kind kind, Tls tls)
{
    std::string n = std::string(KindName(kind)) + "_" + TlsName(tls);
    // Leaves only letters and underscores: "pure-ftpd" with explicit TLS becomes
    // "pure_ftpd_explicit".
    for (char& c : n)
        if (c == '-') c = '_';
    return n;
}

std::string FtpTestServer::HelperPath()
{
    return std::string(RAVELIN_SOURCE_DIR) + "/tests/support/ftpservers.py";
}

std::string FtpTestServer::Python()
{
    // The system Python: pyftpdlib and the certificate modules are Debian packages.
    return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

FtpTestServer::~FtpTestServer() { Stop(); }

bool FtpTestServer::Start(const Options& options, std::string* error)
{
    // Lets the same object be started again; a server still running is ended first.
    Stop();
    std::vector<std::string> args = {Python(), HelperPath(), "serve", KindName(options.kind),
                                     "--tls", TlsName(options.tls), "--cert", options.certificate};
    // Zero or less leaves the flag out, so the helper's own default applies.
    if (options.idleTimeoutSeconds > 0) {
        args.push_back("--idle-timeout");
        args.push_back(std::to_string(options.idleTimeoutSeconds));
    }
    if (options.maxRate > 0) {
        args.push_back("--max-rate");
        args.push_back(std::to_string(options.maxRate));
    }
    std::map<std::string, std::string> facts;
    if (!helper_.Start(args, 60000, &facts, error)) return false;
    host_ = facts["host"];
    // A fact that was not reported reads as an empty string, which atoi turns into 0. The check
    // below catches that for the port; the other facts are not checked.
    port_ = (unsigned short)atoi(facts["port"].c_str());
    user_ = facts["user"];
    password_ = facts["password"];
    ca_ = facts["ca"];
    root_ = facts["root"];
    upload_ = facts["upload"];
    log_ = facts["log"];
    if (port_ == 0) {
        *error = "server helper gave no port";
        // The helper is already running at this point and has to be ended before the failure is
        // returned.
        Stop();
        return false;
    }
    return true;
}

void FtpTestServer::Stop()
{
    helper_.Stop(15000);  // end of input: the helper stops its server and cleans up
    // Only the port is cleared; host, user, folders and log path keep their last values until the
    // next Start.
    port_ = 0;
}
