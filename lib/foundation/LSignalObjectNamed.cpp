// Named waiter and signaller over local stream sockets in the user's Application Support folder.
#include "foundation/LSignalObjectNamed.h"

#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "LPlatformUserFolders.h"
#include "foundation/LSignalObject.h"

// Lets one process wake another through a socket file that both derive from the same name with
// this function. The connection itself is the signal: the waiter accepts it in WaitSignal and
// holds it, so further waits succeed at once until Reset finds that the peer has closed. An empty
// path marks an object that could not be set up.
bool LSignalObjectNamedPath(const char* name, char* out, unsigned long size)
{
    if (size == 0) return false;
    out[0] = 0;
    if (!name || !*name || strchr(name, '/')) return false;
    char folder[1024];
    if (!LPlatformGetUserDirectory(LPlatformDirectoryApplicationSupport, folder, sizeof folder)) return false;
    const int n = snprintf(out, size, "%s/%s", folder, name);
    if (n < 0 || (unsigned long)n >= size) {
        out[0] = 0;
        return false;
    }
    return true;
}

static bool FillAddress(const char* path, struct sockaddr_un& address)
{
    memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The ending zero must fit too, so a path may have at most one byte less than sun_path holds.
    if (!path[0] || strlen(path) >= sizeof address.sun_path) return false;
    memcpy(address.sun_path, path, strlen(path) + 1);
    return true;
}

LSignalObjectNamedWaiter::LSignalObjectNamedWaiter(const char* name) : listenFd(-1), acceptedFd(-1)
{
    struct sockaddr_un address;
    if (!LSignalObjectNamedPath(name, path, sizeof path) || !FillAddress(path, address)) {
        path[0] = 0;
        return;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        path[0] = 0;
        return;
    }
    // bind fails while a file of that name exists, even when no process listens on it any more.
    unlink(path);
    if (bind(fd, (struct sockaddr*)&address, sizeof address) != 0 || listen(fd, 5) != 0) {
        close(fd);
        path[0] = 0;
        return;
    }
    // Set only once listening works, so the destructor removes the socket file only if this object
    // bound it.
    listenFd = fd;
}

LSignalObjectNamedWaiter::~LSignalObjectNamedWaiter()
{
    if (acceptedFd >= 0) close(acceptedFd);
    if (listenFd >= 0) {
        close(listenFd);
        unlink(path);
    }
}

bool LSignalObjectNamedWaiter::WaitSignal(unsigned ms)
{
    if (listenFd < 0) return false;
    if (acceptedFd >= 0) return true;
    struct pollfd entry = {listenFd, POLLIN, 0};
    if (LSignalObjectPoll(&entry, 1, ms) <= 0) return false;
    for (;;) {
        const int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            acceptedFd = fd;
            return true;
        }
        // With no limit on retries only for interrupts, a connection that is gone before the
        // accept ends the wait with false.
        if (errno != EINTR) return false;
    }
}

void LSignalObjectNamedWaiter::Reset()
{
    if (acceptedFd < 0) return;
    char bytes[64];
    for (;;) {
        const ssize_t n = read(acceptedFd, bytes, sizeof bytes);
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) {  // the signaller has closed: this connection is done
            close(acceptedFd);
            acceptedFd = -1;
        }
        // When the peer is still connected, the connection is kept and the next WaitSignal returns
        // true without waiting. Other connections still queued on the listener are untouched and
        // satisfy later waits.
        return;
    }
}

LSignalObjectNamedSignaller::LSignalObjectNamedSignaller(const char* name)
{
    if (!LSignalObjectNamedPath(name, path, sizeof path)) path[0] = 0;
}

bool LSignalObjectNamedSignaller::Signal()
{
    struct sockaddr_un address;
    if (!FillAddress(path, address)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool written = false;
    if (connect(fd, (struct sockaddr*)&address, sizeof address) == 0) {
        const unsigned char one = 1;
        // MSG_NOSIGNAL turns a waiter that has just closed into a failed send; without it SIGPIPE
        // could end the process.
        written = send(fd, &one, 1, MSG_NOSIGNAL) == 1;
    }
    close(fd);
    return written;
}
