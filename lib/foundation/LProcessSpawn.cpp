// posix_spawn with the child's standard input and output redirected.
#include "foundation/LProcessSpawn.h"

#include <errno.h>
#include <sys/wait.h>

#include "LPlatformSpawn.h"

// Checks the path and supplies a default argument vector before LPlatformSpawn starts the child,
// which is later collected by its pid.
bool LProcessSpawn(pid_t& pid, const char* program, const char* const* argv, int stdinFd, int stdoutFd)
{
    pid = -1;
    if (!program || !*program) {
        errno = ENOENT;
        return false;
    }
    const char* ownArgv[2] = {program, nullptr};
    if (!argv || !argv[0]) argv = ownArgv;

    return LPlatformSpawn(pid, program, const_cast<char* const*>(argv), stdinFd, stdoutFd, -1);
}

bool LProcessWaitChild(pid_t pid, int& status)
{
    for (;;) {
        const pid_t r = waitpid(pid, &status, 0);
        if (r == pid) return true;
        // A handled signal can interrupt the wait while the child still runs; other failures leave
        // errno for the caller.
        if (r < 0 && errno == EINTR) continue;
        return false;
    }
}
