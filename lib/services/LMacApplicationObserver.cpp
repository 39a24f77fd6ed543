// Processes are found by /proc/<pid>/exe and watched through pidfd_open.
#include "services/LMacApplicationObserver.h"

#include <dirent.h>
#include <errno.h>
#include <limits.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "foundation/LLaunchApplication.h"

// Finds the process that runs a bundle's program and raises a signal when it ends. The search
// compares /proc exe links with the resolved program path and stops at the first match. The
// observer's Init then opens a descriptor for that pid and starts the Watch thread, which polls it
// together with the stop object, so that Stop can wake and join the thread before the descriptor
// is closed.
bool LGetProcessSerialNumber(LProcessInterface& job, LProcessSerialNumber& out, const char* bundlePath)
{
    out.pid = 0;
    if (job.IsToStop() || !bundlePath) return false;
    char program[PATH_MAX], wanted[PATH_MAX];
    // The exe links hold resolved paths, so a program path with a symbolic link in it would match
    // nothing without realpath.
    if (!LLaunchApplicationGetProgram(bundlePath, program, sizeof program) || !realpath(program, wanted)) return false;
    DIR* proc = opendir("/proc");
    if (!proc) return false;
    while (struct dirent* entry = readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
        char link[64], target[PATH_MAX];
        snprintf(link, sizeof link, "/proc/%s/exe", entry->d_name);
        // readlink writes no terminator, hence the byte kept back for it; a link that cannot be
        // read is skipped.
        const ssize_t n = readlink(link, target, sizeof target - 1);
        if (n <= 0) continue;
        target[n] = 0;
        if (strcmp(target, wanted) == 0) {
            out.pid = (pid_t)atoi(entry->d_name);
            break;
        }
    }
    closedir(proc);
    return out.pid != 0;
}

LMacApplicationObserver::LMacApplicationObserver(LProcessInterface& j, const char* bundlePath,
                                                 const LProcessSerialNumber& serial)
    : job(j)
{
    const char* name = bundlePath ? bundlePath : "";
    for (const char* p = name; *p; ++p)
        if (*p == '/' && p[1]) name = p + 1;
    snprintf(szFileName, sizeof szFileName, "%s", name);
    Init(serial);
}

LMacApplicationObserver::~LMacApplicationObserver() { Stop(); }

void LMacApplicationObserver::Stop()
{
    if (watching) {
        // Wake, join, then close: the thread still polls processFd until the join returns. The
        // reset keeps the next watcher from stopping at once.
        stop.Signal();
        pthread_join(watcher, nullptr);
        watching = false;
        stop.Reset();
    }
    if (processFd >= 0) close(processFd);
    processFd = -1;
}

void* LMacApplicationObserver::Watch(void* arg)
{
    LMacApplicationObserver* self = static_cast<LMacApplicationObserver*>(arg);
    struct pollfd entries[2] = {{self->processFd, POLLIN, 0}, {self->stop.fdRead, POLLIN, 0}};
    for (;;) {
        const int n = poll(entries, 2, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        // Tested first, so a stop wins over a process end seen in the same poll and signal stays
        // down.
        if (entries[1].revents) break;
        if (entries[0].revents) {
            self->signal.Signal();
            break;
        }
    }
    return nullptr;
}

void LMacApplicationObserver::Init(const LProcessSerialNumber& serial)
{
    Stop();
    bFailed = false;
    const int fd = serial.pid > 0 ? (int)syscall(SYS_pidfd_open, serial.pid, 0) : -1;
    if (fd < 0 || !signal.IsValid() || !stop.IsValid()) {
        if (fd >= 0) close(fd);
        job.SetErrorF("%s is not running.", szFileName);
        bFailed = true;
        return;
    }
    serialNumber = serial;
    // Set before the thread starts, because Watch reads processFd from the object.
    processFd = fd;
    watching = pthread_create(&watcher, nullptr, &LMacApplicationObserver::Watch, this) == 0;
    if (!watching) {
        close(processFd);
        processFd = -1;
        job.SetErrorF("%s is not running.", szFileName);
        bFailed = true;
    }
}
