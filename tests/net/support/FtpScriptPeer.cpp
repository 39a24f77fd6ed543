/*
 * Plays an FTP server from a table on one background thread. Run accepts a client and hands it to
 * Serve, which cuts the control stream into lines, finds the row for each line and has Act play
 * the chosen steps before the next line is looked at. The sockets of a connection live in a Conn
 * used by that thread alone; the command and event lists are shared with the test's thread under
 * one mutex. Waits are made of short polls, so that the flag set by the destructor ends them
 * early.
 */
#include "FtpScriptPeer.h"

#include "LoopbackPeer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>

namespace {

// 1 readable, 0 time-out, -1 error or the peer is ending.
int WaitReadable(int fd, int ms, const std::atomic<bool>& done)
{
    // The limit is tested after the poll, so ms = 0 still polls once, for up to 20 ms, and a wait
    // can overrun its limit by about one such slice.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done) {
        pollfd p = {fd, POLLIN, 0};
        int r = poll(&p, 1, 20);
        // A hang-up or socket error counts as readable too; the accept or recv that follows tells
        // which it was.
        if (r > 0) return 1;
        if (r < 0) return -1;
        if (std::chrono::steady_clock::now() >= end) return 0;
    }
    return -1;
}

void SendAll(int fd, const std::string& bytes)
{
    // MSG_NOSIGNAL turns a write to a client that has left into an error return, where SIGPIPE
    // would end the whole test program. With fd -1 nothing happens, so SendData without a data
    // connection is skipped.
    if (fd >= 0) send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

}  // namespace

FtpScriptStep Reply(const std::string& text) { return {FtpScriptStep::kReply, text}; }
FtpScriptStep Passive(const std::string& address) { return {FtpScriptStep::kPassive, address}; }
FtpScriptStep AcceptData(int ms) { return {FtpScriptStep::kAccept, "", ms}; }
FtpScriptStep SendData(const std::string& bytes) { return {FtpScriptStep::kData, bytes}; }
FtpScriptStep CloseData() { return {FtpScriptStep::kCloseData}; }
FtpScriptStep ResetData() { return {FtpScriptStep::kResetData}; }
FtpScriptStep AwaitDataClose(int ms) { return {FtpScriptStep::kAwaitDataClose, "", ms}; }
FtpScriptStep Pause(int ms) { return {FtpScriptStep::kPause, "", ms}; }
FtpScriptStep Drop() { return {FtpScriptStep::kDrop}; }

FtpScriptRow Answer(const std::string& pattern, const std::string& reply) { return {pattern, {{Reply(reply)}}}; }

// Walks both strings once and goes back only to the latest '*'. For "RETR *.txt" and "retr
// a.txt.txt" the star first takes "a"; ".txt" then fits, but the pattern ends with four characters
// left, so the star is widened step by step to "a.txt" and the rest fits at the end of the line.
bool FtpScriptMatches(const std::string& pattern, const std::string& line)
{
    size_t p = 0, l = 0, star = std::string::npos, mark = 0;
    while (l < line.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The star starts out matching nothing; star and mark remember where to resume with
            // one more character when the text after it fails.
            star = p++;
            mark = l;
        } else if (p < pattern.size() && toupper((unsigned char)pattern[p]) == toupper((unsigned char)line[l])) {
            ++p;
            ++l;
        } else if (star != std::string::npos) {
            p = star + 1;
            l = ++mark;
        } else {
            return false;
        }
    }
    // The line is used up: stars left over match the empty rest, so "QUIT*" accepts "quit", while
    // other characters left in the pattern mean no match.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// The sockets of one control connection, -1 standing for none. There is no destructor, so CloseAll
// must run before a Conn goes away. Each close resets its field, which makes closing twice
// harmless.
struct FtpScriptPeer::Conn {
    int fd = -1;
    int dataListen = -1;
    int data = -1;
    bool dropped = false;
    // Both a pause and the read loop can notice the close; this keeps it to one event per
    // connection.
    bool closeSeen = false;  // "control closed by client" reported

    void CloseData()
    {
        if (data >= 0) close(data);
        data = -1;
    }
    void CloseAll()
    {
        CloseData();
        if (dataListen >= 0) close(dataListen);
        dataListen = -1;
        if (fd >= 0) close(fd);
        fd = -1;
    }
};

FtpScriptPeer::FtpScriptPeer(FtpConversation table, FtpScriptActions greeting, FtpScriptActions unmatched,
                             std::string commandLog)
    : table_(std::move(table)), greeting_(std::move(greeting)), unmatched_(std::move(unmatched)), logPath_(std::move(commandLog))
{
    // Listening starts before the thread does, so port() is fixed and a client can already connect
    // when the constructor returns.
    listen_ = ListenLoopback(&port_);
    thread_ = std::thread([this] { Run(); });
}

FtpScriptPeer::~FtpScriptPeer()
{
    // The thread polls listen_ until it sees the flag, so the socket may be closed only after the
    // join.
    done_ = true;
    if (thread_.joinable()) thread_.join();
    if (listen_ >= 0) close(listen_);
}

std::vector<std::string> FtpScriptPeer::Commands()
{
    // The result is a copy made under the lock, so the caller can go through it while the thread
    // adds more.
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

std::vector<std::string> FtpScriptPeer::Events()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

void FtpScriptPeer::Event(const std::string& text)
{
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(text);
}

void FtpScriptPeer::Run()
{
    while (!done_) {
        if (WaitReadable(listen_, 50, done_) != 1) continue;
        int fd = accept(listen_, nullptr, nullptr);
        if (fd < 0) continue;
        // Counted before the greeting is sent: a client that has read the greeting is already
        // included.
        ++connections_;
        Serve(fd);
    }
}

// Plays the steps in order. False means that Serve must give up the connection, because of a Drop
// step or because the peer is ending; the steps left are then skipped.
bool FtpScriptPeer::Act(Conn& c, const FtpScriptActions& actions)
{
    for (const FtpScriptStep& s : actions) {
        switch (s.kind) {
        case FtpScriptStep::kReply:
            SendAll(c.fd, s.text);
            break;
        case FtpScriptStep::kPassive: {
            // A repeated Passive replaces the earlier listener, so at most one is open.
            if (c.dataListen >= 0) close(c.dataListen);
            unsigned short port = 0;
            c.dataListen = ListenLoopback(&port, 2);
            // The listener is open before the reply goes out, so the client may connect as soon as
            // it reads it. The port is sent as high and low byte: 50000 becomes 195,80, as 195 *
            // 256 + 80 = 50000.
            SendAll(c.fd, "227 Entering Passive Mode (" + s.text + "," + std::to_string(port >> 8) + "," +
                              std::to_string(port & 255) + ").\r\n");
            break;
        }
        case FtpScriptStep::kAccept:
            if (c.dataListen >= 0 && WaitReadable(c.dataListen, s.ms, done_) == 1)
                c.data = accept(c.dataListen, nullptr, nullptr);
            // A listener serves one data connection: it is closed after the wait whether or not a
            // client came, and the next transfer needs a new Passive step.
            if (c.dataListen >= 0) close(c.dataListen);
            c.dataListen = -1;
            Event(c.data >= 0 ? "data accepted" : "no data connection");
            break;
        case FtpScriptStep::kData:
            SendAll(c.data, s.text);
            break;
        case FtpScriptStep::kCloseData:
            c.CloseData();
            break;
        case FtpScriptStep::kResetData:
            if (c.data >= 0) {
                // Lingering for zero seconds makes close() discard unsent data and send RST in
                // place of an orderly FIN.
                linger l = {1, 0};
                setsockopt(c.data, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            }
            c.CloseData();
            break;
        case FtpScriptStep::kAwaitDataClose: {
            auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(s.ms);
            bool closed = false;
            while (c.data >= 0 && !closed) {
                int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(
                               end - std::chrono::steady_clock::now())
                               .count();
                if (WaitReadable(c.data, left > 0 ? left : 0, done_) != 1) break;
                char buf[4096];
                // An end of stream and an error, such as a reset by the client, both count as
                // closed.
                closed = recv(c.data, buf, sizeof buf, 0) <= 0;
            }
            // When the wait ends without a close, the data socket stays open for the steps that
            // follow.
            if (closed) c.CloseData();
            Event(closed ? "data closed by client" : "data left open");
            break;
        }
        case FtpScriptStep::kPause: {
            auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(s.ms);
            while (!done_ && std::chrono::steady_clock::now() < end) {
                // A client that closes meanwhile is noticed without reading what it sent.
                pollfd entry = {c.fd, POLLRDHUP, 0};
                if (poll(&entry, 1, 5) > 0 && (entry.revents & (POLLRDHUP | POLLHUP)) && !c.closeSeen) {
                    c.closeSeen = true;
                    Event("control closed by client");
                }
            }
            break;
        }
        case FtpScriptStep::kDrop:
            c.CloseAll();
            c.dropped = true;
            return false;
        }
        if (done_) return false;
    }
    return true;
}

// Use counts and buffer belong to this one connection, so a client that reconnects starts again
// with the first use of each row. A last line without a newline is dropped when the client closes.
void FtpScriptPeer::Serve(int fd)
{
    Conn conn;
    conn.fd = fd;
    std::vector<size_t> uses(table_.size(), 0);
    std::string buffer;
    bool going = Act(conn, greeting_);
    while (going && !done_) {
        // Complete lines already in the buffer go first, and the socket is read only when there
        // are none. Commands that arrive together are thus answered one by one, in order.
        size_t nl = buffer.find('\n');
        if (nl == std::string::npos) {
            int r = WaitReadable(fd, 100, done_);
            if (r < 0) break;
            if (r == 0) continue;
            char buf[4096];
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n == 0 && !conn.closeSeen) {
                conn.closeSeen = true;
                Event("control closed by client");
            }
            if (n <= 0) break;
            buffer.append(buf, (size_t)n);
            continue;
        }
        std::string line = buffer.substr(0, nl);
        buffer.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        {
            // Recorded before the actions run, so a test that has seen the reply finds the command
            // in Commands(). The log file is closed after each line, so other readers see it at
            // once.
            std::lock_guard<std::mutex> lock(mutex_);
            commands_.push_back(line);
            if (!logPath_.empty()) {
                if (FILE* f = fopen(logPath_.c_str(), "a")) {
                    fprintf(f, "%s\n", line.c_str());
                    fclose(f);
                }
            }
        }
        const FtpScriptActions* actions = &unmatched_;
        for (size_t i = 0; i < table_.size(); ++i) {
            // The first row that matches wins, so a narrow pattern must stand before a broader
            // one. Rows without uses are passed over.
            if (table_[i].uses.empty() || !FtpScriptMatches(table_[i].pattern, line)) continue;
            size_t n = uses[i]++;
            // With two uses, the counts 0, 1, 2, 3 pick the entries 0, 1, 1, 1.
            actions = &table_[i].uses[n < table_[i].uses.size() ? n : table_[i].uses.size() - 1];
            break;
        }
        going = Act(conn, *actions);
    }
    // After a Drop step the fields are already -1 and this does nothing.
    conn.CloseAll();
}
