// A small FTP server on 127.0.0.1 for transfer tests, with the faults real servers do not make on
// demand: a refused RETR, a data connection dropped or reset midway, a short file with a 226,
// 426 endings, slow data (for stops and NOOPs), NOOPs answered only after the transfer, and
// hostile listing names. Any user and password log on. One control connection at a time, each on
// the peer's own thread; every command line received is recorded.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FtpFaultPeer {
public:
    struct Plan {
        std::string file;                                                        // what RETR sends
        bool sizeKnown = true;                                                   // SIZE answers 213, else 550 (MLST is never offered)
        std::string retrReply = "150 Opening BINARY mode data connection.\r\n";  // not 1xx: refused
        size_t dropAfter = std::string::npos;                                    // close the data connection after this many bytes
        bool resetData = false;                                                  // the drop is a reset (RST), not an orderly close
        std::string finalReply = "226 Transfer complete.\r\n";                   // after the data (also after a drop)
        size_t chunk = 65536;                                                    // bytes per data write
        int chunkDelayMs = 0;                                                    // pause after each data write (a slow transfer)
        bool noopDuringTransfer = true;                                          // answer NOOP at once; else queue the answers until the end
        std::vector<std::string> listing;                                        // LIST lines (without CR LF)
        std::string storReply = "150 Ok to send data.\r\n";
        std::string storFinalReply = "226 Transfer complete.\r\n";
    };

    explicit FtpFaultPeer(const Plan& plan);
    ~FtpFaultPeer();
    FtpFaultPeer(const FtpFaultPeer&) = delete;
    FtpFaultPeer& operator=(const FtpFaultPeer&) = delete;

    unsigned short Port() const { return port_; }
    std::string Server() const { return "127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> Commands();    // the command lines received so far
    std::string Stored();                   // the bytes of the last STOR or APPE
    size_t Count(const std::string& verb);  // commands received with this verb

private:
    void Run();
    void Serve(int control);
    Plan plan_;
    int listen_ = -1;
    unsigned short port_ = 0;
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::vector<std::string> commands_;
    std::string stored_;
    std::thread thread_;
};
