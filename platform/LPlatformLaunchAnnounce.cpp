// Observers are called under the list's lock, so that removal waits for a call in progress.
#include "LPlatformLaunchAnnounce.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace {
// Built on the first call, so an observer registered from another file's static initialiser still
// finds a constructed mutex and list.
std::mutex& LaunchObserversMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::vector<std::pair<LPlatformLaunchObserver, void*>>& LaunchObservers()
{
    static std::vector<std::pair<LPlatformLaunchObserver, void*>> observers;
    return observers;
}
}  // namespace

void LPlatformLaunchObserverAdd(LPlatformLaunchObserver observer, void* context)
{
    std::lock_guard<std::mutex> lock(LaunchObserversMutex());
    LaunchObservers().emplace_back(observer, context);
}

void LPlatformLaunchObserverRemove(LPlatformLaunchObserver observer, void* context)
{
    std::lock_guard<std::mutex> lock(LaunchObserversMutex());
    auto& list = LaunchObservers();
    // Removes every entry equal to the pair, so a pair added twice goes in one call and an unknown
    // pair changes nothing.
    list.erase(std::remove(list.begin(), list.end(), std::make_pair(observer, context)), list.end());
}

void LPlatformLaunchAnnounce(const char* bundlePath)
{
    if (!bundlePath) return;
    // The mutex is not recursive: an observer must not add, remove or announce from its callback.
    std::lock_guard<std::mutex> lock(LaunchObserversMutex());
    for (const auto& entry : LaunchObservers())
        entry.first(entry.second, bundlePath);
}
