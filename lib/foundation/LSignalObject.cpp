// Signal objects over non-blocking pipes, and the poll helper every wait uses.
#include "foundation/LSignalObject.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <time.h>
#include <unistd.h>

// Turns pipes into flags that threads can raise, clear and wait for. An unread byte is the whole
// state: Signal adds one, Reset drains them, and waiting only polls, so an object stays raised
// until Reset is called. Waits go through LSignalObjectPoll, which measures its limit on this
// clock.
unsigned long long LMonotonicMilliseconds()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (unsigned long long)ts.tv_sec * 1000ull + (unsigned long long)(ts.tv_nsec / 1000000);
}

int LSignalObjectPoll(struct pollfd* entries, size_t count, unsigned ms)
{
    const bool forever = ms == LWAIT_FOREVER;
    const unsigned long long start = LMonotonicMilliseconds();
    for (;;) {
        int slice = -1;
        if (!forever) {
            const unsigned long long elapsed = LMonotonicMilliseconds() - start;
            const unsigned long long left = elapsed >= ms ? 0 : ms - elapsed;
            // A limit of 3000000000 ms is waited as 2147483647 ms first and then as the remainder.
            // With ms 0 the slice is 0 and poll looks just once.
            slice = left > (unsigned long long)INT_MAX ? INT_MAX : (int)left;
        }
        const int r = poll(entries, (nfds_t)count, slice);
        if (r > 0) return r;
        if (r < 0 && errno != EINTR) return -1;
        if (r == 0 && !forever) {
            if (slice == 0 || LMonotonicMilliseconds() - start >= ms) return 0;
        }
        // interrupted, or a slice of a long limit ended: go on with what is left
    }
}

LSignalObject::LSignalObject() : fdRead(-1), fdWrite(-1)
{
    int fds[2];
    // Both ends must be non-blocking: Reset ends on the read that finds the pipe empty, and Signal
    // must not hang on a full one. On failure both descriptors stay -1.
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        fdRead = fds[0];
        fdWrite = fds[1];
    }
}

LSignalObject::~LSignalObject() { Close(); }

void LSignalObject::Close()
{
    if (fdRead >= 0) close(fdRead);
    if (fdWrite >= 0) close(fdWrite);
    // A second Close then does nothing. Refs made earlier still hold the old numbers and must not
    // be used any more.
    fdRead = -1;
    fdWrite = -1;
}

bool LSignalObjectRef::Signal() const
{
    if (fdWrite < 0) return false;
    const unsigned char one = 1;
    for (;;) {
        const ssize_t n = write(fdWrite, &one, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        // A full pipe is raised already.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

void LSignalObjectRef::Reset() const
{
    if (fdRead < 0) return;
    unsigned char byte;
    for (;;) {
        const ssize_t n = read(fdRead, &byte, 1);
        if (n == 1) continue;
        if (n < 0 && errno == EINTR) continue;
        return;
    }
}

bool LSignalObjectRef::IsSignalled() const
{
    if (fdRead < 0) return false;
    struct pollfd entry = {fdRead, POLLIN, 0};
    // poll also counts a hang-up or an error as ready, so the readable bit is tested separately.
    return LSignalObjectPoll(&entry, 1, 0) > 0 && (entry.revents & POLLIN) != 0;
}

int LSignalObjectRef::Wait(unsigned ms) const
{
    if (fdRead < 0) return 2;
    struct pollfd entry = {fdRead, POLLIN, 0};
    const int r = LSignalObjectPoll(&entry, 1, ms);
    return r > 0 && (entry.revents & POLLIN) != 0 ? 0 : 2;
}

bool LSignalObjectGroup::AddDescriptor(int fd)
{
    if (fd < 0 || count >= (size_t)kMaxCount) return false;
    entries[count].fd = fd;
    entries[count].events = POLLIN;
    entries[count].revents = 0;
    ++count;
    return true;
}
