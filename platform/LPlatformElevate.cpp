// pkexec answers 126 when the dialog was dismissed and 127 when it could not authorize (no agent,
// no right, no such program); other codes are the program's own.
#include "LPlatformElevate.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "LPlatformRunWaited.h"

#ifndef RAVELIN_PKEXEC
#define RAVELIN_PKEXEC "/usr/bin/pkexec"
#endif

static std::mutex gLPlatformElevatorMutex;
static std::string gLPlatformElevator = RAVELIN_PKEXEC;
// Backs the pointer LPlatformElevatorPath returns, which holds until the same thread asks again,
// whatever other threads set meanwhile.
static thread_local std::string gLPlatformElevatorCopy;

const char* LPlatformElevatorPath()
{
    std::lock_guard<std::mutex> lock(gLPlatformElevatorMutex);
    gLPlatformElevatorCopy = gLPlatformElevator;
    return gLPlatformElevatorCopy.c_str();
}

void LPlatformElevatorSetPath(const char* path)
{
    std::lock_guard<std::mutex> lock(gLPlatformElevatorMutex);
    gLPlatformElevator = path && *path ? path : RAVELIN_PKEXEC;
}

// Loops because write may take only part of the data. An interrupted call is repeated; any other
// error, or a write of nothing, gives false with part of the data possibly written.
static bool LPlatformWriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= (size_t)n;
    }
    return true;
}

int LPlatformElevatedRun(const char* program, const char* const* args, bool wait, int& status)
{
    // Set before the first return, so every failure and every run without wait leaves -1.
    status = -1;
    if (!program || program[0] != '/') return 2;
    std::string elevator;
    {
        // Copied under the lock and used after it, so argv can point into the copy and a long run
        // does not block LPlatformElevatorSetPath.
        std::lock_guard<std::mutex> lock(gLPlatformElevatorMutex);
        elevator = gLPlatformElevator;
    }
    if (elevator.empty() || elevator[0] != '/' || access(elevator.c_str(), X_OK) != 0) return 2;
    std::vector<const char*> argv;
    argv.push_back(elevator.c_str());
    argv.push_back(program);
    for (size_t i = 0; args && args[i]; ++i)
        argv.push_back(args[i]);
    argv.push_back(nullptr);

    int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (input < 0) return 2;
    if (!wait) {
        const bool started = LPlatformSpawnDetached(argv.data(), input, -1);
        close(input);
        return started ? 0 : 2;
    }
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input);
        return 2;
    }
    LPlatformWaitedChild child;
    const bool started = LPlatformSpawnWaited(child, argv.data(), input, output[1]);
    close(input);
    // While this process held its own write end, the read loop below would never see the end of
    // the output.
    close(output[1]);
    if (!started) {
        close(output[0]);
        return 2;
    }
    // A closed standard output must not end this process: SIGPIPE is held back while copying and
    // the one our writes raised is taken off again.
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    char piece[260];
    bool copying = true;
    for (;;) {
        const ssize_t n = read(output[0], piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // After a failed write the loop still reads and drops the rest, so the program does not
        // stall on a full pipe.
        if (copying) copying = LPlatformWriteAll(1, piece, (size_t)n);
    }
    close(output[0]);
    if (!copying) {
        const struct timespec now = {0, 0};
        // The zero timeout takes a pending SIGPIPE without waiting. This has to come before the
        // old mask returns, which would deliver the signal.
        while (sigtimedwait(&pipeSignal, nullptr, &now) > 0) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    int code = -1;
    if (!LPlatformCollectWaited(child, code) || code < 0) return 2;
    // 126 and 127 become results 1 and 2 and leave status at -1. Any other code is passed on: an
    // exit with 3 gives status 3 and result 0.
    if (code == 126) return 1;
    if (code == 127) return 2;
    status = code;
    return 0;
}
