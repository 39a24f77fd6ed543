// Waiting until a thread has really begun to wait: the kernel shows it asleep (state S) in
// /proc. Tests raise, stop or write only then, so they check a wake-up rather than a signal
// that was already there. Async-signal-safe: usable in a forked child.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

// The state letter of thread tid of process pid ('R', 'S', 'D' ...); 0 when unknown.
inline char TestThreadState(pid_t pid, pid_t tid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task/%d/stat", (int)pid, (int)tid);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[512];
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return 0;
    text[n] = 0;
    const char* end = strrchr(text, ')');  // the name may hold spaces and parentheses
    return end && end[1] == ' ' ? end[2] : 0;
}

// Waits at most ms until thread tid of process pid is asleep; true when it is.
inline bool TestWaitUntilAsleep(pid_t pid, pid_t tid, unsigned ms = 5000)
{
    for (unsigned waited = 0; waited < ms; ++waited) {
        if (TestThreadState(pid, tid) == 'S') return true;
        const timespec pause = {0, 1000000L};
        nanosleep(&pause, nullptr);
    }
    return TestThreadState(pid, tid) == 'S';
}
