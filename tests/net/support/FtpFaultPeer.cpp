/*
 * Plays an FTP server for one client at a time and misbehaves as its Plan says. The constructor
 * opens the listener and starts a thread in Run, which accepts a control connection and hands it
 * to Serve until QUIT, a close or done_. In Serve, PASV opens a data listener that the next
 * transfer uses up through AcceptData. The test's thread meanwhile reads the recorded commands and
 * the stored upload, which mutex_ guards. Waits are cut into short slices so that done_ is
 * noticed.
 */
#include "FtpFaultPeer.h"

#include "LoopbackPeer.h"

#include <arpa/inet.h>
#include <cctype>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void SendAll(int fd, const std::string& text)
{
    size_t at = 0;
    while (at < text.size()) {
        // May take only part of the text, hence the loop. An error ends it silently, also for a
        // descriptor of -1, and MSG_NOSIGNAL keeps a vanished client from killing the test
        // program.
        ssize_t n = send(fd, text.data() + at, text.size() - at, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        at += (size_t)n;
    }
}

bool Readable(int fd, int ms)
{
    pollfd p = {fd, POLLIN, 0};
    // Also true when the other side has closed or reset, so only the recv that follows tells data
    // from an end.
    return poll(&p, 1, ms) > 0;
}

// One line from fd into line (CR LF removed); buffer keeps what follows. False when the peer
// closed or nothing came within ms.
bool ReadLine(int fd, std::string& buffer, std::string& line, int ms)
{
    for (;;) {
        size_t lf = buffer.find('\n');
        if (lf != std::string::npos) {
            line = buffer.substr(0, lf);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            buffer.erase(0, lf + 1);
            return true;
        }
        // The time applies to each wait, not to the whole line. On a timeout a half line stays in
        // buffer, and the next call goes on from there.
        if (!Readable(fd, ms))
            return false;
        char chunk[4096];
        ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        buffer.append(chunk, (size_t)n);
    }
}

std::string Verb(const std::string& line)
{
    // "retr a.bin" gives "RETR"; a line without a space is taken whole.
    std::string verb = line.substr(0, line.find(' '));
    for (char& c : verb)
        c = (char)toupper((unsigned char)c);
    return verb;
}

int AcceptData(int& listener)
{
    if (listener < 0 || !Readable(listener, 5000))
        return -1;
    int fd = accept(listener, nullptr, nullptr);
    // One PASV serves one transfer: the listener is closed and the caller's variable set to -1, so
    // a transfer without a new PASV gets -1 at once.
    close(listener);
    listener = -1;
    return fd;
}

void CloseData(int fd, bool reset)
{
    if (fd < 0)
        return;
    if (reset) {
        // Lingering for zero seconds makes close drop unsent data and send a RST instead of a FIN.
        linger l = {1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    close(fd);
}

}  // namespace

FtpFaultPeer::FtpFaultPeer(const Plan& plan) : plan_(plan)
{
    // Opened before the thread starts, so that Port and Server are valid as soon as the
    // constructor returns.
    listen_ = ListenLoopback(&port_);
    thread_ = std::thread([this] { Run(); });
}

FtpFaultPeer::~FtpFaultPeer()
{
    // The flag must come before the join, or Run would never end. The listener is closed last
    // because the thread still polls it until then.
    done_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listen_ >= 0)
        close(listen_);
}

std::vector<std::string> FtpFaultPeer::Commands()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

std::string FtpFaultPeer::Stored()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return stored_;
}

size_t FtpFaultPeer::Count(const std::string& verb)
{
    size_t n = 0;
    // Works on the copy from Commands and takes no lock itself, since mutex_ is not recursive. The
    // verb must be given in capitals, as Verb turns the recorded lines into capitals.
    for (const std::string& line : Commands())
        if (Verb(line) == verb)
            ++n;
    return n;
}

void FtpFaultPeer::Run()
{
    while (!done_) {
        if (!Readable(listen_, 100))
            continue;
        int control = accept(listen_, nullptr, nullptr);
        if (control >= 0) {
            Serve(control);
            close(control);
        }
    }
}

void FtpFaultPeer::Serve(int control)
{
    // Kept for the whole session and shared with duringTransfer, so bytes read past one line are
    // there for the next ReadLine.
    std::string buffer, line;
    int passive = -1;
    SendAll(control, "220 Fault peer ready.\r\n");
    auto record = [this](const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back(text);
    };
    // Control lines that arrive while data flows: NOOP answered (or owed), ABOR ends the transfer.
    auto duringTransfer = [&](int& noopsOwed) -> bool {
        std::string l;
        // Waits of 0 ms keep the data moving. Lines other than NOOP and ABOR are recorded but get
        // no answer.
        while (Readable(control, 0) && ReadLine(control, buffer, l, 0)) {
            record(l);
            std::string v = Verb(l);
            if (v == "NOOP") {
                if (plan_.noopDuringTransfer)
                    SendAll(control, "200 NOOP ok.\r\n");
                else
                    ++noopsOwed;
            } else if (v == "ABOR") {
                return false;
            }
        }
        return true;
    };
    while (!done_) {
        if (!ReadLine(control, buffer, line, 100)) {
            if (done_)
                break;
            // ReadLine fails both on a timeout and on a close. Peeking tells them apart without
            // taking a byte from the next command.
            if (Readable(control, 0) && buffer.find('\n') == std::string::npos) {
                char c;
                if (recv(control, &c, 1, MSG_PEEK) <= 0)
                    break;  // the client closed
            }
            continue;
        }
        record(line);
        const std::string verb = Verb(line);
        const std::string arg = line.size() > verb.size() + 1 ? line.substr(verb.size() + 1) : "";
        if (verb == "USER") {
            SendAll(control, "331 Password please.\r\n");
        } else if (verb == "PASS") {
            SendAll(control, "230 Logged on.\r\n");
        } else if (verb == "FEAT") {
            SendAll(control, "211-Features:\r\n SIZE\r\n211 End\r\n");
        } else if (verb == "TYPE" || verb == "PBSZ" || verb == "PROT") {
            SendAll(control, "200 Ok.\r\n");
        } else if (verb == "NOOP") {
            SendAll(control, "200 NOOP ok.\r\n");
        } else if (verb == "PWD") {
            SendAll(control, "257 \"/\" is the current directory.\r\n");
        } else if (verb == "CWD") {
            SendAll(control, "250 Directory changed.\r\n");
        } else if (verb == "SIZE") {
            SendAll(control, plan_.sizeKnown ? "213 " + std::to_string(plan_.file.size()) + "\r\n"
                                             : std::string("550 Could not get file size.\r\n"));
        } else if (verb == "ABOR") {
            SendAll(control, "225 No transfer to abort.\r\n");
        } else if (verb == "QUIT") {
            SendAll(control, "221 Goodbye.\r\n");
            break;
        } else if (verb == "PASV") {
            if (passive >= 0)
                close(passive);
            unsigned short port = 0;
            passive = ListenLoopback(&port, 1);
            // The port goes out as two bytes: 50000 becomes 195,80, as 195 * 256 + 80 = 50000.
            SendAll(control, "227 Entering Passive Mode (127,0,0,1," + std::to_string(port / 256) + "," +
                                 std::to_string(port % 256) + ").\r\n");
        } else if (verb == "LIST") {
            SendAll(control, "150 Here comes the listing.\r\n");
            int data = AcceptData(passive);
            for (const std::string& entry : plan_.listing)
                SendAll(data, entry + "\r\n");
            CloseData(data, false);
            SendAll(control, "226 Listing sent.\r\n");
        } else if (verb == "RETR") {
            SendAll(control, plan_.retrReply);
            // Only a reply starting with 1 announces data. After any other the client opens no
            // transfer, so the waiting data listener is thrown away.
            if (plan_.retrReply.empty() || plan_.retrReply[0] != '1') {
                if (passive >= 0)
                    close(passive);
                passive = -1;
                continue;
            }
            int data = AcceptData(passive);
            // With a file of 100000 bytes, dropAfter 70000 and the default chunk, the writes are
            // up to 65536 and then 4464 bytes. The default npos means the whole file.
            size_t limit = plan_.dropAfter < plan_.file.size() ? plan_.dropAfter : plan_.file.size();
            size_t at = 0;
            int noopsOwed = 0;
            bool aborted = false;
            while (at < limit && !done_) {
                if (!duringTransfer(noopsOwed)) {
                    aborted = true;
                    break;
                }
                size_t n = limit - at < plan_.chunk ? limit - at : plan_.chunk;
                ssize_t sent = send(data, plan_.file.data() + at, n, MSG_NOSIGNAL);
                if (sent <= 0)
                    break;  // the client closed the data connection
                at += (size_t)sent;
                if (plan_.chunkDelayMs)
                    usleep((useconds_t)plan_.chunkDelayMs * 1000);
            }
            // One more look at the control connection, for NOOPs that came in during the last
            // chunk.
            if (!aborted && at >= limit)
                duringTransfer(noopsOwed);
            CloseData(data, plan_.resetData && at < plan_.file.size() && !aborted);
            // A planned drop ends with at equal to limit and so gets finalReply; that is how a
            // short file comes with a 226.
            if (aborted || at < limit) {
                // The client stopped (ABOR, or it closed the data connection before sending ABOR).
                SendAll(control, "426 Transfer aborted.\r\n");
                if (!aborted) {
                    std::string l;
                    // The client closed the data connection first, so its ABOR may still be on the
                    // way. Each line gets up to 2 seconds, and NOOPs before it are owed like the
                    // others.
                    while (ReadLine(control, buffer, l, 2000)) {
                        record(l);
                        if (Verb(l) == "ABOR")
                            break;
                        if (Verb(l) == "NOOP")
                            ++noopsOwed;
                    }
                }
                SendAll(control, "226 ABOR successful.\r\n");
            } else {
                SendAll(control, plan_.finalReply);
            }
            // Owed answers go out after the closing replies, so the client meets them when it may
            // already expect the answer to its next command.
            for (int i = 0; i < noopsOwed; ++i)
                SendAll(control, "200 NOOP ok.\r\n");
        } else if (verb == "STOR" || verb == "APPE") {
            SendAll(control, plan_.storReply);
            if (plan_.storReply.empty() || plan_.storReply[0] != '1') {
                if (passive >= 0)
                    close(passive);
                passive = -1;
                continue;
            }
            int data = AcceptData(passive);
            std::string got;
            int noopsOwed = 0;
            bool aborted = false;
            while (data >= 0 && !done_) {
                if (!duringTransfer(noopsOwed)) {
                    aborted = true;
                    break;
                }
                // Short waits, so that an ABOR or done_ is noticed while the client sends nothing.
                if (!Readable(data, 50))
                    continue;
                char chunk[65536];
                ssize_t n = recv(data, chunk, sizeof chunk, 0);
                if (n <= 0)
                    break;
                got.append(chunk, (size_t)n);
            }
            CloseData(data, false);
            {
                // Stored before the final reply is sent, so a client that has seen the 226 finds
                // its bytes in Stored. An aborted upload leaves the part that arrived.
                std::lock_guard<std::mutex> lock(mutex_);
                stored_ = got;
            }
            if (aborted) {
                SendAll(control, "426 Transfer aborted.\r\n226 ABOR successful.\r\n");
            } else {
                SendAll(control, plan_.storFinalReply);
            }
            for (int i = 0; i < noopsOwed; ++i)
                SendAll(control, "200 NOOP ok.\r\n");
        } else {
            SendAll(control, "502 Not implemented.\r\n");
        }
    }
    // A PASV that no transfer followed leaves its listener open until here.
    if (passive >= 0)
        close(passive);
}
