// Tools run under the platform's waiter, so their status survives a process-wide reaper.
#include "services/LRunCommandLineProcess.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include "LPlatformRunWaited.h"

bool RunCommandLineProcess(const char* const* argv) { return RunCommandLineProcessWithInput(argv, nullptr, false); }

bool RunCommandLineProcessWithInput(const char* const* argv, const char* input, bool discardOutput)
{
    if (!argv || !argv[0] || argv[0][0] != '/') return false;
    int in[2];
    if (pipe2(in, O_CLOEXEC) != 0) return false;
    // The input goes into the pipe before the program starts, so that a program that never reads
    // it cannot raise SIGPIPE here; short inputs only (a line).
    bool ok = true;
    for (size_t left = input ? strlen(input) : 0; ok && left > 0;) {
        const ssize_t n = write(in[1], input, left);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) {
            input += n;
            left -= (size_t)n;
        }
    }
    close(in[1]);
    const int out = discardOutput ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
    LPlatformWaitedChild child;
    const bool started = ok && LPlatformSpawnWaited(child, argv, in[0], out);
    close(in[0]);
    if (out >= 0) close(out);
    if (!started) return false;
    int code = -1;
    return LPlatformCollectWaited(child, code) && code == 0;
}
