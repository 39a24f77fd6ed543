// A recording xdg-open (tests/support/recording-fake) first on PATH for the scope of a test:
// every page the program opens is recorded, and no browser starts.
#pragma once

#include "support/RecordingFake.h"
#include "support/ScopedEnv.h"

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

class RecordingOpener {
public:
    RecordingOpener() : path_("PATH", nullptr)
    {
        char pattern[] = "/tmp/ravelin-opener-XXXXXX";
        folder_ = mkdtemp(pattern) ? pattern : "";
        fake_.reset(new RecordingFake(folder_, "xdg-open"));
        const char* old = getenv("PATH");
        path_.Set((folder_ + ":" + (old ? old : "/usr/bin:/bin")).c_str());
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
        for (const RecordingFake::Call& call : fake_->Calls())
            urls.push_back(call.argv.size() > 1 ? call.argv[1] : "");
        return urls;
    }
    // Waits up to ms for at least count calls (the opener runs in the background).
    std::vector<std::string> WaitForUrls(size_t count, int ms = 10000) const
    {
        fake_->WaitForCalls(count, ms);
        return Urls();
    }

private:
    ScopedEnv path_;
    std::string folder_;
    std::unique_ptr<RecordingFake> fake_;
};
