// Download: request, status line, an optional redirection, headers, then the body in 8 KB pieces
// into a temporary file that is renamed over the local file once the body is complete.
#include "net/LHTTPDownloadFile.h"

#include "foundation/LDownloadFileWriter.h"
#include "foundation/LStringLongTemplate.h"
#include "net/LHTTPConnect.h"
#include "net/LHTTPSocket.h"
#include "net/LHTTPURL.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

const unsigned kHttpLocalLockMs = 200;

// The download writer, with its failures as the client's last error.
class LocalTarget {
public:
    bool Open(const char* localPath) { return Check(file_.Open(localPath, kHttpLocalLockMs)); }
    bool Write(const char* data, size_t n) { return Check(file_.Write(data, n)); }
    bool Commit() { return Check(file_.Commit()); }

private:
    bool Check(bool ok)
    {
        if (!ok)
            LHTTPSetLastError(file_.ErrorText());
        return ok;
    }

    LDownloadFileWriter file_;
};

// Reads headers up to the Location of a redirection and downloads what it names.
template <class Socket>
int FollowRedirect(LProcessInterface& job, Socket& sock, const char* url, const char* localPath,
                   size_t& headBytes)
{
    char line[260];
    for (;;) {
        int r = LHTTPReadHeadLine(job, sock, line, sizeof line, headBytes, kLHTTPRedirectHeaderLimit);
        if (r != 0)
            return r == 1 ? 1 : 2;
        if (!line[0]) {
            LHTTPSetLastError("The redirection names no location");
            return 2;
        }
        if (strncasecmp(line, "Location:", 9) == 0)
            break;
    }
    const char* location = line + 9;
    while (*location == ' ' || *location == '\t')
        ++location;
    LStringLongTemplate<char> target;
    if (!LHTTPResolveRedirection(target, url, location)) {
        LHTTPSetLastError("The redirection's location is not valid");
        return 2;
    }
    bool secure = LHTTPIsSecureURL(target.c_str());
    // Checked before the old connection is closed and before anything is fetched from the target.
    // The other direction, from http to https, is allowed.
    if (LHTTPSocketIsSecured(sock) && !secure) {
        // An https download must not continue in clear text.
        LHTTPSetLastError("A redirection from https to http was refused");
        return 2;
    }
    // The old connection is given up first, since the target may be on another host and the call
    // below opens its own. Passing false makes a further 3xx a failure, so one download follows at
    // most one redirection.
    LHTTPSocketClose(sock);
    if (secure)
        return ProcessHTTPSDownloadFile(job, target.c_str(), localPath, false);
    return ProcessHTTPDownloadFile(job, target.c_str(), localPath, false);
}

template <class Socket>
int ReceiveBody(LProcessInterface& job, Socket& sock, LocalTarget& file, bool hasLength, unsigned long long length)
{
    char piece[kLHTTPDownloadPiece];
    // The share of progress per received piece. The division is done in whole numbers: a length of
    // 20,000 gives 20,000 / 8,192 = 2, plus 1 is 3, so each piece adds a third. Pieces may arrive
    // smaller than 8,192 bytes and so be more numerous, which is why the sum is capped at 1.0
    // below. Without a length the 4 GB bound is used and progress barely moves.
    double step = 1.0 / ((double)((hasLength ? length : 4294967295ull) / kLHTTPDownloadPiece) + 1.0);
    double progress = 0;
    unsigned long long received = 0;
    while (!hasLength || received < length) {
        if (job.IsToStop())
            return 1;
        size_t want = kLHTTPDownloadPiece;
        // The last request is cut to what is left, so nothing past the announced length is read:
        // 20,000 bytes are asked for as 8,192, 8,192 and 3,616 when each piece arrives full.
        if (hasLength && length - received < want)
            want = (size_t)(length - received);
        size_t got = 0;
        int r = LHTTPRecvPiece(job, sock, piece, want, got, kLHTTPDownloadPieceLimit);
        if (r != 0)
            return r;
        // Zero bytes with result 0 means the server has closed. That is the normal end of a body
        // without a length, but a failure when a length was announced and not reached.
        if (got == 0) {
            if (!hasLength)
                return 0;
            LHTTPSetLastError("The server closed the connection before the end of the file");
            return 2;
        }
        received += got;
        if (received > kLHTTPDownloadLimit) {
            LHTTPSetLastError("The server sent more than 4 GB");
            return 2;
        }
        if (!file.Write(piece, got))
            return 2;
        progress += step;
        job.SetProgress(progress < 1.0 ? progress : 1.0);
    }
    return 0;
}

}  // namespace

template <class Socket>
int ProcessHTTPDownloadFile(LProcessInterface& job, Socket& sock, const char* url, const char* localPath,
                            bool followRedirect)
{
    if (!LHTTPSocketIsOpen(sock)) {
        LHTTPSetLastError("The connection is not open");
        return 2;
    }
    char host[260];
    char path[kLHTTPDownloadPathSize];
    if (!url || LHTTPHasLineBreak(url)) {
        LHTTPSetLastError("The address contains a line break");
        return 2;
    }
    if (!ProcessHTTPSplitHost(url, host, path, sizeof path)) {
        LHTTPSetLastError("The address is too long");
        return 2;
    }
    {
        char request[kLHTTPDownloadRequestSize];
        int n = snprintf(request, sizeof request, "GET %s HTTP/1.0\r\nHost: %s\r\n\r\n", path, host);
        // snprintf returns the length the whole text needs, so a result of the buffer's size or
        // more means it was cut. The fixed parts take 25 bytes, which leaves 8,168 for path and
        // host together; a path that fits its own buffer can therefore still be refused here.
        if (n < 0 || (size_t)n >= sizeof request) {
            LHTTPSetLastError("The request is too long");
            return 2;
        }
        int r = ProcessSend(job, sock, request, (size_t)n, kLHTTPDownloadSendLimit);
        if (r != 0) {
            if (r == 2)
                LHTTPSetLastError("The request could not be sent");
            return r;
        }
    }

    size_t headBytes = 0;
    char line[260];
    int r = LHTTPReadHeadLine(job, sock, line, sizeof line, headBytes, kLHTTPDownloadStatusLimit);
    if (r != 0)
        return r;
    if (strncasecmp(line, "HTTP", 4) != 0) {
        LHTTPSetLastError("The server's answer is not HTTP");
        return 2;
    }
    // In "HTTP/1.0 200 OK" the code starts at index 9, so the line needs at least 10 characters
    // before that position is read. A shorter line gives code 0, which the 2xx check below
    // refuses. A 3xx is refused there too when redirections are not followed.
    int code = strlen(line) >= 10 ? atoi(line + 9) : 0;
    if (code >= 300 && code <= 399 && followRedirect)
        return FollowRedirect(job, sock, url, localPath, headBytes);
    if (code < 200 || code > 299) {
        char text[80];
        snprintf(text, sizeof text, "The server answered with status %d", code);
        LHTTPSetLastError(text);
        return 2;
    }

    // Opened only after a 2xx status, so an error answer or a redirection does not touch or lock
    // the local file on this connection. A followed redirection opens it in its own call.
    LocalTarget file;
    if (!file.Open(localPath))
        return 2;
    bool hasLength = false;
    unsigned long long length = 0;
    for (;;) {
        r = LHTTPReadHeadLine(job, sock, line, sizeof line, headBytes, kLHTTPDownloadHeaderLimit);
        if (r != 0)
            return r;
        if (!line[0])
            break;
        // This match is exact, in letter case and in the single space. A header written otherwise
        // is skipped like any unknown one, and the body then runs until the server closes.
        if (strncmp(line, "Content-Length: ", 16) == 0) {
            if (!LHTTPParseLength(line + 16, length)) {
                LHTTPSetLastError("The server sent a length that is not a number");
                return 2;
            }
            if (length > kLHTTPDownloadLimit) {
                LHTTPSetLastError("The server announced more than 4 GB");
                return 2;
            }
            hasLength = true;
        }
    }
    // An announced length of 0 skips the body, and the commit then puts an empty file in place.
    if (!hasLength || length > 0) {
        r = ReceiveBody(job, sock, file, hasLength, length);
        if (r != 0)
            return r;
    }
    return file.Commit() ? 0 : 2;
}

// The template's body is visible only in this source file, so callers elsewhere link against these
// two instances. Another socket type needs its own line here.
template int ProcessHTTPDownloadFile<LIPSocketTCP>(LProcessInterface&, LIPSocketTCP&, const char*, const char*, bool);
template int ProcessHTTPDownloadFile<LSSLSocketTCP>(LProcessInterface&, LSSLSocketTCP&, const char*, const char*, bool);

int ProcessHTTPDownloadFile(LProcessInterface& job, const char* url, const char* localPath, bool followRedirect)
{
    if (LHTTPIsSecureURL(url))
        return ProcessHTTPSDownloadFile(job, url, localPath, followRedirect);
    LHTTPClearLastError();
    char host[260], path[kLHTTPDownloadPathSize];
    // The split serves here to get the host for the connect. The path is not used further: the
    // call over the socket takes the whole URL and splits it again.
    if (!url || LHTTPHasLineBreak(url) || !ProcessHTTPSplitHost(url, host, path, sizeof path)) {
        LHTTPSetLastError(url && LHTTPHasLineBreak(url) ? "The address contains a line break" : "The address is too long");
        return 2;
    }
    LIPSocketTCP sock = -1;
    int r = ProcessHTTPConnect(job, sock, host, kLHTTPDownloadConnectLimit);
    if (r == 0)
        r = ProcessHTTPDownloadFile(job, sock, url, localPath, followRedirect);
    LSocketClose(sock);
    return r;
}

int ProcessHTTPSDownloadFile(LProcessInterface& job, const char* url, const char* localPath, bool followRedirect)
{
    LHTTPClearLastError();
    char host[260];
    char path[kLHTTPDownloadPathSize];
    if (!url || LHTTPHasLineBreak(url) || !ProcessHTTPSplitHost(url, host, path, sizeof path)) {
        LHTTPSetLastError(url && LHTTPHasLineBreak(url) ? "The address contains a line break" : "The address is too long");
        return 2;
    }
    LSSLSocketTCP sock;
    int r = ProcessHTTPSConnect(job, sock, host, kLHTTPDownloadConnectLimit);
    if (r == 0)
        r = ProcessHTTPDownloadFile(job, sock, url, localPath, followRedirect);
    sock.CloseSocketAndContext();
    return r;
}
