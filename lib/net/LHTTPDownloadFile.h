// Downloads with the HTTP/1.0 client: GET url into a local file, with progress and at most one
// redirection. Results: 0 done, 1 stopped, 2 failed (LHTTPGetLastErrorText() says why).
//
// The body goes to a new temporary file in the local file's folder, which replaces the local
// file only once the body is complete; a download that fails or is stopped removes the
// temporary file and leaves an existing local file exactly as it was. An existing local file
// must be writable and is locked (exclusive, within 200 ms) while the download runs; the new
// file takes its permissions. A body ends at its Content-Length (exactly "Content-Length: ") or,
// without one, at the server's orderly close (over TLS: its close notification). A body larger
// than kLHTTPDownloadLimit fails.
//
// Redirection (3xx with followRedirect): the Location is resolved against the request URL
// (LHTTPResolveRedirection) and downloaded without following a further redirect; from an https
// request only to another https URL.
#pragma once

#include "foundation/LProcessInterface.h"
#include "net/LSSLSocketTCP.h"
#include "net/LSocketTCP.h"

enum {
    kLHTTPDownloadRequestSize = 8194,    // bytes of a download request
    kLHTTPDownloadPathSize = 8194,       // path of at most 8,193 characters
    kLHTTPDownloadConnectLimit = 60000,  // ms
    kLHTTPDownloadSendLimit = 33194,     // ms
    kLHTTPDownloadStatusLimit = 180000,  // ms for the status line
    kLHTTPDownloadHeaderLimit = 60000,   // ms for each header line
    kLHTTPRedirectHeaderLimit = 10000,   // ms for each header line of a redirection
    kLHTTPDownloadPieceLimit = 60000,    // ms for each piece of the body
    kLHTTPDownloadPiece = 8192,          // bytes
};

// Connects (plain, or TLS for an "https:" URL) within 60,000 ms, downloads, closes.
int ProcessHTTPDownloadFile(LProcessInterface& job, const char* url, const char* localPath, bool followRedirect);
// The same, always over TLS.
int ProcessHTTPSDownloadFile(LProcessInterface& job, const char* url, const char* localPath, bool followRedirect);

// The download over a connected socket (LIPSocketTCP or LSSLSocketTCP); a closed socket gives 2.
// The socket is closed when a redirection is followed.
template <class Socket>
int ProcessHTTPDownloadFile(LProcessInterface& job, Socket& sock, const char* url, const char* localPath,
                            bool followRedirect);
