// A scripted FTP server for conversation tests, on 127.0.0.1. It greets, reads command lines and
// answers each through the test's handler (on the peer's own thread), which can send replies,
// open a passive data listener, send on the data connection, close or reset it, pause, or drop
// the control connection. It serves one control connection after the other and records every
// line it receives. Destroying the peer ends everything and joins its thread.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FtpScriptPeer {
 public:
  struct Conn {
    int fd = -1;
    int dataListen = -1;
    int data = -1;
    std::atomic<bool>* done = nullptr;
    bool closed = false;  // the handler closed the control connection

    void Send(const std::string& text);
    // Listens on a new data port and sends "227 Entering Passive Mode (a,b,c,d,p1,p2)." with
    // the four address numbers given (they are not where the listener is).
    void Passive(const std::string& address = "127,0,0,1");
    // Waits (at most ms) for the client's data connection.
    bool AcceptData(int ms = 5000);
    void SendData(const std::string& bytes);
    void CloseData();   // orderly close
    void ResetData();   // close with RST
    // Waits (at most ms) until the client closed the data connection; true when it did.
    bool WaitDataClosedByClient(int ms = 5000);
    void Pause(int ms);
    void Close();
  };
  using Handler = std::function<void(Conn&, const std::string& line)>;

  explicit FtpScriptPeer(Handler handler, std::string greeting = "220 Script peer ready\r\n");
  ~FtpScriptPeer();
  unsigned short port() const { return port_; }
  std::vector<std::string> Commands();
  // Connections accepted so far.
  int Connections() const { return connections_; }

 private:
  void Run();
  void Serve(int fd);
  Handler handler_;
  std::string greeting_;
  int listen_ = -1;
  unsigned short port_ = 0;
  std::atomic<bool> done_{false};
  std::atomic<int> connections_{0};
  std::mutex mutex_;
  std::vector<std::string> commands_;
  std::thread thread_;
};
