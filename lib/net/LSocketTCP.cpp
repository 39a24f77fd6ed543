/*
 * Connects, reads and sends on TCP sockets over IPv4 under a millisecond limit, while a job may
 * ask to stop. The operations answer 0 for done, 1 for stopped and 2 for failed or out of time.
 * Waits are cut into slices that end in LSocketPoll, and the job is asked between slices, so a
 * stop is noticed after about one slice instead of after the whole limit. A connect leaves the
 * descriptor open only when it answers 0; reads and sends never close it, so after a 1 or 2 that
 * is left to the caller.
 */
#include "net/LSocketTCP.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Milliseconds of the monotonic clock, so setting the system time neither shortens nor stretches a
// wait. 2 s and 5000000 ns give 2005. Only differences between two calls have a meaning.
unsigned long long LSocketNow()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (unsigned long long)t.tv_sec * 1000ull + (unsigned long long)t.tv_nsec / 1000000ull;
}

// Polls one descriptor and returns what poll returned. A signal does not end the wait: the end
// time is fixed once, and each retry gets only what is left until then. On a timeout or an error
// revents becomes 0.
int LSocketPoll(int sock, short events, unsigned ms, short* revents)
{
    pollfd p = {sock, events, 0};
    unsigned long long end = LSocketNow() + ms;
    for (;;) {
        int r = poll(&p, 1, (int)ms);
        if (r >= 0 || errno != EINTR) {
            if (revents)
                *revents = r > 0 ? p.revents : 0;
            return r;
        }
        unsigned long long now = LSocketNow();
        ms = now >= end ? 0 : (unsigned)(end - now);
    }
}

void LSocketClose(LIPSocketTCP& sock)
{
    if (sock >= 0) {
        close(sock);
        // The -1 makes a second close harmless; otherwise it could hit a descriptor number that
        // was reused meanwhile.
        sock = -1;
    }
}

// Starts a non-blocking connect and waits for it in slices. A socket still open in sock is closed
// first, even when the job then stops at once.
int LSocketConnect(LProcessInterface& job, LIPSocketTCP& sock, const LIPAddressWithPort& address,
                   unsigned ms, bool stopFirst, bool bigReceive, bool kernelSendBuffer)
{
    LSocketClose(sock);
    if (stopFirst && job.IsToStop())
        return 1;
    sock = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        sock = -1;
        return 2;
    }
    int size = kLSocketSendBuffer;
    // A fixed send buffer limits what is in flight too; left to the kernel, it grows with the
    // connection, and only the part not sent yet is held to the same size (so that a slow
    // peer does not leave megabytes queued here, past a Cancel and the progress shown).
    if (kernelSendBuffer)
        setsockopt(sock, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &size, sizeof size);
    else
        setsockopt(sock, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    // Set before connect, because TCP agrees on the window scale in the handshake and a larger
    // buffer set later could not be fully used.
    if (bigReceive) {
        size = kLSocketReceiveBuffer;
        setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    // No SO_NOSIGPIPE on Linux: every send passes MSG_NOSIGNAL instead.
    if (address.sin_addr.s_addr == INADDR_NONE || address.sin_port == 0) {
        LSocketClose(sock);
        return 2;
    }
    int r = connect(sock, reinterpret_cast<const sockaddr*>(&address), sizeof(sockaddr_in));
    if (r == 0)
        return 0;
    if (errno != EINPROGRESS) {
        LSocketClose(sock);
        return 2;
    }
    unsigned long long start = LSocketNow();
    for (;;) {
        unsigned long long spent = LSocketNow() - start;
        unsigned left = spent >= ms ? 0 : (unsigned)(ms - spent);
        // With a slice of 200, an ms of 450 is waited as 200, 200 and 50. An ms of 0 still polls
        // once.
        unsigned slice = left < kLSocketSlice ? left : (unsigned)kLSocketSlice;
        short revents = 0;
        r = LSocketPoll(sock, POLLOUT, slice, &revents);
        if (r < 0) {
            LSocketClose(sock);
            return 2;
        }
        if (r > 0) {
            int error = 0;
            socklen_t len = sizeof error;
            // A refused connection also reports as writable, but together with POLLERR or POLLHUP,
            // so revents must be POLLOUT alone. SO_ERROR then gives the result of the connect
            // itself.
            if (revents == POLLOUT && getsockopt(sock, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0)
                return 0;
            LSocketClose(sock);
            return 2;
        }
        if (job.IsToStop()) {
            LSocketClose(sock);
            return 1;
        }
        if (LSocketNow() - start >= ms) {
            LSocketClose(sock);
            return 2;
        }
    }
}

int ProcessConnect(LProcessInterface& job, LIPSocketTCP& sock, const LIPAddressWithPort& address,
                   unsigned ms)
{
    return LSocketConnect(job, sock, address, ms, true, true);
}

// Tries up to four addresses in order and goes on only after a 2; success or a stop ends the loop.
// Each address gets the full ms, so 5000 can take up to 20 seconds. An empty list gives 2.
int ProcessConnect(LProcessInterface& job, LIPSocketTCP& sock,
                   const LIPAddressMultiHomedWithPort& address, unsigned ms)
{
    LSocketClose(sock);
    for (size_t i = 0; i < address.addresses.count && i < 4; ++i) {
        LIPAddressWithPort one(address.addresses.address[i], address.port);
        int r = ProcessConnect(job, sock, one, ms);
        if (r != 2)
            return r;
    }
    return 2;
}

int ProcessWaitForDataOrClose(LProcessInterface& job, LIPSocketTCPRef sock, unsigned ms)
{
    // poll ignores a negative descriptor, so without this test a closed socket would wait out the
    // whole limit.
    if (sock < 0)
        return 2;
    if (job.IsToStop())
        return 1;
    unsigned long long start = LSocketNow();
    for (;;) {
        unsigned long long spent = LSocketNow() - start;
        unsigned left = spent >= ms ? 0 : (unsigned)(ms - spent);
        unsigned slice = left < kLSocketSlice ? left : (unsigned)kLSocketSlice;
        int r = LSocketPoll(sock, POLLIN, slice, nullptr);
        if (r > 0)
            return 0;  // data, the peer's close or an error: the read tells which
        if (r < 0)
            return 2;
        if (job.IsToStop())
            return 1;
        if (LSocketNow() - start >= ms)
            return 2;
    }
}

// What is left of ms since start, held at 0 so that the unsigned subtraction cannot wrap: of 1000,
// 300 spent leaves 700 and 1200 spent leaves 0.
unsigned LSocketTimeLeft(unsigned long long start, unsigned ms)
{
    unsigned long long spent = LSocketNow() - start;
    return spent >= ms ? 0 : (unsigned)(ms - spent);
}

// Waits, then takes whatever one recv gives, which may be less than size. The peer's close gives
// 2, just like an error.
int ProcessRecvReady(LProcessInterface& job, LIPSocketTCPRef sock, void* buffer, size_t size,
                     size_t& got, unsigned ms)
{
    got = 0;
    if (size == 0)
        return 0;
    unsigned long long start = LSocketNow();
    for (;;) {
        int r = ProcessWaitForDataOrClose(job, sock, LSocketTimeLeft(start, ms));
        if (r != 0)
            return r;
        ssize_t n = recv(sock, buffer, size, 0);
        if (n > 0) {
            got = (size_t)n;
            return 0;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) && LSocketTimeLeft(start, ms) > 0)
            continue;  // woken without data: wait again within the limit
        return 2;
    }
}

// Repeats ProcessRecvReady until size bytes are in. The limit starts anew for each piece, so it
// bounds the silence between pieces and not the whole read. After a 1 or 2, got still counts the
// bytes stored before it.
int ProcessRecvBytes(LProcessInterface& job, LIPSocketTCPRef sock, void* buffer, size_t size,
                     size_t& got, unsigned ms)
{
    got = 0;
    while (got < size) {
        size_t n = 0;
        int r = ProcessRecvReady(job, sock, static_cast<char*>(buffer) + got, size - got, n, ms);
        got += n;
        if (r != 0)
            return r;
    }
    return 0;
}

// Peeks first and then consumes only up to the delimiter, so the bytes behind it stay in the
// kernel for the next read. Of "220 ok", CR, LF, "abc" with delimiter LF, 11 bytes are peeked and
// 8 taken. A 0 may also come without a delimiter, so the caller looks at the last byte.
int LSocketRecvToCharacter(LProcessInterface& job, LIPSocketTCPRef sock, char* buffer, size_t size,
                           size_t& got, const char* delimiters, unsigned ms, bool& closed)
{
    got = 0;
    closed = false;
    if (size == 0)
        return 0;
    unsigned long long start = LSocketNow();
    for (;;) {
        int r = ProcessWaitForDataOrClose(job, sock, LSocketTimeLeft(start, ms));
        if (r != 0)
            return r;
        ssize_t n = recv(sock, buffer, size, MSG_PEEK);
        if (n == 0) {
            closed = true;
            return 2;
        }
        if (n < 0) {
            if ((errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) && LSocketTimeLeft(start, ms) > 0)
                continue;
            return 2;
        }
        size_t take = (size_t)n;
        for (size_t i = 0; i < (size_t)n; ++i) {
            // strchr also finds the terminator of delimiters, so without the first test a NUL in
            // the stream would end the read.
            if (buffer[i] && strchr(delimiters, buffer[i])) {
                take = i + 1;
                break;
            }
        }
        ssize_t m = recv(sock, buffer, take, 0);  // the same bytes again, now consumed
        if (m <= 0)
            return 2;
        got = (size_t)m;
        return 0;
    }
}

// Reads first and waits only when nothing is there, which saves a poll per piece on a busy stream.
// The job is therefore asked only in the wait, not while data keeps coming.
int LSocketRecvPiece(LProcessInterface& job, LIPSocketTCPRef sock, char* buffer, size_t size, size_t& got,
                     unsigned ms, bool& closed)
{
    got = 0;
    closed = false;
    if (size == 0)
        return 0;
    unsigned long long start = LSocketNow();
    for (;;) {
        ssize_t n = recv(sock, buffer, size, MSG_DONTWAIT);
        if (n > 0) {
            got = (size_t)n;
            return 0;
        }
        if (n == 0) {
            closed = true;
            return 2;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return 2;
        int r = ProcessWaitForDataOrClose(job, sock, LSocketTimeLeft(start, ms));
        if (r != 0)
            return r;
    }
}

int ProcessRecvToCharacter(LProcessInterface& job, LIPSocketTCPRef sock, char* buffer, size_t size,
                           size_t& got, const char* delimiters, unsigned ms)
{
    bool closed = false;
    return LSocketRecvToCharacter(job, sock, buffer, size, got, delimiters, ms, closed);
}

// One slice of waiting until sock takes more: 0 to send again, 1 stopped, 2 failed or ms spent
// in slices in which the peer took nothing (idle counts them).
static int WaitWritable(LProcessInterface& job, LIPSocketTCPRef sock, unsigned ms, unsigned long long& idle)
{
    unsigned left = idle >= ms ? 0 : (unsigned)(ms - idle);
    unsigned slice = left < kLSocketSlice ? left : (unsigned)kLSocketSlice;
    unsigned long long before = LSocketNow();
    int r = LSocketPoll(sock, POLLOUT, slice, nullptr);
    if (r < 0)
        return 2;
    if (r == 0) {
        idle += LSocketNow() - before;
        // A timeout with left no larger than a slice means that all the remaining time was waited,
        // even if the clock measured a little less.
        if (idle >= ms || left <= kLSocketSlice)
            return 2;
    }
    return job.IsToStop() ? 1 : 0;
}

// Sends until length is used up; the job is asked before the first byte and after each wait. idle
// is not reset by progress: with ms 5000, two stalls of 3 seconds fail even if bytes went out
// between them, while a slow peer that takes something in every slice does not time out.
int ProcessSend(LProcessInterface& job, LIPSocketTCPRef sock, const void* data, size_t length,
                unsigned ms)
{
    if (job.IsToStop())
        return 1;
    if (sock < 0)
        return 2;
    const char* p = static_cast<const char*>(data);
    unsigned long long idle = 0;  // only slices in which the peer took nothing count
    while (length > 0) {
        ssize_t n = send(sock, p, length, MSG_NOSIGNAL);
        if (n > 0) {
            p += n;
            length -= (size_t)n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return 2;
        if (int r = WaitWritable(job, sock, ms, idle))
            return r;
    }
    return 0;
}
