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

namespace {

bool WaitChild(pid_t pid, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno == ECHILD)) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    usleep(10000);
  }
}

}  // namespace

std::string HttpTestServer::ScriptPath() { return std::string(RAVELIN_SOURCE_DIR) + "/tests/support/http_test_server.py"; }

std::string HttpTestServer::Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; i++) s[i] = (char)PatternByte(i);
  return s;
}

std::string HttpTestServer::Http(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(plain_) + path;
}
std::string HttpTestServer::Https(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(tls_) + path;
}
std::string HttpTestServer::HttpsUntrusted(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(untrusted_) + path;
}

HttpTestServer::~HttpTestServer() { Stop(); }

HttpTestServer* HttpTestServer::Shared() {
  static HttpTestServer* server = nullptr;
  static bool tried = false;
  if (tried) return server;
  tried = true;
  const TestCertificates* certs = TestCertificates::Get();
  if (!certs) return nullptr;
  // The system store, replaced for the tests by the test CA.
  setenv("SSL_CERT_FILE", certs->ca.c_str(), 1);
  setenv("SSL_CERT_DIR", "/nonexistent", 1);
  static HttpTestServer made;
  std::string error;
  if (!made.Start(certs->dir, &error)) {
    fprintf(stderr, "HTTP test server: %s\n", error.c_str());
    return nullptr;
  }
  server = &made;
  return server;
}

bool HttpTestServer::Start(const std::string& certDir, std::string* error) {
  Stop();
  std::vector<std::string> args = {FtpTestServer::Python(), ScriptPath(), "serve", "--certs", certDir};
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
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the test program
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

  std::string text;
  bool ready = false;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!ready) {
    int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                   .count();
    if (left <= 0) {
      *error = "the HTTP test server did not report ready within 30 s";
      break;
    }
    pollfd p = {out[0], POLLIN, 0};
    if (poll(&p, 1, left) <= 0) continue;
    char buf[256];
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) {
      *error = "the HTTP test server exited before it was ready";
      break;
    }
    text.append(buf, (size_t)n);
    size_t nl;
    while ((nl = text.find('\n')) != std::string::npos) {
      std::string line = text.substr(0, nl);
      text.erase(0, nl + 1);
      if (line == "ready") ready = true;
      size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      std::string key = line.substr(0, eq);
      unsigned short port = (unsigned short)atoi(line.c_str() + eq + 1);
      if (key == "port_plain") plain_ = port;
      else if (key == "port_tls") tls_ = port;
      else if (key == "port_untrusted") untrusted_ = port;
    }
  }
  close(out[0]);
  if (!ready || !plain_ || !tls_ || !untrusted_) {
    if (error->empty()) *error = "the HTTP test server gave no ports";
    Stop();
    return false;
  }
  return true;
}

void HttpTestServer::Stop() {
  if (toChild_ >= 0) {
    close(toChild_);  // end of input: the server stops
    toChild_ = -1;
  }
  if (pid_ > 0) {
    if (!WaitChild(pid_, 5000)) {
      kill(pid_, SIGTERM);
      if (!WaitChild(pid_, 3000)) {
        kill(pid_, SIGKILL);
        WaitChild(pid_, 3000);
      }
    }
    pid_ = -1;
  }
  plain_ = tls_ = untrusted_ = 0;
}
