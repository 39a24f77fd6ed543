// posix_spawn, never a bare fork in a threaded process.
#include "services/LInstallProcessRunNonElevated.h"

#include "LPlatformRunWaited.h"

bool LInstallProcessRunNonElevated(const char* path, const char* argument)
{
    if (!path || path[0] != '/') return false;
    const char* argv[] = {path, argument, nullptr};
    return LPlatformSpawnDetached(argv, -1, -1);
}
