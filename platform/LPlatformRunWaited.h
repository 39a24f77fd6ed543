// Running a program whose exit status survives a process-wide child reaper.
//
// The toolkit's task reaper collects every child of the process (wait4(-1)), so a plain waitpid
// can lose the status. The program therefore runs under a small waiter (/bin/sh with a fixed
// script; the program and its arguments are passed as positional parameters, never parsed) that
// writes the program's exit code to a private pipe. Whoever collects the waiter, the code is
// read from the pipe.
#pragma once

#include <sys/types.h>

struct LPlatformWaitedChild {
    pid_t pid = -1;     // the waiter
    int statusFd = -1;  // read end of the status pipe
};

// Starts argv[0] (an absolute path) with argv. stdinFd / stdoutFd become the program's standard
// input / output (-1: the parent's own). False (errno set) when it cannot be started.
bool LPlatformSpawnWaited(LPlatformWaitedChild& child, const char* const* argv, int stdinFd, int stdoutFd);

// Waits for the program to end and collects the waiter. exitCode is the program's exit status
// (0 to 255), or -1 when it was ended by a signal or could not be executed (126/127 from the
// waiter are passed on as the program's own code). False when no status could be read.
bool LPlatformCollectWaited(LPlatformWaitedChild& child, int& exitCode);

// The two in one: true when the program ran and ended; exitCode as above.
bool LPlatformRunWaited(const char* const* argv, int stdinFd, int stdoutFd, int& exitCode);

// Starts argv[0] (absolute) without waiting; a detached thread collects it when it ends, so it
// leaves no zombie. False when it cannot be started.
bool LPlatformSpawnDetached(const char* const* argv, int stdinFd, int stdoutFd, pid_t* pidOut = nullptr);
