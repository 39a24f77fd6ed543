/*
 * Sends HTTP/1.0 GET and form POST requests over plain or TLS sockets and, for GET, collects the
 * answer as text in the caller's buffer. The entry points that take a URL clear the last error,
 * split the URL, connect, run the exchange and close their own socket; those that take a socket
 * use the caller's open connection and leave it open. Both kinds end in the same two templates,
 * which check the text, build the request and send it. Results are 0 for done, 1 for stopped and 2
 * for failed.
 */
#include "net/LHTTPClient.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Stops at UINT_MAX instead of wrapping: with ms = UINT_MAX - 10 and extra = 50 a plain sum would
// give a limit of 39 ms.
unsigned AddLimit(unsigned ms, unsigned extra) { return ms > UINT_MAX - extra ? UINT_MAX : ms + extra; }

// A CR or LF in either text would end its line of the request early and turn the rest into further
// header lines. Null is refused with the same message.
bool CheckRequestText(const char* host, const char* path)
{
    if (!host || !path || LHTTPHasLineBreak(host) || LHTTPHasLineBreak(path)) {
        LHTTPSetLastError("The address contains a line break");
        return false;
    }
    return true;
}

// Splits url for a request; false (with the reason) when it cannot be sent as it is.
bool SplitForRequest(const char* url, char host[260], char* path, size_t pathSize)
{
    if (!url || LHTTPHasLineBreak(url)) {
        LHTTPSetLastError("The address contains a line break");
        return false;
    }
    if (!ProcessHTTPSplitHost(url, host, path, pathSize)) {
        LHTTPSetLastError("The address is too long");
        return false;
    }
    return true;
}

// The socket type picks the overloads for the open check, sending and receiving. The buffer must
// hold size bytes and may be null only when size is 0.
template <class Socket>
int GetOverSocket(LProcessInterface& job, Socket& sock, const char* host, const char* path, char* buffer,
                  size_t size, unsigned ms)
{
    if (size > 0)
        buffer[0] = 0;
    if (!LHTTPSocketIsOpen(sock)) {
        LHTTPSetLastError("The connection is not open");
        return 2;
    }
    if (!CheckRequestText(host, path))
        return 2;
    char request[kLHTTPGetRequestSize];
    int n = snprintf(request, sizeof request, "GET %s HTTP/1.0\r\nHost: %s\r\n\r\n", path, host);
    // snprintf returns the length it needed, so a value equal to the array size already means that
    // the last character was lost to the terminator.
    if (n < 0 || (size_t)n >= sizeof request) {
        LHTTPSetLastError("The request is too long");
        return 2;
    }
    int r = ProcessSend(job, sock, request, (size_t)n, AddLimit(ms, kLHTTPGetSendExtra));
    if (r != 0) {
        if (r == 2)
            LHTTPSetLastError("The request could not be sent");
        return r;
    }
    size_t total = 0;
    // One byte is kept for the terminator: with size 10 the loop ends at total 9. Testing size
    // first keeps size - 1 from wrapping at 0. A longer answer is cut there and still returns 0.
    while (size > 0 && total < size - 1) {
        size_t got = 0;
        // Each receive gets the full ms again, so the whole answer may take longer. No bytes with
        // result 0 ends the answer; after a failure the bytes already received stay in the buffer,
        // terminated.
        r = LHTTPRecvPiece(job, sock, buffer + total, size - 1 - total, got, ms);
        if (r != 0 || got == 0)
            break;
        total += got;
    }
    if (size > 0)
        buffer[total] = 0;
    return r;
}

// Returns once the request is sent and doesn't read the answer, so 0 says nothing about what the
// server made of it. The body goes out as given and must already be form-encoded.
template <class Socket>
int PostOverSocket(LProcessInterface& job, Socket& sock, const char* host, const char* path, const char* body,
                   unsigned ms)
{
    if (!LHTTPSocketIsOpen(sock)) {
        LHTTPSetLastError("The connection is not open");
        return 2;
    }
    if (!CheckRequestText(host, path))
        return 2;
    if (!body)
        body = "";
    size_t length = strlen(body);
    char request[kLHTTPGetRequestSize];
    int n = snprintf(request, sizeof request,
                     "POST %s HTTP/1.0\r\nHost: %s\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                     "Content-Length: %zu\r\n\r\n",
                     path, host, length);
    if (n < 0 || (size_t)n >= sizeof request) {
        LHTTPSetLastError("The request is too long");
        return 2;
    }
    int r = ProcessSend(job, sock, request, (size_t)n, ms);
    // The body is sent straight from the caller's memory, so its length isn't bound by the request
    // array. Each of the two sends has its own limit of ms.
    if (r == 0 && length > 0)
        r = ProcessSend(job, sock, body, length, ms);
    if (r == 2)
        LHTTPSetLastError("The request could not be sent");
    return r;
}

}  // namespace

int ProcessHTTPGetTemplated(LProcessInterface& job, LIPSocketTCPRef sock, const char* host, const char* path,
                            char* buffer, size_t size, unsigned ms)
{
    LIPSocketTCP s = sock;  // lent: not closed here
    return GetOverSocket(job, s, host, path, buffer, size, ms);
}

int ProcessHTTPGetTemplated(LProcessInterface& job, LSSLSocketTCP& sock, const char* host, const char* path,
                            char* buffer, size_t size, unsigned ms)
{
    return GetOverSocket(job, sock, host, path, buffer, size, ms);
}

int ProcessHTTPGet(LProcessInterface& job, const char* url, char* buffer, size_t size, unsigned ms)
{
    if (LHTTPIsSecureURL(url))
        return ProcessHTTPSGet(job, url, buffer, size, ms);
    LHTTPClearLastError();
    // Emptied before the URL is checked, so a refused URL or failed connection doesn't leave old
    // text in the buffer.
    if (size > 0)
        buffer[0] = 0;
    char host[260], path[kLHTTPGetPathSize];
    if (!SplitForRequest(url, host, path, sizeof path))
        return 2;
    LIPSocketTCP sock = -1;
    int r = ProcessHTTPConnect(job, sock, host, ms);
    if (r == 0)
        r = GetOverSocket(job, sock, host, path, buffer, size, ms);
    LSocketClose(sock);
    return r;
}

int ProcessHTTPSGet(LProcessInterface& job, const char* url, char* buffer, size_t size, unsigned ms)
{
    LHTTPClearLastError();
    if (size > 0)
        buffer[0] = 0;
    char host[260], path[kLHTTPGetPathSize];
    if (!SplitForRequest(url, host, path, sizeof path))
        return 2;
    LSSLSocketTCP sock;
    // Connecting has its own fixed limit here; ms applies only to the exchange that follows.
    int r = ProcessHTTPSConnect(job, sock, host, kLHTTPSGetConnectLimit);
    if (r == 0)
        r = GetOverSocket(job, sock, host, path, buffer, size, ms);
    sock.CloseSocketAndContext();
    return r;
}

int ProcessHTTPPostForm(LProcessInterface& job, LIPSocketTCPRef sock, const char* host, const char* path,
                        const char* body, unsigned ms)
{
    LIPSocketTCP s = sock;
    return PostOverSocket(job, s, host, path, body, ms);
}

int ProcessHTTPPostForm(LProcessInterface& job, LSSLSocketTCP& sock, const char* host, const char* path,
                        const char* body, unsigned ms)
{
    return PostOverSocket(job, sock, host, path, body, ms);
}

int ProcessHTTPPostForm(LProcessInterface& job, const char* url, const char* body, unsigned ms)
{
    LHTTPClearLastError();
    char host[260], path[kLHTTPPostPathSize];
    if (!SplitForRequest(url, host, path, sizeof path))
        return 2;
    if (LHTTPIsSecureURL(url)) {
        LSSLSocketTCP sock;
        int r = ProcessHTTPSConnect(job, sock, host, ms);
        if (r == 0)
            r = PostOverSocket(job, sock, host, path, body, ms);
        // Reached after a failed connect or send too, so both outcomes share one cleanup.
        sock.CloseSocketAndContext();
        return r;
    }
    LIPSocketTCP sock = -1;
    int r = ProcessHTTPConnect(job, sock, host, ms);
    if (r == 0)
        r = PostOverSocket(job, sock, host, path, body, ms);
    LSocketClose(sock);
    return r;
}
