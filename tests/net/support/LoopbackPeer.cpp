/*
 * Plays a list of steps to a single client on a background thread, and supplies the listening
 * socket that other test peers use as well. Run waits for the client, goes through the steps and
 * then holds the connection until the done flag is set. The received bytes have no lock, so they
 * are read only after the thread is joined.
 */
#include "LoopbackPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

PeerStep PeerSend(const std::string& bytes) { return PeerStep{PeerStep::Send, bytes, 0}; }
PeerStep PeerPause(int ms) { return PeerStep{PeerStep::Pause, "", ms}; }
PeerStep PeerClose() { return PeerStep{PeerStep::Close, "", 0}; }
PeerStep PeerReset() { return PeerStep{PeerStep::Reset, "", 0}; }
PeerStep PeerStall() { return PeerStep{PeerStep::Stall, "", 0}; }
PeerStep PeerDrain() { return PeerStep{PeerStep::Drain, "", 0}; }

int ListenLoopback(unsigned short* port, int backlog)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The port in the address is 0, so bind lets the system choose a free one and getsockname
    // reads back which it was.
    if (bind(fd, (sockaddr*)&a, sizeof a) != 0 || listen(fd, backlog) != 0 ||
        getsockname(fd, (sockaddr*)&a, &len) != 0) {
        close(fd);
        return -1;
    }
    *port = ntohs(a.sin_port);
    return fd;
}

unsigned short ClosedLoopbackPort()
{
    unsigned short port = 0;
    int fd = ListenLoopback(&port);
    // With the listener gone, a connection to this port is refused unless another program takes it
    // in the meantime.
    close(fd);
    return port;
}

LoopbackPeer::LoopbackPeer(std::vector<PeerStep> steps) : steps_(std::move(steps))
{
    listen_ = ListenLoopback(&port_);
    thread_ = std::thread([this] { Run(); });
}

LoopbackPeer::~LoopbackPeer()
{
    done_ = true;
    if (thread_.joinable()) thread_.join();
    if (listen_ >= 0) close(listen_);
}

std::string LoopbackPeer::Finish()
{
    // The join makes received_ complete and readable without a lock. The destructor then finds no
    // thread to join and just closes the listener.
    done_ = true;
    if (thread_.joinable()) thread_.join();
    return received_;
}

void LoopbackPeer::Run()
{
    int fd = -1;
    while (!done_ && fd < 0) {
        pollfd p = {listen_, POLLIN, 0};
        if (poll(&p, 1, 50) > 0) fd = accept(listen_, nullptr, nullptr);
    }
    // The peer was ended before a client came.
    if (fd < 0) return;
    for (const PeerStep& s : steps_) {
        if (s.kind == PeerStep::Send) {
            send(fd, s.bytes.data(), s.bytes.size(), MSG_NOSIGNAL);
        } else if (s.kind == PeerStep::Pause) {
            auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(s.ms);
            while (!done_ && std::chrono::steady_clock::now() < end)
                usleep(5000);
        } else if (s.kind == PeerStep::Close) {
            close(fd);
            // Tells the end of Run that nothing is left to close; steps after a close or reset are
            // not played.
            fd = -1;
            break;
        } else if (s.kind == PeerStep::Reset) {
            // Zero linger time makes close() send RST in place of FIN.
            linger l = {1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            close(fd);
            fd = -1;
            break;
        } else if (s.kind == PeerStep::Stall) {
            while (!done_)
                usleep(5000);
        } else if (s.kind == PeerStep::Drain) {
            char buf[65536];
            for (;;) {
                pollfd p = {fd, POLLIN, 0};
                if (poll(&p, 1, 50) <= 0) {
                    // The flag is looked at only when a poll finds nothing for 50 ms, so bytes
                    // that have already arrived are still collected after Finish() is called.
                    if (done_) break;
                    continue;
                }
                ssize_t n = recv(fd, buf, sizeof buf, 0);
                if (n <= 0) break;
                received_.append(buf, (size_t)n);
            }
        }
    }
    if (fd >= 0) {
        while (!done_)
            usleep(5000);  // keep the connection until the test is done with it
        close(fd);
    }
}
