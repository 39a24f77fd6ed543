// Starting a program from a program path and an argument vector (posix_spawn; never a shell).
//
// program: a path ("/bin/sh"); a name without '/' is looked up in PATH as execvp does.
// argv: null-terminated, argv[0] conventionally the program's name; null means { program }.
// stdinFd / stdoutFd: descriptors that become the child's standard input / output (-1: the
// parent's own). Nothing else of the parent is inherited except standard error (our
// descriptors are close-on-exec). The child starts with no blocked signals and the default
// action for SIGPIPE.
#pragma once

#include <sys/types.h>

// True when the child was started (pid set); false when it could not be (pid -1, errno set).
bool LProcessSpawn(pid_t& pid, const char* program, const char* const* argv, int stdinFd, int stdoutFd);

// Waits for the child to end; interrupts are resumed. True with status when collected.
bool LProcessWaitChild(pid_t pid, int& status);
