// A TLS server on 127.0.0.1 for socket tests (OpenSSL's server side, on its own thread). It
// serves each accepted connection on a thread of its own; the n-th runs the n-th script after
// the handshake. It keeps a
// session cache, so clients can resume, and records per connection whether the handshake
// worked, whether the session was resumed and the SNI name the client sent.
#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TlsTestPeer {
public:
    enum class Mode { Tls,
                      PlainGreeting,
                      Silent };
    struct Options {
        std::string cert, key;
        int maxVersion = 0;  // e.g. TLS1_2_VERSION; 0 for the library's highest
        Mode mode = Mode::Tls;
        int handshakeDelayMs = 0;  // a slow server: waits this long before its side of the handshake
    };
    struct Conn {
        SSL* ssl;
        int fd;
        std::atomic<bool>* done;
        bool Write(const std::string& text);      // one TLS record
        std::string ReadLine();                   // up to "\n" ("" when the client closed)
        void RawWrite(const std::string& bytes);  // bytes on the socket, outside TLS
        void CloseNotify();
        void Stall();  // until the peer is destroyed
        void Drain();  // read and drop until the client closes
    };
    struct Result {
        bool handshake = false;
        bool reused = false;
        std::string sni;
    };
    using Script = std::function<void(Conn&)>;

    TlsTestPeer(const Options& options, std::vector<Script> scripts);
    ~TlsTestPeer();
    unsigned short port() const { return port_; }
    // Waits (at most 10 s) until n connections finished their handshakes, then returns the
    // results by accept order.
    std::vector<Result> Results(size_t n);

private:
    void Run();
    void Serve(int fd, size_t index);
    void Store(size_t index, const Result& result);
    Options options_;
    std::vector<Script> scripts_;
    SSL_CTX* ctx_ = nullptr;
    int listen_ = -1;
    unsigned short port_ = 0;
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::vector<Result> results_;  // by accept order
    size_t served_ = 0;
    std::thread thread_;
};
