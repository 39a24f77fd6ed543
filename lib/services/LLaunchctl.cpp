/*
 * Builds a null-terminated argument vector with launchctl's path in front, runs it and waits for
 * its exit status.
 */
#include "services/LLaunchctl.h"

#include <vector>

#include "LPlatformToolPaths.h"
#include "foundation/LProcessRunCommand.h"

bool LLaunchctlRun(const char* const* args)
{
    std::vector<const char*> argv = {LPlatformLaunchctlPath()};
    for (const char* const* a = args; *a; a++)
        argv.push_back(*a);
    argv.push_back(nullptr);
    LProcessInterfaceVoid job;
    int exitCode = -1;
    // Both must be 0: the run itself, limited by the 60000 passed here, and launchctl's status,
    // which starts at -1 so that an unset value never counts as success.
    return ProcessRunCommandLineProcessWithExitCode(job, argv[0], argv.data(), 60000, exitCode) == 0 && exitCode == 0;
}
