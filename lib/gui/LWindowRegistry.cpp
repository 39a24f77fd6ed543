/*
 * Keeps one process-wide set of live window pointers, used as keys and never dereferenced here,
 * with a count beside it. The functions share one lock, so the set and the count change together.
 */
#include "gui/LWindowRegistry.h"

#include "foundation/LLockObject.h"
#include "foundation/LMap.h"

namespace {

struct Registry {
    LLockObject lock;
    LMap<const LCocoaWindow*, int> windows;
    unsigned long count = 0;
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry;  // never destroyed: windows may outlive statics
    return *registry;
}

}  // namespace

void LWindowRegistryAdd(LCocoaWindow* window)
{
    if (!window) return;
    Registry& r = TheRegistry();
    LLockObjectScope scope(r.lock);
    // A repeated add leaves the count alone, so a single remove undoes it.
    if (!r.windows.FindNode(window)) {
        r.windows.SetValue(window, 1);
        r.count++;
    }
}

void LWindowRegistryRemove(LCocoaWindow* window)
{
    if (!window) return;
    Registry& r = TheRegistry();
    LLockObjectScope scope(r.lock);
    // Tied to RemoveValue's result so that removing an unknown window cannot wrap the unsigned
    // count.
    if (r.windows.RemoveValue(window)) r.count--;
}

bool LWindowRegistryContains(const LCocoaWindow* window)
{
    if (!window) return false;
    Registry& r = TheRegistry();
    LLockObjectScope scope(r.lock);
    return r.windows.FindNode(window) != nullptr;
}

unsigned long LWindowRegistryCount()
{
    Registry& r = TheRegistry();
    LLockObjectScope scope(r.lock);
    return r.count;
}
