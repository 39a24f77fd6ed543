/*
 * Sends one HTTP/1.0 request with optional extra headers and body, and collects the answer in
 * memory. Data moves in a fixed order: the request head, the body if there is one, the status
 * line, the headers, then the answer's body. That body is read by count when a Content-Length was
 * given and until the server closes otherwise. The steps are templates over the socket type, so
 * plain and TLS connections share them; the URL entry point splits the address and opens a TLS
 * connection for them. Status and response are cleared at the start, and a body that fails partway
 * is dropped.
 */
#include "net/LHTTPRequest.h"

#include "foundation/LStringLongTemplate.h"
#include "net/LHTTPConnect.h"
#include "net/LHTTPSocket.h"
#include "net/LHTTPURL.h"

#include <cstdio>
#include <cstring>

namespace {

// The method is the first word of the request line, so a space or control character in it would
// break the line apart. "GET" passes; "GET /" fails at the space.
bool ValidMethod(const char* method)
{
    if (!method || !*method)
        return false;
    for (const char* p = method; *p; ++p)
        if ((unsigned char)*p <= 0x20 || (unsigned char)*p >= 0x7F)
            return false;
    return true;
}

// Header lines separated by CR LF: none empty, no other CR or LF, no CR LF at the end.
bool ValidExtraHeaders(const char* headers)
{
    // "A: 1\r\nB: 2" passes. "A: 1\r\n" is refused because the caller adds the last CR LF itself,
    // and "A: 1\r\n\r\nB: 2" because its empty line would end the head early. Reading p[1] stays
    // within the string, as p[0] is then a CR and at worst the NUL follows.
    const char* p = headers;
    while (*p) {
        const char* start = p;
        while (*p && *p != '\r' && *p != '\n')
            ++p;
        if (p == start)
            return false;
        if (!*p)
            break;
        if (p[0] != '\r' || p[1] != '\n')
            return false;
        p += 2;
        if (!*p)
            return false;
    }
    return true;
}

}  // namespace

template <class Socket>
int ProcessHTTPSendRequestHeadersTemplated(LProcessInterface& job, Socket& sock, const char* method,
                                           const char* host, const char* path, size_t bodyLength,
                                           const char* extraHeaders, unsigned ms)
{
    // An empty text must count as no headers. The check below would accept it, and the CR LF added
    // after it would form the empty line that ends the head; the final CR LF would then be taken
    // as the first bytes of the body.
    if (extraHeaders && !*extraHeaders)
        extraHeaders = nullptr;
    if (!ValidMethod(method) || !host || !path || LHTTPHasLineBreak(host) || LHTTPHasLineBreak(path) ||
        (extraHeaders && !ValidExtraHeaders(extraHeaders))) {
        LHTTPSetLastError("The request contains a line break or an invalid method");
        return 2;
    }
    char length[32];
    snprintf(length, sizeof length, "%zu", bodyLength);
    LStringLongTemplate<char> head;
    bool ok = head.Append(method) && head.Append(' ') && head.Append(path) && head.Append(" HTTP/1.0\r\nHost: ") &&
              head.Append(host) && head.Append("\r\nContent-Length: ") && head.Append(length) && head.Append("\r\n");
    if (ok && extraHeaders)
        ok = head.Append(extraHeaders) && head.Append("\r\n");
    if (!ok || !head.Append("\r\n")) {
        LHTTPSetLastError("Out of memory");
        return 2;
    }
    int r = ProcessSend(job, sock, head.c_str(), head.GetLength(), ms);
    if (r == 2)
        LHTTPSetLastError("The request could not be sent");
    return r;
}

template <class Socket>
int ProcessRecvBytes(LProcessInterface& job, Socket& sock, size_t count, LVector<unsigned char>& response,
                     unsigned ms)
{
    response.SetArrayCapacity(0);
    // Tested before the addition below, so count + 1 cannot wrap around to 0 for a huge count.
    if (count > kLHTTPResponseLimit) {
        LHTTPSetLastError("The server's answer is larger than 16 MB");
        return 2;
    }
    if (!response.SetArrayCapacity(count + 1)) {
        LHTTPSetLastError("Out of memory");
        return 2;
    }
    size_t total = 0;
    while (total < count) {
        size_t got = 0;
        int r = LHTTPRecvPiece(job, sock, response.data + total, count - total, got, ms);
        // A close before count bytes have arrived is turned into a failure, so the branch below
        // also drops the part already received.
        if (r == 0 && got == 0) {
            LHTTPSetLastError("The server closed the connection before the end of its answer");
            r = 2;
        }
        if (r != 0) {
            response.SetArrayCapacity(0);
            return r;
        }
        total += got;
    }
    // The size is set only once all bytes are in; until then total alone tracks the progress.
    response.size = count;
    return 0;
}

namespace {

template <class Socket>
int RecvAll(LProcessInterface& job, Socket& sock, LVector<unsigned char>& response, unsigned ms)
{
    response.SetArrayCapacity(0);
    for (;;) {
        if (job.IsToStop())
            return 1;
        if (response.capacity - response.size < kLHTTPRecvAllStep) {
            // Geometric growth: a large answer is not copied once per step.
            size_t want = response.size + kLHTTPRecvAllStep;
            if (want < response.capacity * 2)
                want = response.capacity * 2;
            // The cap leaves one byte above the limit to tell a full answer from one that is too
            // large. After exactly 16 MB there is still room for 1 byte: if the server closes, the
            // answer is accepted, and if that byte arrives, the size check below fails. Without it
            // the room would be 0 and the two cases would look alike.
            if (want > kLHTTPResponseLimit + 1)
                want = kLHTTPResponseLimit + 1;
            if (want > response.capacity && !response.SetArrayCapacity(want)) {
                LHTTPSetLastError("Out of memory");
                return 2;
            }
        }
        size_t room = response.capacity - response.size;
        if (room > kLHTTPRecvAllStep)
            room = kLHTTPRecvAllStep;
        size_t got = 0;
        int r = LHTTPRecvPiece(job, sock, response.data + response.size, room, got, ms);
        if (r != 0)
            return r;
        // The server's close is the only mark of the end here, so this is the one successful way
        // out of the loop.
        if (got == 0)
            return 0;
        response.size += got;
        if (response.size > kLHTTPResponseLimit) {
            LHTTPSetLastError("The server's answer is larger than 16 MB");
            return 2;
        }
    }
}

}  // namespace

template <class Socket>
int ProcessRecvAll(LProcessInterface& job, Socket& sock, LVector<unsigned char>& response, unsigned ms)
{
    // The inner function can stop or fail at several points with bytes already stored. Wrapping it
    // puts the clearing in one place for all of them.
    int r = RecvAll(job, sock, response, ms);
    if (r != 0)
        response.SetArrayCapacity(0);  // never part of an answer
    return r;
}

template <class Socket>
int ProcessHTTPReceiveResponseTemplated(LProcessInterface& job, Socket& sock, int& status,
                                        LVector<unsigned char>& response, unsigned ms)
{
    status = 0;
    response.SetArrayCapacity(0);
    char line[kLHTTPHeaderLineLimit + 1];
    size_t headBytes = 0;
    int r = LHTTPReadHeadLine(job, sock, line, sizeof line, headBytes, ms);
    if (r != 0)
        return r;
    if (!LHTTPParseStatusLine(line, status))
        return 2;
    bool hasLength = false;
    unsigned long long length = 0;
    for (;;) {
        r = LHTTPReadHeadLine(job, sock, line, sizeof line, headBytes, ms);
        if (r != 0)
            return r;
        if (!line[0])
            break;
        // The first length counts and later ones are passed over. The name must have exactly this
        // letter case, but any number of spaces or tabs, even none, may come before the value.
        if (!hasLength && strncmp(line, "Content-Length:", 15) == 0) {
            const char* value = line + 15;
            while (*value == ' ' || *value == '\t')
                ++value;
            if (!LHTTPParseLength(value, length)) {
                LHTTPSetLastError("The server sent a length that is not a number");
                return 2;
            }
            hasLength = true;
        }
    }
    if (!hasLength)
        return ProcessRecvAll(job, sock, response, ms);
    // Refused before any of the body is read and before the cast to size_t, which could cut a
    // large value where size_t has 32 bits.
    if (length > kLHTTPResponseLimit) {
        LHTTPSetLastError("The server's answer is larger than 16 MB");
        return 2;
    }
    return ProcessRecvBytes(job, sock, (size_t)length, response, ms);
}

template <class Socket>
int ProcessHTTPRequestTemplated(LProcessInterface& job, Socket& sock, const char* method, const char* host,
                                const char* path, const char* extraHeaders, const void* body, size_t bodyLength,
                                int& status, LVector<unsigned char>& response, unsigned sendMs, unsigned receiveMs)
{
    status = 0;
    response.SetArrayCapacity(0);
    if (!LHTTPSocketIsOpen(sock)) {
        LHTTPSetLastError("The connection is not open");
        return 2;
    }
    if (bodyLength > 0 && !body) {
        LHTTPSetLastError("The request has no body");
        return 2;
    }
    // Head and body are sent separately, and sendMs applies to each of them, so sending both may
    // take up to twice that time. The answer is read only if both went out.
    int r = ProcessHTTPSendRequestHeadersTemplated(job, sock, method, host, path, bodyLength, extraHeaders, sendMs);
    if (r == 0 && bodyLength > 0) {
        r = ProcessSend(job, sock, body, bodyLength, sendMs);
        if (r == 2)
            LHTTPSetLastError("The request could not be sent");
    }
    if (r == 0)
        r = ProcessHTTPReceiveResponseTemplated(job, sock, status, response, receiveMs);
    return r;
}

int ProcessHTTPSRequest(LProcessInterface& job, const char* method, const char* url, const char* extraHeaders,
                        const void* body, size_t bodyLength, int& status, LVector<unsigned char>& response,
                        unsigned sendMs, unsigned receiveMs)
{
    LHTTPClearLastError();
    status = 0;
    response.SetArrayCapacity(0);
    char host[260], path[kLHTTPRequestPathSize];
    if (!url || LHTTPHasLineBreak(url)) {
        LHTTPSetLastError("The address contains a line break");
        return 2;
    }
    if (!ProcessHTTPSplitHost(url, host, path, sizeof path)) {
        LHTTPSetLastError("The address is too long");
        return 2;
    }
    // The connection is made over TLS even if the URL says "http:". It is closed again on each
    // path from here, since the answer is already in the caller's vector.
    LSSLSocketTCP sock;
    int r = ProcessHTTPSConnect(job, sock, host, kLHTTPRequestConnectLimit);
    if (r == 0)
        r = ProcessHTTPRequestTemplated(job, sock, method, host, path, extraHeaders, body, bodyLength, status, response,
                                        sendMs, receiveMs);
    sock.CloseSocketAndContext();
    return r;
}

// The template bodies are visible only in this source file, so the instances other files link
// against are made here. A new socket type needs one more use of the macro, and a new public
// template one more entry in it.
#define LHTTP_INSTANTIATE(Socket)                                                                                  \
    template int ProcessHTTPRequestTemplated<Socket>(LProcessInterface&, Socket&, const char*, const char*,        \
                                                     const char*, const char*, const void*, size_t, int&,          \
                                                     LVector<unsigned char>&, unsigned, unsigned);                 \
    template int ProcessHTTPSendRequestHeadersTemplated<Socket>(LProcessInterface&, Socket&, const char*,          \
                                                                const char*, const char*, size_t, const char*,     \
                                                                unsigned);                                         \
    template int ProcessHTTPReceiveResponseTemplated<Socket>(LProcessInterface&, Socket&, int&,                    \
                                                             LVector<unsigned char>&, unsigned);                   \
    template int ProcessRecvBytes<Socket>(LProcessInterface&, Socket&, size_t, LVector<unsigned char>&, unsigned); \
    template int ProcessRecvAll<Socket>(LProcessInterface&, Socket&, LVector<unsigned char>&, unsigned);

LHTTP_INSTANTIATE(LSSLSocketTCP)
LHTTP_INSTANTIATE(LIPSocketTCP)
