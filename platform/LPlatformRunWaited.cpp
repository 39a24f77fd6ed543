// The waiter: /bin/sh runs "$0" "$@" with descriptor 3 closed for the program, then writes $?
// to descriptor 3, the status pipe. A signal death shows as 128 + n.
#include "LPlatformRunWaited.h"

#include "LPlatformSpawn.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

// Closing descriptor 3 for the program keeps it and its own children from writing to the status
// pipe or holding it open. For a program that exits with 3, the pipe carries "3" and a newline.
static const char kLPlatformWaiterScript[] = "\"$0\" \"$@\" 3>&-; echo $? >&3";

bool LPlatformSpawnWaited(LPlatformWaitedChild& child, const char* const* argv, int stdinFd, int stdoutFd)
{
    // Reset first, so a failed start leaves pid and statusFd at -1. A handle still held in child
    // is overwritten, not closed.
    child = LPlatformWaitedChild();
    if (!argv || !argv[0] || argv[0][0] != '/') {
        errno = EINVAL;
        return false;
    }
    int status[2];
    // O_CLOEXEC keeps both ends out of programs started elsewhere in the process; the copy made as
    // the waiter's descriptor 3 does not carry the flag.
    if (pipe2(status, O_CLOEXEC) != 0) return false;
    std::vector<char*> args;
    args.push_back(const_cast<char*>("/bin/sh"));
    args.push_back(const_cast<char*>("-c"));
    args.push_back(const_cast<char*>(kLPlatformWaiterScript));
    // The first operand after the script becomes $0 and the rest become "$@", so the shell never
    // splits or expands the arguments.
    for (size_t i = 0; argv[i]; ++i)
        args.push_back(const_cast<char*>(argv[i]));
    args.push_back(nullptr);
    pid_t pid = -1;
    const bool started = LPlatformSpawn(pid, "/bin/sh", args.data(), stdinFd, stdoutFd, status[1]);
    const int saved = errno;
    // The parent must drop its write end, or the read in LPlatformCollectWaited would never see
    // end of file. errno is saved first because close may change it.
    close(status[1]);
    if (!started) {
        close(status[0]);
        errno = saved;
        return false;
    }
    child.pid = pid;
    child.statusFd = status[0];
    return true;
}

bool LPlatformCollectWaited(LPlatformWaitedChild& child, int& exitCode)
{
    exitCode = -1;
    char text[16];
    size_t used = 0;
    if (child.statusFd >= 0) {
        // Reads to end of file, which comes once the waiter is gone. A code of at most three
        // digits and a newline fits easily in the 15 usable bytes.
        for (;;) {
            const ssize_t n = read(child.statusFd, text + used, sizeof text - 1 - used);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            used += (size_t)n;
            if (used == sizeof text - 1) break;
        }
        close(child.statusFd);
        child.statusFd = -1;
    }
    text[used] = 0;
    if (child.pid > 0) {
        int status = 0;
        while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
        }
        child.pid = -1;  // ECHILD: another reaper collected the waiter; the pipe holds the code
    }
    // An empty pipe means the waiter ended before its echo, for instance when it was killed
    // itself.
    if (used == 0 || text[0] < '0' || text[0] > '9') return false;
    const long code = strtol(text, nullptr, 10);
    // 137 (128 + 9, SIGKILL) becomes -1, while 127 and 128 pass through unchanged.
    exitCode = code > 128 && code < 256 ? -1 : (int)code;
    return true;
}

bool LPlatformRunWaited(const char* const* argv, int stdinFd, int stdoutFd, int& exitCode)
{
    exitCode = -1;
    LPlatformWaitedChild child;
    if (!LPlatformSpawnWaited(child, argv, stdinFd, stdoutFd)) return false;
    return LPlatformCollectWaited(child, exitCode);
}

static void* LPlatformCollectDetached(void* arg)
{
    const pid_t pid = (pid_t)(intptr_t)arg;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return nullptr;
}

bool LPlatformSpawnDetached(const char* const* argv, int stdinFd, int stdoutFd, pid_t* pidOut)
{
    if (pidOut) *pidOut = -1;
    if (!argv || !argv[0] || argv[0][0] != '/') {
        errno = EINVAL;
        return false;
    }
    pid_t pid = -1;
    // No waiter and no status pipe here: the program is the direct child and its exit status is
    // discarded.
    if (!LPlatformSpawn(pid, argv[0], const_cast<char* const*>(argv), stdinFd, stdoutFd, -1)) return false;
    if (pidOut) *pidOut = pid;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t collector;
    // The pid travels inside the pointer argument, so nothing has to be allocated or outlive this
    // call. In the fallback the call blocks until the program ends.
    if (pthread_create(&collector, &attr, &LPlatformCollectDetached, (void*)(intptr_t)pid) != 0) {
        // No thread: wait here rather than leave a zombie.
        LPlatformCollectDetached((void*)(intptr_t)pid);
    }
    pthread_attr_destroy(&attr);
    return true;
}
