// The recording xdg-open (tests/services/support/recording-xdg-open) first on PATH for the
// scope of a test: every page the program opens is recorded, and no browser starts.
#pragma once

#include "support/ScopedEnv.h"

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

class RecordingOpener {
public:
    RecordingOpener() : path_("PATH", nullptr)
    {
        char pattern[] = "/tmp/ravelin-opener-XXXXXX";
        folder_ = mkdtemp(pattern) ? pattern : "";
        const std::string script = std::string(RAVELIN_SOURCE_DIR) + "/tests/services/support/recording-xdg-open";
        (void)!symlink(script.c_str(), (folder_ + "/xdg-open").c_str());
        const char* old = getenv("PATH");
        oldPath_ = old ? old : "/usr/bin:/bin";
        path_.Set((folder_ + ":" + oldPath_).c_str());
    }
    ~RecordingOpener()
    {
        nftw(
            folder_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 8,
            FTW_DEPTH | FTW_PHYS);
    }
    // The URL of each call so far (its one argument), in the order they were recorded.
    std::vector<std::string> Urls() const
    {
        std::vector<std::string> urls;
        std::ifstream in(folder_ + "/xdg-open.log");
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\t') line.pop_back();
            urls.push_back(line);
        }
        return urls;
    }
    // Waits up to ms for at least count calls (the opener runs in the background).
    std::vector<std::string> WaitForUrls(size_t count, int ms = 10000) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        std::vector<std::string> urls = Urls();
        while (urls.size() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            urls = Urls();
        }
        return urls;
    }

private:
    ScopedEnv path_;
    std::string folder_, oldPath_;
};
