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

namespace {

// Waits up to ms for the child to exit; true when it did (and was reaped).
bool WaitChild(pid_t pid, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno == ECHILD)) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    usleep(20000);
  }
}

}  // namespace

const char* FtpTestServer::KindName(Kind kind) {
  switch (kind) {
    case Kind::Vsftpd: return "vsftpd";
    case Kind::Proftpd: return "proftpd";
    case Kind::PureFtpd: return "pure-ftpd";
    case Kind::Pyftpdlib: return "pyftpdlib";
    case Kind::Scripted: return "scripted";
  }
  return "?";
}

const char* FtpTestServer::TlsName(Tls tls) {
  switch (tls) {
    case Tls::None: return "none";
    case Tls::Explicit: return "explicit";
    case Tls::Implicit: return "implicit";
  }
  return "?";
}

std::string FtpTestServer::HelperPath() {
  return std::string(RAVELIN_SOURCE_DIR) + "/tests/support/ftpservers.py";
}

std::string FtpTestServer::Python() {
  // The system Python: pyftpdlib and the certificate modules are Debian packages.
  return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

FtpTestServer::~FtpTestServer() { Stop(); }

bool FtpTestServer::Start(const Options& options, std::string* error) {
  Stop();
  std::vector<std::string> args = {Python(), HelperPath(), "serve", KindName(options.kind),
                                   "--tls", TlsName(options.tls), "--cert", options.certificate};
  if (!options.scriptFile.empty()) {
    args.push_back("--script");
    args.push_back(options.scriptFile);
  }
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) {
    *error = "pipe failed";
    return false;
  }
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    *error = "pipe failed";
    return false;
  }
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    *error = "fork failed";
    for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
    return false;
  }
  if (pid == 0) {
    // The helper dies with the test program, and stops its server then.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    dup2(in[0], 0);
    dup2(out[1], 1);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  pid_ = pid;
  toChild_ = in[1];

  std::string text, line;
  bool ready = false;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!ready) {
    int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(
                   end - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      *error = "server helper did not report ready within 60 s";
      break;
    }
    pollfd p = {out[0], POLLIN, 0};
    if (poll(&p, 1, left) <= 0) continue;
    char buf[512];
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) {
      *error = "server helper exited before it was ready";
      break;
    }
    text.append(buf, (size_t)n);
    size_t nl;
    while ((nl = text.find('\n')) != std::string::npos) {
      line = text.substr(0, nl);
      text.erase(0, nl + 1);
      if (line == "ready") {
        ready = true;
        break;
      }
      size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      std::string key = line.substr(0, eq), value = line.substr(eq + 1);
      if (key == "error") *error = value;
      else if (key == "host") host_ = value;
      else if (key == "port") port_ = (unsigned short)atoi(value.c_str());
      else if (key == "user") user_ = value;
      else if (key == "password") password_ = value;
      else if (key == "ca") ca_ = value;
      else if (key == "root") root_ = value;
      else if (key == "upload") upload_ = value;
      else if (key == "commands") commands_ = value;
      else if (key == "log") log_ = value;
    }
    if (!error->empty()) break;
  }
  close(out[0]);
  if (!ready || port_ == 0) {
    if (error->empty()) *error = "server helper gave no port";
    Stop();
    return false;
  }
  return true;
}

void FtpTestServer::Stop() {
  if (toChild_ >= 0) {
    close(toChild_);  // end of input: the helper stops its server and cleans up
    toChild_ = -1;
  }
  if (pid_ > 0) {
    if (!WaitChild(pid_, 15000)) {
      kill(pid_, SIGTERM);
      if (!WaitChild(pid_, 5000)) {
        kill(pid_, SIGKILL);
        WaitChild(pid_, 5000);
      }
    }
    pid_ = -1;
  }
  port_ = 0;
}
