/*
 * Starts a child process by gathering descriptor copies and signal settings into two posix_spawn
 * objects and passing both to one spawn call. Each step runs only while rc is still 0, so the
 * first failure skips the rest, and its code reaches the caller through errno.
 */
#include "LPlatformSpawn.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>

extern char** environ;

bool LPlatformSpawn(pid_t& pid, const char* program, char* const* argv, int stdinFd, int stdoutFd, int extraFd)
{
    pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    int rc = 0;
    if (stdinFd >= 0) rc = rc ? rc : posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
    if (stdoutFd >= 0) rc = rc ? rc : posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    if (extraFd >= 0) rc = rc ? rc : posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
    sigset_t none, defaults;
    // A child inherits the calling thread's signal mask, and an ignored SIGPIPE stays ignored
    // across exec, so both are reset explicitly.
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    rc = rc ? rc : posix_spawnattr_setsigmask(&attr, &none);
    rc = rc ? rc : posix_spawnattr_setsigdefault(&attr, &defaults);
    rc = rc ? rc : posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (rc == 0) {
        pid_t child = -1;
        rc = strchr(program, '/') ? posix_spawn(&child, program, &actions, &attr, argv, environ)
                                  : posix_spawnp(&child, program, &actions, &attr, argv, environ);
        if (rc == 0) pid = child;
    }
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // The posix_spawn functions return their error code instead of setting errno.
        errno = rc;
        return false;
    }
    return true;
}
