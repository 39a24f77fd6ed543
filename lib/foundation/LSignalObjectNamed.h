// A signal between processes of the user, by name: the waiter listens on a local stream socket
// whose path is the name inside the user's Application Support folder; the signaller connects,
// writes the byte 1 and closes. A path that does not fit a socket address is not used (the
// waiter is then invalid and the signaller does nothing).
#pragma once

class LSignalObjectNamedWaiter {
public:
    // Removes a stale socket file of that name, then listens (non-blocking, backlog 5).
    explicit LSignalObjectNamedWaiter(const char* name);
    ~LSignalObjectNamedWaiter();  // closes the sockets and removes the socket file
    LSignalObjectNamedWaiter(const LSignalObjectNamedWaiter&) = delete;
    LSignalObjectNamedWaiter& operator=(const LSignalObjectNamedWaiter&) = delete;

    bool IsValid() const { return listenFd >= 0; }
    // Waits up to ms (LWAIT_FOREVER: no limit) for a connection and accepts it. True when a
    // signaller connected (or an accepted connection is still held).
    bool WaitSignal(unsigned ms);
    // Drains the bytes of the accepted connection and closes it once its peer has closed.
    void Reset();

private:
    int listenFd;
    int acceptedFd;
    char path[108];
};

class LSignalObjectNamedSignaller {
public:
    explicit LSignalObjectNamedSignaller(const char* name);
    // Connects to the waiter's socket, writes the byte 1 and closes. Nothing when nobody listens.
    // True when the byte was written.
    bool Signal();

private:
    char path[108];
};

// The socket path for name ("" when it does not fit in size - 1 bytes). False when there is none.
bool LSignalObjectNamedPath(const char* name, char* out, unsigned long size);
