#include "FtpScriptPeer.h"

#include "LoopbackPeer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

int WaitReadable(int fd, int ms, std::atomic<bool>* done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!(done && *done)) {
    pollfd p = {fd, POLLIN, 0};
    int r = poll(&p, 1, 20);
    if (r > 0) return 1;
    if (r < 0) return -1;
    if (std::chrono::steady_clock::now() >= end) return 0;
  }
  return -1;
}

}  // namespace

void FtpScriptPeer::Conn::Send(const std::string& text) {
  if (fd >= 0) send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

void FtpScriptPeer::Conn::Passive(const std::string& address) {
  if (dataListen >= 0) close(dataListen);
  unsigned short port = 0;
  dataListen = ListenLoopback(&port, 2);
  std::string numbers = address + "," + std::to_string(port >> 8) + "," + std::to_string(port & 255);
  Send("227 Entering Passive Mode (" + numbers + ").\r\n");
}

bool FtpScriptPeer::Conn::AcceptData(int ms) {
  if (dataListen < 0) return false;
  if (WaitReadable(dataListen, ms, done) != 1) return false;
  data = accept(dataListen, nullptr, nullptr);
  close(dataListen);
  dataListen = -1;
  return data >= 0;
}

void FtpScriptPeer::Conn::SendData(const std::string& bytes) {
  if (data >= 0) send(data, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void FtpScriptPeer::Conn::CloseData() {
  if (data >= 0) close(data);
  data = -1;
}

void FtpScriptPeer::Conn::ResetData() {
  if (data < 0) return;
  linger l = {1, 0};
  setsockopt(data, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  close(data);
  data = -1;
}

bool FtpScriptPeer::Conn::WaitDataClosedByClient(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (data >= 0 && std::chrono::steady_clock::now() < end) {
    int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(
                   end - std::chrono::steady_clock::now()).count();
    if (WaitReadable(data, left > 0 ? left : 0, done) != 1) return false;
    char buf[4096];
    ssize_t n = recv(data, buf, sizeof buf, 0);
    if (n <= 0) {
      CloseData();
      return true;
    }
  }
  return data < 0;
}

void FtpScriptPeer::Conn::Pause(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!*done && std::chrono::steady_clock::now() < end) usleep(5000);
}

void FtpScriptPeer::Conn::Close() {
  CloseData();
  if (dataListen >= 0) close(dataListen);
  dataListen = -1;
  if (fd >= 0) close(fd);
  fd = -1;
  closed = true;
}

FtpScriptPeer::FtpScriptPeer(Handler handler, std::string greeting)
    : handler_(std::move(handler)), greeting_(std::move(greeting)) {
  listen_ = ListenLoopback(&port_);
  thread_ = std::thread([this] { Run(); });
}

FtpScriptPeer::~FtpScriptPeer() {
  done_ = true;
  if (thread_.joinable()) thread_.join();
  if (listen_ >= 0) close(listen_);
}

std::vector<std::string> FtpScriptPeer::Commands() {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

void FtpScriptPeer::Run() {
  while (!done_) {
    if (WaitReadable(listen_, 50, &done_) != 1) continue;
    int fd = accept(listen_, nullptr, nullptr);
    if (fd < 0) continue;
    ++connections_;
    Serve(fd);
  }
}

void FtpScriptPeer::Serve(int fd) {
  Conn conn;
  conn.fd = fd;
  conn.done = &done_;
  conn.Send(greeting_);
  std::string buffer;
  while (!done_ && !conn.closed) {
    size_t nl = buffer.find('\n');
    if (nl == std::string::npos) {
      int r = WaitReadable(fd, 100, &done_);
      if (r < 0) break;
      if (r == 0) continue;
      char buf[4096];
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      buffer.append(buf, (size_t)n);
      continue;
    }
    std::string line = buffer.substr(0, nl);
    buffer.erase(0, nl + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      commands_.push_back(line);
    }
    handler_(conn, line);
  }
  conn.Close();
}
