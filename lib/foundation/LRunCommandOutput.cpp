// Output capture: poll the pipe until end of file (bounded by the time limit), then collect the
// child, killing it when the limit is reached first. Nothing is left behind: no open
// descriptor, no zombie.
#include "foundation/LRunCommandOutput.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "foundation/LProcessSpawn.h"
#include "foundation/LSignalObject.h"

bool OpenPipe(pid_t& pid, int& readFd, int& writeFd, const char* program, const char* const* argv)
{
    pid = -1;
    readFd = -1;
    writeFd = -1;
    int output[2], input[2];
    if (pipe2(output, O_CLOEXEC) != 0) return false;
    if (pipe2(input, O_CLOEXEC) != 0) {
        close(output[0]);
        close(output[1]);
        return false;
    }
    pid_t child = -1;
    const bool started = LProcessSpawn(child, program, argv, input[0], output[1]);
    close(output[1]);
    close(input[0]);
    if (!started) {
        close(output[0]);
        close(input[1]);
        return false;
    }
    pid = child;
    readFd = output[0];
    writeFd = input[1];
    return true;
}

// Collects the child: waits until deadline (checking every 5 ms), then kills it.
static bool CollectChild(pid_t pid, unsigned long long deadline)
{
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return true;
        if (r < 0 && errno != EINTR) return errno == ECHILD;
        if (r == 0 && LMonotonicMilliseconds() >= deadline) break;
        struct timespec pause = {0, 5 * 1000000L};
        nanosleep(&pause, nullptr);
    }
    kill(pid, SIGKILL);
    LProcessWaitChild(pid, status);
    return false;
}

bool LRunCommandAndGetOutputAsString(LStringLongTemplate<char>& out, const char* program, const char* const* argv,
                                     unsigned timeoutMs)
{
    out.Clear();
    pid_t pid;
    int readFd, writeFd;
    if (!OpenPipe(pid, readFd, writeFd, program, argv)) return false;
    close(writeFd);

    const unsigned long long start = LMonotonicMilliseconds();
    const unsigned long long deadline = start + timeoutMs;
    bool ended = false;  // end of file seen
    char piece[259];
    for (;;) {
        const unsigned long long now = LMonotonicMilliseconds();
        if (now >= deadline) break;
        struct pollfd entry = {readFd, POLLIN, 0};
        const int r = LSignalObjectPoll(&entry, 1, (unsigned)(deadline - now));
        if (r < 0) break;
        if (r == 0) continue;  // time is up: checked above
        const ssize_t n = read(readFd, piece, sizeof piece);
        if (n > 0) {
            out.Append(piece, (size_t)n);
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        ended = n == 0;
        break;
    }
    close(readFd);
    const bool collected = CollectChild(pid, ended ? deadline : 0);
    return ended && collected;
}
