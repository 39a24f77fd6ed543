// Log and folders for FTP tests: a pane that records every log line, and private folders
// (HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, the log folder) so that settings and log files of a
// test never touch the user's own. The folders are made once per program and removed at exit.
#pragma once

#include "foundation/LLog.h"

#include <mutex>
#include <string>
#include <vector>

void FtpTestUsePrivateFolders();

struct FtpLogLine {
    unsigned char level;
    std::string text;
};

class FtpLogCapture : public LLogWindow {
public:
    FtpLogCapture();  // calls FtpTestUsePrivateFolders and registers
    ~FtpLogCapture() override;
    void DisplayStatus(const char* timeText, const char* text, unsigned char level) override;
    std::vector<FtpLogLine> Lines();
    // True when a line at level (any level for -1) contains text.
    bool Has(const std::string& text, int level = -1);
    // The lines at one level, in order.
    std::vector<std::string> At(unsigned char level);
    void Clear();

private:
    std::mutex mutex_;
    std::vector<FtpLogLine> lines_;
};
