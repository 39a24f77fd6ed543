// The HTTP/1.0 client: GET into a caller's buffer and POST of a URL-encoded form. Every request
// is HTTP/1.0 without a connection header: the server closes the connection after its answer.
// Nothing is logged. Results: 0 done, 1 stopped, 2 failed (LHTTPGetLastErrorText() says why).
//
// Every URL whose scheme is "https:" goes over TLS with the certificate checked, whichever
// operation it is given to. A URL, host or path with a CR or LF is refused (2) before anything is
// sent, and so is a URL whose host or path does not fit: a request is never cut.
#pragma once

#include "foundation/LProcessInterface.h"
#include "net/LHTTPConnect.h"
#include "net/LHTTPSocket.h"
#include "net/LHTTPURL.h"
#include "net/LSSLSocketTCP.h"
#include "net/LSocketTCP.h"

#include <cstddef>

enum {
    kLHTTPGetRequestSize = 2048,     // bytes of a GET-into-a-buffer or form POST request
    kLHTTPGetPathSize = 1024,        // GET into a buffer: path of at most 1,023 characters
    kLHTTPPostPathSize = 260,        // form POST: path of at most 259 characters
    kLHTTPSGetConnectLimit = 22000,  // ms for the TLS connect of ProcessHTTPSGet
    kLHTTPGetSendExtra = 15025,      // ms added to the caller's limit for sending the request
};

// GET url into buffer (size bytes): the raw answer (status line, headers and body), ended by a
// NUL. Connects within ms and waits at most ms for each piece of the answer. An answer larger
// than size - 1 bytes is cut there (0). 0 also once the server ended the connection; 2 when a
// wait timed out or the connection broke (buffer holds what arrived) or the connect failed
// (buffer empty).
int ProcessHTTPGet(LProcessInterface& job, const char* url, char* buffer, size_t size, unsigned ms);
// The same over TLS (a plain "http:" URL too); the connect always allows 22,000 ms.
int ProcessHTTPSGet(LProcessInterface& job, const char* url, char* buffer, size_t size, unsigned ms);

// The GET over a connected socket, as above. A closed socket gives 2.
int ProcessHTTPGetTemplated(LProcessInterface& job, LIPSocketTCPRef sock, const char* host, const char* path,
                            char* buffer, size_t size, unsigned ms);
int ProcessHTTPGetTemplated(LProcessInterface& job, LSSLSocketTCP& sock, const char* host, const char* path,
                            char* buffer, size_t size, unsigned ms);

// POST body (URL-encoded form text) to url; connects within ms, sends within ms, does not read
// the answer.
int ProcessHTTPPostForm(LProcessInterface& job, const char* url, const char* body, unsigned ms);
// The POST over a connected socket. A closed socket gives 2.
int ProcessHTTPPostForm(LProcessInterface& job, LIPSocketTCPRef sock, const char* host, const char* path,
                        const char* body, unsigned ms);
int ProcessHTTPPostForm(LProcessInterface& job, LSSLSocketTCP& sock, const char* host, const char* path,
                        const char* body, unsigned ms);
