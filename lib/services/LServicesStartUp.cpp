/*
 * Compares the command line with the two service modes and runs the one that matches; on true the
 * caller is to leave with exitCode.
 */
#include "services/LServicesStartUp.h"

#include <string.h>
#include <sys/stat.h>

#include "services/LBugReport.h"
#include "services/LLaunchd.h"

bool LServicesRunStartUpMode(int argc, const char* const* argv, int& exitCode)
{
    if (argc >= 3 && strcmp(argv[1], "-call_launchctl_script") == 0) {
        struct stat st;
        if (lstat(argv[2], &st) == 0) LLaunchd::RunDeferredOperationsFile(argv[2]);
        exitCode = 0;
        return true;
    }
    if (argc == 2 && strcmp(argv[1], "-crashhandler") == 0) {
        LDebugCrashHandlerBugReport();
        exitCode = 0;
        return true;
    }
    // exitCode is left untouched here, so read it only after true.
    return false;
}
