// Retries a non-blocking flock with doubling pauses: for 500 ms the tries come at about 0, 16, 48,
// 112 and 240 ms and the call gives up at about 496 ms.
#include "foundation/LFileLock.h"

#include <errno.h>
#include <sys/file.h>
#include <time.h>

namespace {

void FlockSleepMilliseconds(unsigned ms)
{
    struct timespec rest = {(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

}  // namespace

int flocktimed(int fd, int operation, unsigned ms)
{
    if (fd < 0) return -1;
    unsigned long long pause = ms / 32 + 1;
    for (;;) {
        if (flock(fd, operation | LOCK_NB) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return -1;
        FlockSleepMilliseconds((unsigned)pause);
        pause *= 2;
        if (pause >= ms) return -1;
    }
}
