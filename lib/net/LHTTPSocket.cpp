/*
 * Receives the HTTP client's answers piece by piece and keeps the text that explains a failure.
 * The public line readers, one for the plain descriptor and one for the TLS socket, share one
 * template that collects a line, adds its bytes to the head's running total and chooses the error
 * text. The piece readers wait first, then receive, and retry within a single time budget. Status
 * lines and lengths are parsed apart from the reading, so they work on text alone. The failure
 * text belongs to the calling thread, and a later failure there overwrites it.
 */
#include "net/LHTTPSocket.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>

namespace {

// One buffer per thread, so requests running in parallel do not mix their reasons. A caller that
// wants to keep the text must copy it before the next HTTP call on the same thread.
thread_local char tLastError[300];

// Reads one line through LSocketReadLine, counting what the socket delivers so that a line or
// head that never ends cannot keep the reader going.
template <class Socket>
int ReadHeadLine(LProcessInterface& job, Socket& sock, char* line, size_t lineSize, size_t& headBytes,
                 unsigned ms)
{
    // Without this test lineSize - 1 below would wrap round to a huge size.
    if (lineSize == 0)
        return 2;
    // Leaves a valid empty string in line if the read fails before anything arrives.
    line[0] = 0;
    if (!LHTTPSocketIsOpen(sock)) {
        LHTTPSetLastError("The connection is not open");
        return 2;
    }
    LFixedLengthStringWriterTemplate<char> writer(line, lineSize - 1);
    size_t lineBytes = 0;
    bool tooLong = false;
    bool timedOut = false;
    // The callback runs for each chunk the line reader asks for. It adds to both counters, so
    // headBytes must start at 0 for a new answer and be passed on unchanged from line to line.
    int r = LSocketReadLine(writer, [&](char* buffer, size_t size, size_t& got, bool& closed) {
        int rr = LSocketRecvToCharacter(job, sock, buffer, size, got, "\n", ms, closed);
        if (rr == 0) {
            lineBytes += got;
            headBytes += got;
            // Both limits are inclusive: a line of 8192 delivered bytes passes, one of 8193 fails.
            // The test follows the addition, so the chunk that crosses the limit is already read
            // from the socket.
            if (lineBytes > kLHTTPHeaderLineLimit || headBytes > kLHTTPHeaderLimit) {
                tooLong = true;
                // Refusing a long line is not an end of stream, so the close flag must not suggest
                // one.
                closed = false;
                return 2;
            }
        } else if (rr == 2 && !closed) {
            // Result 2 without the close flag means silence or a broken connection. Remembering it
            // here lets the code below tell that apart from an orderly close.
            timedOut = true;
        }
        return rr;
    });
    // A stop (1) sets no text, because it is not a failure. When both limits are exceeded at once,
    // the line limit is the one reported.
    if (r == 2) {
        if (tooLong)
            LHTTPSetLastError(lineBytes > kLHTTPHeaderLineLimit ? "The server sent a header line longer than 8192 bytes"
                                                                : "The server sent a head longer than 65536 bytes");
        else if (timedOut)
            LHTTPSetLastError("The server did not answer in time or the connection broke");
        else
            LHTTPSetLastError("The server closed the connection before the end of its head");
    }
    return r;
}

}  // namespace

const char* LHTTPGetLastErrorText() { return tLastError; }

// The text goes through "%s", so a percent sign in it stays literal. Text beyond 299 characters is
// cut, and null stores an empty string.
void LHTTPSetLastError(const char* text) { snprintf(tLastError, sizeof tLastError, "%s", text ? text : ""); }

void LHTTPClearLastError() { tLastError[0] = 0; }

bool LHTTPHasLineBreak(const char* text) { return text && strpbrk(text, "\r\n") != nullptr; }

// The time is measured from one start, so retries share ms instead of beginning it anew.
int LHTTPRecvPiece(LProcessInterface& job, LIPSocketTCP& sock, void* buffer, size_t size, size_t& got,
                   unsigned ms)
{
    got = 0;
    if (sock < 0)
        return 2;
    // A zero size also gives 0 with got 0, which looks just like the end of the stream; a reading
    // loop must therefore ask for at least one byte.
    if (size == 0)
        return 0;
    unsigned long long start = LSocketNow();
    for (;;) {
        int r = ProcessWaitForDataOrClose(job, (LIPSocketTCPRef)sock, LSocketTimeLeft(start, ms));
        if (r != 0) {
            if (r == 2)
                LHTTPSetLastError("The server did not answer in time");
            return r;
        }
        ssize_t n = recv(sock, buffer, size, 0);
        if (n > 0) {
            got = (size_t)n;
            return 0;
        }
        if (n == 0)
            return 0;  // end of stream
        // Readiness is no promise: recv can still find nothing or be interrupted by a signal. Such
        // a case waits again while time is left.
        if ((errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) && LSocketTimeLeft(start, ms) > 0)
            continue;
        LHTTPSetLastError("The connection broke");
        return 2;
    }
}

int LHTTPRecvPiece(LProcessInterface& job, LSSLSocketTCP& sock, void* buffer, size_t size, size_t& got,
                   unsigned ms)
{
    got = 0;
    if (sock.sock < 0)
        return 2;
    // Before the TLS session exists the descriptor is read directly by the plain overload.
    if (!sock.context)
        return LHTTPRecvPiece(job, sock.sock, buffer, size, got, ms);
    if (size == 0)
        return 0;
    unsigned long long start = LSocketNow();
    for (;;) {
        int r = ProcessWaitForDataOrClose(job, sock, LSocketTimeLeft(start, ms));
        if (r != 0) {
            if (r == 2)
                LHTTPSetLastError("The server did not answer in time");
            return r;
        }
        long n = sock.Read(buffer, size);
        if (n > 0) {
            got = (size_t)n;
            return 0;
        }
        if (n == kLTLSClosedGraceful)
            return 0;
        // The socket can be readable while the session has no application data to give yet, for
        // instance with part of a record. Asking whether the session is still connected keeps a
        // dead one from being polled until the time runs out.
        if (n == kLTLSWouldBlock && LTLSSessionIsConnected(sock.context) && LSocketTimeLeft(start, ms) > 0)
            continue;
        // Without its close notification the end of a TLS stream may be an attacker's cut.
        LHTTPSetLastError(n == kLTLSClosedAbort ? "The connection was cut without ending the TLS session"
                                                : "The TLS connection failed");
        return 2;
    }
}

int LHTTPReadHeadLine(LProcessInterface& job, LIPSocketTCP& sock, char* line, size_t lineSize,
                      size_t& headBytes, unsigned ms)
{
    return ReadHeadLine(job, sock, line, lineSize, headBytes, ms);
}

int LHTTPReadHeadLine(LProcessInterface& job, LSSLSocketTCP& sock, char* line, size_t lineSize,
                      size_t& headBytes, unsigned ms)
{
    return ReadHeadLine(job, sock, line, lineSize, headBytes, ms);
}

bool LHTTPParseStatusLine(const char* line, int& status)
{
    int code = 0;
    // Suppressed conversions are not counted, so the result is 1 exactly when the code was read:
    // "HTTP/1.1 404 Not Found" gives 404, and "HTTP/1.1 200" without a reason also passes. On
    // failure status keeps its old value.
    if (sscanf(line, "HTTP/%*d.%*d %d %*s", &code) != 1) {
        LHTTPSetLastError("The server's answer is not HTTP");
        return false;
    }
    status = code;
    return true;
}

bool LHTTPParseLength(const char* text, unsigned long long& length)
{
    length = 0;
    const char* p = text;
    if (*p < '0' || *p > '9')
        return false;
    unsigned long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        unsigned digit = (unsigned)(*p - '0');
        // Tests before multiplying, so value cannot wrap. With 1844674407370955161 read so far, a
        // digit 5 still fits (the largest 64-bit number), while a digit 6 lowers the bound to
        // 1844674407370955160 and is refused.
        if (value > (~0ull - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    // Anything after the trailing blanks, as in "12, 12" or "12x", fails and leaves length at 0.
    if (*p)
        return false;
    length = value;
    return true;
}
