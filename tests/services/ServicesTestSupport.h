// Shared pieces of the services tests: a private home folder and a job that can be stopped.
#pragma once

#include <dirent.h>
#include <ftw.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "support/ScopedEnv.h"
#include "foundation/LProcessInterface.h"
#include "foundation/LSignalObject.h"

// A temporary folder that is HOME and the cache folder for the test's scope, removed after it.
class ServicesTestHome {
public:
    ServicesTestHome() : home_("HOME", nullptr), cache_("XDG_CACHE_HOME", nullptr)
    {
        char pattern[] = "/tmp/ravelin-services-XXXXXX";
        path = mkdtemp(pattern) ? pattern : "";
        home_.Set(path.c_str());
        cache_.Set((path + "/cache").c_str());
    }
    ~ServicesTestHome()
    {
        nftw(
            path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    std::string path;

private:
    ScopedEnv home_;
    ScopedEnv cache_;
};

// The names in folder, "." and ".." left out.
inline std::vector<std::string> ServicesFolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (struct dirent* e = readdir(dir))
            if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.push_back(e->d_name);
        closedir(dir);
    }
    return names;
}

// A job whose stop is raised by the test (from any thread); errors and status lines recorded.
class ServicesTestJob : public LProcessInterface {
public:
    LSignalObject stopSignal;
    std::string error;
    std::vector<std::string> status;     // read by the job's thread only
    std::atomic<size_t> statusCount{0};  // for other threads
    std::atomic<int> waitsEntered{0};    // waits begun so far

    void RequestStop() { stopSignal.Signal(); }
    bool IsToStop() override { return stopSignal.IsSignalled(); }
    int ProcessWait(unsigned ms) override { return stopSignal.Wait(ms) == 0 ? 1 : 0; }
    int ProcessWaitSignal(LSignalObjectRef ref, unsigned ms) override
    {
        LSignalObjectGroup group;
        group.Add(ref);
        return ProcessWaitSignalObjectGroup(group, ms);
    }
    int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) override
    {
        ++waitsEntered;
        LSignalObjectGroup all = group;
        all.Add(stopSignal);
        const int n = LSignalObjectPoll(all.entries, all.count, ms);
        if (n < 0) return 2;
        if (all.IsReady(all.count - 1)) return 1;
        for (size_t i = 0; i + 1 < all.count; ++i)
            group.entries[i].revents = all.entries[i].revents;
        return n > 0 ? 0 : 2;
    }
    void SetError(const char* text) override { error = text; }
    void SetStatus(const char* text, int line) override
    {
        status.push_back(std::to_string(line) + " " + text);
        ++statusCount;
    }
};

inline bool ServicesWriteFile(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "w");
    if (!f) return false;
    const bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    return fclose(f) == 0 && ok;
}
