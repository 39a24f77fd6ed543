// Upload of one local file as a "multipart/form-data" POST (form field "file"), reading only the
// status line of the answer. Results: 0 done (status holds the answer's code), 1 stopped, 2 failed
// (LHTTPGetLastErrorText() says why). An "https:" URL goes over TLS with the certificate checked.
#pragma once

#include "foundation/LProcessInterface.h"

#define kLHTTPMultipartBoundary "Tq7Rm3Yb4Al9Wp8Hg2Co1Bj5Nv6"

enum {
    kLHTTPUploadPiece = 4096,         // bytes of the file sent at a time
    kLHTTPUploadStatusLimit = 30000,  // ms for the answer's status line
    kLHTTPUploadPathSize = 8194,      // path of at most 8,193 characters
};

// fileName: the name the server is given (no CR, LF or '"'); contentType: the part's type (no
// CR or LF); both are refused (2) otherwise. The local file is opened with a shared lock (not
// waited for); a file that cannot be opened, locked or examined, or that shrinks while it is
// sent, fails. ms bounds the connect, each send and each wait. status: 0 until a status line
// was read.
int ProcessHTTPPostFileAsFormData(LProcessInterface& job, const char* url, const char* localPath,
                                  const char* fileName, const char* contentType, int& status, unsigned ms);
