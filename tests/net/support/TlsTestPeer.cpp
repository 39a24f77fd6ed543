/*
 * Serves one client per script, each on a thread of its own, in TLS, with a plain greeting or in
 * silence. Run accepts the clients in order, Serve does the handshake and runs the script, and
 * Store files the outcome under the script's index. Results and their count are shared with the
 * test under a mutex. Destruction sets the done flag, which the waiting loops watch, and joins
 * Run, which first joins the connection threads.
 */
#include "TlsTestPeer.h"

#include <openssl/err.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <pthread.h>

#include "LoopbackPeer.h"

bool TlsTestPeer::Conn::Write(const std::string& text)
{
    return SSL_write(ssl, text.data(), (int)text.size()) == (int)text.size();
}

std::string TlsTestPeer::Conn::ReadLine()
{
    std::string line;
    char c;
    // Reading single bytes leaves what follows the newline for the next read. The line keeps its
    // '\n'; one without it means that the stream ended or failed.
    while (SSL_read(ssl, &c, 1) == 1) {
        line += c;
        if (c == '\n') break;
    }
    return line;
}

// Goes around the TLS layer: the bytes reach the client unencrypted in the middle of the TLS
// stream.
void TlsTestPeer::Conn::RawWrite(const std::string& bytes) { send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

// Sends the TLS closing alert without waiting for the client's; the TCP connection stays open
// until Serve closes it.
void TlsTestPeer::Conn::CloseNotify() { SSL_shutdown(ssl); }

void TlsTestPeer::Conn::Stall()
{
    while (!*done)
        usleep(5000);
}

void TlsTestPeer::Conn::Drain()
{
    char buf[16384];
    // The flag is seen only between reads; a read with no data ends at the receive time-out set in
    // Serve.
    while (!*done && SSL_read(ssl, buf, sizeof buf) > 0) {
    }
}

TlsTestPeer::TlsTestPeer(const Options& options, std::vector<Script> scripts)
    : options_(options), scripts_(std::move(scripts))
{
    listen_ = ListenLoopback(&port_);
    if (options_.mode == Mode::Tls) {
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_chain_file(ctx_, options_.cert.c_str());
        SSL_CTX_use_PrivateKey_file(ctx_, options_.key.c_str(), SSL_FILETYPE_PEM);
        // 0 leaves the library's own upper limit.
        if (options_.maxVersion) SSL_CTX_set_max_proto_version(ctx_, options_.maxVersion);
        static const unsigned char id[] = "ravelin-test";
        // The id marks the sessions this server may resume; its terminating zero is left out,
        // which gives 12 bytes.
        SSL_CTX_set_session_id_context(ctx_, id, sizeof id - 1);
        SSL_CTX_set_session_cache_mode(ctx_, SSL_SESS_CACHE_SERVER);
    }
    thread_ = std::thread([this] { Run(); });
}

TlsTestPeer::~TlsTestPeer()
{
    done_ = true;
    // No thread uses the context or the listener after this.
    thread_.join();
    if (listen_ >= 0) close(listen_);
    if (ctx_) SSL_CTX_free(ctx_);
}

std::vector<TlsTestPeer::Result> TlsTestPeer::Results(size_t n)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // served_ counts outcomes in the order they are stored, while results_ is ordered by
            // connection, so an entry whose outcome is still missing has default values. After ten
            // seconds the list is returned as it stands.
            if (served_ >= n || std::chrono::steady_clock::now() > end) return results_;
        }
        usleep(10000);
    }
}

void TlsTestPeer::Run()
{
    // The peer's own writes to a client that left must not raise SIGPIPE (blocked here only:
    // the code under test must avoid it by itself).
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    std::vector<std::thread> connections;
    // Once each script has its client, no further connection is accepted.
    for (size_t i = 0; i < scripts_.size(); ++i) {
        int fd = -1;
        while (!done_ && fd < 0) {
            pollfd p = {listen_, POLLIN, 0};
            if (poll(&p, 1, 50) > 0) fd = accept(listen_, nullptr, nullptr);
        }
        if (fd < 0) break;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The slot must exist before the thread starts, as Store writes to it by index.
            results_.emplace_back();
        }
        connections.emplace_back([this, fd, i] {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
            Serve(fd, i);
        });
    }
    for (std::thread& t : connections)
        t.join();
}

void TlsTestPeer::Serve(int fd, size_t index)
{
    const Script& script = scripts_[index];
    {
        timeval tv = {10, 0};
        // Without these limits a client that stops reading or sending could block the thread, and
        // with it the destructor's join.
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        Result result;
        if (options_.mode == Mode::Silent) {
            while (!done_)
                usleep(5000);
        } else if (options_.mode == Mode::PlainGreeting) {
            send(fd, "220 Plain server\r\n", 18, MSG_NOSIGNAL);
            char buf[512];
            while (!done_ && recv(fd, buf, sizeof buf, 0) > 0) {
            }
        } else {
            // The delay runs in steps of 5 ms and is rounded up: 12 gives three sleeps, about 15
            // ms.
            for (int waited = 0; waited < options_.handshakeDelayMs && !done_; waited += 5)
                usleep(5000);
            SSL* ssl = SSL_new(ctx_);
            SSL_set_fd(ssl, fd);
            if (SSL_accept(ssl) == 1) {
                result.handshake = true;
                result.reused = SSL_session_reused(ssl) == 1;
                const char* sni = SSL_get_servername(ssl, TLSEXT_NAMETYPE_host_name);
                result.sni = sni ? sni : "";
                // Stored before the script runs, so a test can check the handshake while the
                // connection is still in use.
                Store(index, result);
                Conn conn{ssl, fd, &done_};
                // An empty script means closing right after the handshake.
                if (script) script(conn);
            } else {
                Store(index, result);
            }
            ERR_clear_error();
            SSL_free(ssl);
            // SSL_set_fd leaves the socket with the caller, so SSL_free does not close it.
            close(fd);
            return;
        }
        Store(index, result);
        close(fd);
    }
}

void TlsTestPeer::Store(size_t index, const Result& result)
{
    // The lock also covers Run growing the vector for a new client, which can move the entries.
    std::lock_guard<std::mutex> lock(mutex_);
    results_[index] = result;
    ++served_;
}
