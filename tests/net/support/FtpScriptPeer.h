// A scripted FTP server for conversation tests, on 127.0.0.1, driven by a table. Each row of the
// table is a command pattern ('*' matches any run of characters, the rest is literal without
// regard to letter case, as FTP commands are; the whole line must match) and the actions of its first, second, ... use on a connection (the last one
// repeats). A line no row matches gets the unmatched actions. Actions send replies, open a
// passive data listener, accept the client's data connection, send on it, close or reset it,
// wait for the client to close it, pause, or drop the control connection. The peer serves one
// control connection after the other on its own thread and records every line it receives, and
// what happened to the data connections. Destroying the peer ends everything and joins its thread.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct FtpScriptStep {
    enum Kind { kReply,
                kPassive,
                kAccept,
                kData,
                kCloseData,
                kResetData,
                kAwaitDataClose,
                kPause,
                kDrop };
    Kind kind;
    std::string text;  // kReply, kData: the bytes; kPassive: the four address numbers
    int ms = 0;        // kAccept, kAwaitDataClose, kPause
};
using FtpScriptActions = std::vector<FtpScriptStep>;

FtpScriptStep Reply(const std::string& text);  // sent as is: give the CR LF yourself
// Listens on a new data port and replies "227 Entering Passive Mode (a,b,c,d,p1,p2)." with the
// four address numbers given (they need not be where the listener is).
FtpScriptStep Passive(const std::string& address = "127,0,0,1");
FtpScriptStep AcceptData(int ms = 5000);  // event "data accepted" or "no data connection"
FtpScriptStep SendData(const std::string& bytes);
FtpScriptStep CloseData();  // orderly close
FtpScriptStep ResetData();  // close with RST
// Reads and drops data until the client closes (at most ms): event "data closed by client" or
// "data left open".
FtpScriptStep AwaitDataClose(int ms = 5000);
FtpScriptStep Pause(int ms);
FtpScriptStep Drop();  // closes the control connection

struct FtpScriptRow {
    std::string pattern;
    std::vector<FtpScriptActions> uses;
};
using FtpConversation = std::vector<FtpScriptRow>;

// A row that answers every use with one text.
FtpScriptRow Answer(const std::string& pattern, const std::string& reply);
// The whole line matches pattern ('*' any run of characters; letter case aside).
bool FtpScriptMatches(const std::string& pattern, const std::string& line);

class FtpScriptPeer {
public:
    explicit FtpScriptPeer(FtpConversation table, FtpScriptActions greeting = {Reply("220 Script peer ready\r\n")},
                           FtpScriptActions unmatched = {Reply("502 Not scripted\r\n")},
                           std::string commandLog = "");  // a file each received line is appended to
    ~FtpScriptPeer();
    FtpScriptPeer(const FtpScriptPeer&) = delete;
    FtpScriptPeer& operator=(const FtpScriptPeer&) = delete;

    unsigned short port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> Commands();
    // What the data steps found, in order ("data accepted", "data closed by client", ...), and
    // "control closed by client" when the client closed a control connection.
    std::vector<std::string> Events();
    // Connections accepted so far.
    int Connections() const { return connections_; }

private:
    struct Conn;
    void Run();
    void Serve(int fd);
    bool Act(Conn& conn, const FtpScriptActions& actions);
    void Event(const std::string& text);
    FtpConversation table_;
    FtpScriptActions greeting_, unmatched_;
    std::string logPath_;
    int listen_ = -1;
    unsigned short port_ = 0;
    std::atomic<bool> done_{false};
    std::atomic<int> connections_{0};
    std::mutex mutex_;
    std::vector<std::string> commands_, events_;
    std::thread thread_;
};
