// posix_spawn with the standard descriptors a child needs, never a bare fork in a threaded
// process. The child starts with no signal blocked and SIGPIPE at its default.
#pragma once

#include <sys/types.h>

// Starts program (a path with '/', else looked up in PATH) with argv. stdinFd / stdoutFd become
// the child's 0 / 1 and extraFd its 3 (-1: left as they are). False (errno set) when it cannot be
// started; pid is -1 then.
bool LPlatformSpawn(pid_t& pid, const char* program, char* const* argv, int stdinFd, int stdoutFd, int extraFd);
