// A plain TCP peer on 127.0.0.1 for socket tests: it accepts one connection on its own thread
// and plays a script of steps (send bytes, pause, close, stall, read everything). Destroying
// the peer ends the script and joins the thread.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

struct PeerStep {
    enum Kind { Send,
                Pause,
                Close,
                Stall,
                Drain,
                Reset } kind;
    std::string bytes;  // Send
    int ms = 0;         // Pause
};
PeerStep PeerSend(const std::string& bytes);
PeerStep PeerPause(int ms);
PeerStep PeerClose();  // orderly close (FIN)
PeerStep PeerReset();  // close with RST
PeerStep PeerStall();  // keep the connection open, read nothing, until the peer is destroyed
PeerStep PeerDrain();  // read and drop everything until the client closes

class LoopbackPeer {
public:
    explicit LoopbackPeer(std::vector<PeerStep> steps);
    ~LoopbackPeer();
    unsigned short port() const { return port_; }
    // Ends the script, joins the thread and returns what Drain read (call after the client closed).
    std::string Finish();

private:
    void Run();
    std::vector<PeerStep> steps_;
    int listen_ = -1;
    unsigned short port_ = 0;
    std::atomic<bool> done_{false};
    std::string received_;
    std::thread thread_;
};

// A listening socket on 127.0.0.1 (port chosen by the system); -1 on failure.
int ListenLoopback(unsigned short* port, int backlog = 8);
// A port on 127.0.0.1 where nothing listens (bound once, then closed).
unsigned short ClosedLoopbackPort();
