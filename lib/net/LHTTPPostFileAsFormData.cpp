// Multipart upload: request head, part head, the file in 4 KB pieces, the closing boundary, then
// the answer's status line.
#include "net/LHTTPPostFileAsFormData.h"

#include "foundation/LStringLongTemplate.h"
#include "net/LHTTPConnect.h"
#include "net/LHTTPSocket.h"
#include "net/LHTTPURL.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The leading CR LF separates the file's last byte from the boundary. The size is 4 + 27 + 4 = 35
// bytes; the array's final NUL is left out wherever the length is used, because it must not be
// sent.
const char kClosing[] = "\r\n--" kLHTTPMultipartBoundary "--\r\n";
static_assert(sizeof kClosing - 1 == 35, "the closing boundary is 35 bytes");

// Reads exactly n bytes; false on an error or an early end of the file.
bool ReadFull(int fd, char* buffer, size_t n)
{
    while (n > 0) {
        ssize_t r = read(fd, buffer, n);
        if (r < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (r <= 0)
            return false;
        buffer += r;
        n -= (size_t)r;
    }
    return true;
}

// Looks for a stop before each send, so a stop between two pieces is noticed without starting the
// next. Only a failure sets the error text; 0 and 1 pass through as they are.
template <class Socket>
int Send(LProcessInterface& job, Socket& sock, const void* data, size_t length, unsigned ms)
{
    if (job.IsToStop())
        return 1;
    int r = ProcessSend(job, sock, data, length, ms);
    if (r == 2)
        LHTTPSetLastError("The upload could not be sent");
    return r;
}

template <class Socket>
int PostOverSocket(LProcessInterface& job, Socket& sock, int fd, unsigned long long fileSize, const char* host,
                   const char* path, const char* fileName, const char* contentType, int& status, unsigned ms)
{
    LStringLongTemplate<char> part;
    bool ok = part.Append("--" kLHTTPMultipartBoundary "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"") &&
              part.Append(fileName) && part.Append("\"\r\nContent-Type: ") && part.Append(contentType) &&
              part.Append("\r\n\r\n");
    if (!ok) {
        LHTTPSetLastError("Out of memory");
        return 2;
    }
    // The length must be announced before the file is sent, so the part head is built first and
    // measured. For a file of 10,000 bytes named "a.txt" of type "text/plain" the part head is 122
    // bytes, and the total is 10,000 + 122 + 35 = 10,157.
    unsigned long long total = fileSize + part.GetLength() + (sizeof kClosing - 1);
    if (total > 4294967294ull) {
        LHTTPSetLastError("The file is too large to upload");
        return 2;
    }
    char length[32];
    snprintf(length, sizeof length, "%llu", total);
    LStringLongTemplate<char> head;
    ok = head.Append("POST ") && head.Append(path) && head.Append(" HTTP/1.0\r\nHost: ") && head.Append(host) &&
         head.Append("\r\nContent-Type: multipart/form-data; boundary=" kLHTTPMultipartBoundary "\r\nContent-Length: ") &&
         head.Append(length) && head.Append("\r\n\r\n");
    if (!ok) {
        LHTTPSetLastError("Out of memory");
        return 2;
    }
    int r = Send(job, sock, head.c_str(), head.GetLength(), ms);
    if (r == 0)
        r = Send(job, sock, part.c_str(), part.GetLength(), ms);
    if (r != 0)
        return r;

    char piece[kLHTTPUploadPiece];
    unsigned long long sent = 0;
    while (sent < fileSize) {
        // A file of 10,000 bytes goes out as 4,096, 4,096 and 1,808. The count follows the size
        // taken before the connect, so bytes added to the file later are not sent and the
        // announced length stays true.
        size_t n = fileSize - sent < kLHTTPUploadPiece ? (size_t)(fileSize - sent) : (size_t)kLHTTPUploadPiece;
        if (job.IsToStop())
            return 1;
        if (!ReadFull(fd, piece, n)) {
            LHTTPSetLastError("The file could not be read to its end");
            return 2;
        }
        r = Send(job, sock, piece, n, ms);
        if (r != 0)
            return r;
        sent += n;
        // The loop runs only for a fileSize above 0, so the division has no zero case. Progress
        // reaches 1.0 before the closing boundary is sent and the answer is read.
        job.SetProgress((double)sent / (double)fileSize);
    }
    r = Send(job, sock, kClosing, sizeof kClosing - 1, ms);
    if (r != 0)
        return r;

    char line[kLHTTPHeaderLineLimit + 1];
    size_t headBytes = 0;
    r = LHTTPReadHeadLine(job, sock, line, sizeof line, headBytes, kLHTTPUploadStatusLimit);
    if (r != 0)
        return r;
    // The code is only reported, not judged: an answer of 404 also returns 0, and the caller must
    // look at status.
    if (!LHTTPParseStatusLine(line, status))
        return 2;
    return 0;
}

// Closes the file on every way out of the upload function. Closing also releases the flock taken
// on it, so the lock lasts until the upload has ended.
class FileDescriptor {
public:
    int fd = -1;
    ~FileDescriptor()
    {
        if (fd >= 0)
            close(fd);
    }
};

}  // namespace

int ProcessHTTPPostFileAsFormData(LProcessInterface& job, const char* url, const char* localPath,
                                  const char* fileName, const char* contentType, int& status, unsigned ms)
{
    LHTTPClearLastError();
    status = 0;
    if (job.IsToStop())
        return 1;
    // Both texts are placed in the part's header lines as they are. A quote would end the quoted
    // file name early, and a line break would start a new header line.
    if (!fileName || !contentType || strpbrk(fileName, "\r\n\"") || LHTTPHasLineBreak(contentType)) {
        LHTTPSetLastError("The file name or type contains a line break or a quote");
        return 2;
    }
    FileDescriptor file;
    file.fd = localPath ? open(localPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    // The lock is shared, so several uploads of one file can run together. With LOCK_NB an
    // exclusive lock held elsewhere makes this fail at once instead of waiting.
    if (file.fd < 0 || flock(file.fd, LOCK_SH | LOCK_NB) != 0) {
        LHTTPSetLastError("The file cannot be opened");
        return 2;
    }
    struct stat st;
    // Only a regular file has a size that can be announced in advance; a pipe or a directory may
    // open but is turned away here.
    if (fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        LHTTPSetLastError("The file cannot be examined");
        return 2;
    }
    // A regular file's reads do not block; the flag only kept the open itself from waiting.
    fcntl(file.fd, F_SETFL, fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);

    char host[260], path[kLHTTPUploadPathSize];
    if (!url || LHTTPHasLineBreak(url)) {
        LHTTPSetLastError("The address contains a line break");
        return 2;
    }
    if (!ProcessHTTPSplitHost(url, host, path, sizeof path)) {
        LHTTPSetLastError("The address is too long");
        return 2;
    }
    if (job.IsToStop())
        return 1;
    unsigned long long size = (unsigned long long)st.st_size;
    if (LHTTPIsSecureURL(url)) {
        LSSLSocketTCP sock;
        int r = ProcessHTTPSConnect(job, sock, host, ms);
        if (r == 0)
            r = PostOverSocket(job, sock, file.fd, size, host, path, fileName, contentType, status, ms);
        sock.CloseSocketAndContext();
        return r;
    }
    LIPSocketTCP sock = -1;
    int r = ProcessHTTPConnect(job, sock, host, ms);
    if (r == 0)
        r = PostOverSocket(job, sock, file.fd, size, host, path, fileName, contentType, status, ms);
    LSocketClose(sock);
    return r;
}
