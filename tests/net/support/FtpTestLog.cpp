/*
 * Creates one temporary folder tree per process, points the environment and the log at it, and
 * deletes it at exit. A capture registers itself as a log window and stores what it is given under
 * a mutex, so one thread can log while another reads.
 */
#include "FtpTestLog.h"

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string gRoot;

int RemoveOne(const char* path, const struct stat*, int, struct FTW*)
{
    // Returning 0 keeps the walk going even when an entry could not be removed.
    remove(path);
    return 0;
}

void RemoveRoot()
{
    // FTW_DEPTH visits contents before their folder, which must be empty to be removed; FTW_PHYS
    // keeps the walk from following symbolic links out of the tree.
    if (!gRoot.empty()) nftw(gRoot.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

void FtpTestUsePrivateFolders()
{
    if (!gRoot.empty()) return;
    char pattern[] = "/tmp/ravelin-ftp-test-XXXXXX";
    // On failure gRoot stays empty and the environment unchanged, so a later call tries again.
    if (!mkdtemp(pattern)) return;
    gRoot = pattern;
    for (const char* sub : {"/home", "/config", "/data", "/logs"})
        mkdir((gRoot + sub).c_str(), 0700);
    setenv("HOME", (gRoot + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (gRoot + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (gRoot + "/data").c_str(), 1);
    gLLog.SetFolder((gRoot + "/logs").c_str());
    atexit(RemoveRoot);
}

FtpLogCapture::FtpLogCapture()
{
    FtpTestUsePrivateFolders();
    LogWindowRegister();
}

FtpLogCapture::~FtpLogCapture() { LogWindowUnregister(); }

void FtpLogCapture::DisplayStatus(const char*, const char* text, unsigned char level)
{
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back({level, text ? text : ""});
}

std::vector<FtpLogLine> FtpLogCapture::Lines()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

bool FtpLogCapture::Has(const std::string& text, int level)
{
    // Lines() returns a copy, so the search itself holds no lock.
    for (const FtpLogLine& l : Lines())
        if ((level < 0 || l.level == level) && l.text.find(text) != std::string::npos) return true;
    return false;
}

std::vector<std::string> FtpLogCapture::At(unsigned char level)
{
    std::vector<std::string> out;
    for (const FtpLogLine& l : Lines())
        if (l.level == level) out.push_back(l.text);
    return out;
}

void FtpLogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}
