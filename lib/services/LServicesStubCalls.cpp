/*
 * Keeps one process-wide list of names behind gLock. The readers hand out a copy or a count, so no
 * caller keeps a reference to the list once the lock is released.
 */
#include "services/LServicesStubCalls.h"

#include <mutex>

namespace {
std::mutex gLock;
// The caller must hold gLock while it uses the reference.
std::vector<std::string>& Calls()
{
    static std::vector<std::string>* calls = new std::vector<std::string>;
    return *calls;
}
}  // namespace

void LServicesStubRecord(const char* name)
{
    std::lock_guard<std::mutex> hold(gLock);
    // std::string cannot be built from null, so a null name is kept as an empty one.
    Calls().push_back(name ? name : "");
}

std::vector<std::string> LServicesStubCalls()
{
    std::lock_guard<std::mutex> hold(gLock);
    return Calls();
}

void LServicesStubCallsClear()
{
    std::lock_guard<std::mutex> hold(gLock);
    Calls().clear();
}

size_t LServicesStubCallCount(const char* name)
{
    std::lock_guard<std::mutex> hold(gLock);
    size_t n = 0;
    for (const std::string& call : Calls())
        if (call == name) n++;
    return n;
}
