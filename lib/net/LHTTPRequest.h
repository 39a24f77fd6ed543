// An HTTPS request with any method, extra headers and a body, whose answer (status code and
// body) comes back in a byte vector. Results: 0 done, 1 stopped, 2 failed
// (LHTTPGetLastErrorText() says why). Nothing is logged, the request included.
//
// The answer is bounded: a head beyond kLHTTPHeaderLimit (or a line beyond kLHTTPHeaderLineLimit)
// and a body beyond kLHTTPResponseLimit fail. A body without Content-Length ends at the server's
// close notification; a time-out or a cut connection fails instead of returning part of it.
#pragma once

#include "foundation/LProcessInterface.h"
#include "foundation/LVector.h"
#include "net/LSSLSocketTCP.h"

#include <cstddef>

enum {
    kLHTTPRequestPathSize = 8194,       // path of at most 8,193 characters
    kLHTTPRequestConnectLimit = 60000,  // ms
    kLHTTPRecvAllStep = 32768,          // bytes received at a time without a length
};

// method: a token without blanks or line breaks ("GET", "POST", ...). extraHeaders: null, or
// header lines separated by CR LF without a final CR LF (no empty line, no bare CR or LF).
// body: bodyLength bytes (null when 0). status: the answer's status code, 0 until a status line
// was read. response: emptied first, then the answer's body.
int ProcessHTTPSRequest(LProcessInterface& job, const char* method, const char* url, const char* extraHeaders,
                        const void* body, size_t bodyLength, int& status, LVector<unsigned char>& response,
                        unsigned sendMs, unsigned receiveMs);

// The same over a connected socket (closed: 2); the socket stays open.
template <class Socket>
int ProcessHTTPRequestTemplated(LProcessInterface& job, Socket& sock, const char* method, const char* host,
                                const char* path, const char* extraHeaders, const void* body, size_t bodyLength,
                                int& status, LVector<unsigned char>& response, unsigned sendMs, unsigned receiveMs);

// Sends "METHOD path HTTP/1.0", Host, Content-Length and the extra headers, then the empty line.
// Text that would break the head (see above) is refused (2) and nothing is sent.
template <class Socket>
int ProcessHTTPSendRequestHeadersTemplated(LProcessInterface& job, Socket& sock, const char* method,
                                           const char* host, const char* path, size_t bodyLength,
                                           const char* extraHeaders, unsigned ms);

// Reads the status line ("HTTP/x.y code ..."), the headers (the first "Content-Length:" gives
// the length) and the body; ms for each wait.
template <class Socket>
int ProcessHTTPReceiveResponseTemplated(LProcessInterface& job, Socket& sock, int& status,
                                        LVector<unsigned char>& response, unsigned ms);

// Exactly count bytes into response (emptied first; size count on success, 0 otherwise). A count
// above kLHTTPResponseLimit or memory that cannot be had: 2.
template <class Socket>
int ProcessRecvBytes(LProcessInterface& job, Socket& sock, size_t count, LVector<unsigned char>& response,
                     unsigned ms);

// Everything until the server's orderly close into response (emptied first), at most
// kLHTTPRecvAllStep bytes at a time; 0 at the close, 1 stopped, 2 a time-out, a cut connection,
// more than kLHTTPResponseLimit bytes or no memory.
template <class Socket>
int ProcessRecvAll(LProcessInterface& job, Socket& sock, LVector<unsigned char>& response, unsigned ms);
