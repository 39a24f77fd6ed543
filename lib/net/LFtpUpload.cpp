// Upload of one file: a resumed upload asks the remote size before anything else and appends
// only from a known size; STOR or APPE on a binary passive data connection (one more STOR after
// a 550 or a refused APPE), the file sent in pieces with a NOOP now and then, our close of the
// data connection ending the file, the owed replies read, then MFMT with the local time (the
// features that tell whether MFMT is offered are asked before the transfer).
#include "net/LFtpTransfer.h"

#include "foundation/LFile.h"
#include "foundation/LLog.h"
#include "net/LFtpFileFacts.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFtpTransferSteps.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class LocalFile {
public:
    int fd = -1;
    ~LocalFile()
    {
        if (fd >= 0)
            close(fd);
    }
};

// The data connection and the answer to STOR or APPE. 0 with a 1xx, 1 stopped, 2 refused
// (code holds the reply's code, 0 when none came).
int StartStore(LProcessInterface& job, LFileTransferProtocol& p, LSSLSocketTCP& data, const char* verb,
               const char* remoteName, char* errorText, uint16_t& code)
{
    code = 0;
    char command[280];
    if (!LFtpFormatCommand(command, sizeof command, "%s %s\r\n", verb, remoteName))
        return 2;
    int res = LFtpOpenBinaryDataConnection(job, p, data);
    if (res != 0)
        return res;
    res = ProcessFtpSendCommand(job, p, command, kLFtpTransferCommandMs);
    LFtpReply reply;
    if (res == 0)
        res = ProcessFtpReadCommandReply(job, p, reply, kLFtpTransferReplyMs, true);
    code = reply.code;
    if (res == 0 && reply.code >= 300)
        LFtpCopyErrorText(errorText, reply.text);
    if (res == 0 && reply.IsPreliminary())
        return 0;
    data.CloseSocketAndContext();
    return res == 1 ? 1 : 2;
}

// Sets the remote file's time to the local file's modification time (UTC) when the server
// offers MFMT. Its result does not matter.
void SetRemoteTime(LProcessInterface& job, LFileTransferProtocol& p, int fd, const char* remoteName)
{
    if (ProcessFtpCheckFeatures(job, p) != 0 || !(p.flags & kLFtpMfmt))
        return;
    struct stat st;
    struct tm t;
    if (fstat(fd, &st) != 0 || !gmtime_r(&st.st_mtime, &t))
        return;  // no time to give: the remote time is left as the server set it
    char command[300];
    if (!LFtpFormatCommand(command, 285, "MFMT %04d%02d%02d%02d%02d%02d %s\r\n", t.tm_year + 1900, t.tm_mon + 1,
                           t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, remoteName))
        return;
    ProcessFtpSendAndWaitForReply(job, p, command);
}

}  // namespace

int ProcessFtpUpload(LProcessInterface& job, LFileTransferProtocol& p, const char* remoteName,
                     const char* localPath, char* errorText, bool resume, const LFtpTransferOptions* options)
{
    LFtpCopyErrorText(errorText, "");
    const LFtpTransferOptions defaults;
    const LFtpTransferOptions& o = options ? *options : defaults;
    if (!remoteName)
        remoteName = "";
    job.SetStatus("Uploading file...", 0);
    char shown[LFile::PathBufferSize] = {};
    if (localPath)
        LFile::_SplitFileSystemPath(localPath, nullptr, shown);
    job.SetStatus(shown, 1);
    if (!remoteName[0] || strlen(remoteName) > 259 || !localPath)
        return 2;

    LocalFile file;
    file.fd = open(localPath, O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (file.fd < 0 || fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return 2;
    const uint64_t localSize = (uint64_t)st.st_size;

    // APPE only from a size the server told: an unknown or larger remote file gets the whole file.
    uint64_t offset = 0;
    bool append = false;
    if (resume) {
        uint64_t remoteSize = 0;
        int res = ProcessFtpGetFileSize(job, p, remoteName, remoteSize);
        if (res == 1)
            return 1;
        if (res == 0 && remoteSize <= localSize) {
            append = true;
            offset = remoteSize;
        }
    }

    // The features decide MFMT after the upload. Asked now, they are answered at once; right
    // after a large file a server can take tens of milliseconds over its first command.
    if (ProcessFtpCheckFeatures(job, p) == 1)
        return 1;

    LSSLSocketTCP data;
    uint16_t code = 0;
    int res = StartStore(job, p, data, append ? "APPE" : "STOR", remoteName, errorText, code);
    if (res == 2 && p.IsOpen() && (append || code == 550)) {
        append = false;
        offset = 0;
        res = StartStore(job, p, data, "STOR", remoteName, errorText, code);
    }
    if (res != 0)
        return res;

    LFtpTransferReplies replies;
    replies.lastNoop = LSocketNow();
    replies.noopIntervalMs = o.noopIntervalMs;
    if (offset > 0 && lseek(file.fd, (off_t)offset, SEEK_SET) != (off_t)offset) {
        LFtpAbortTransfer(p, data, replies, nullptr);
        return 2;
    }
    job.SetProgress(localSize ? (double)offset / (double)localSize : 0.0);
    if (!LFtpSecureDataConnection(p, data)) {
        replies.ReadOwed(job, p, kLFtpTransferReplyMs);
        return 2;
    }

    LFtpTransferProgress progress(job, remoteName, localSize, offset);
    const size_t piece = o.pieceBytes < kLFtpTransferPieceBytes ? (size_t)kLFtpTransferPieceBytes : o.pieceBytes;
    // Read and sent in page-aligned pieces. sendfile(2) was tried for plain connections: over
    // loopback it came out slower than this copy through the process.
    void* aligned = nullptr;
    char* buffer = posix_memalign(&aligned, 4096, piece) == 0 ? static_cast<char*>(aligned) : nullptr;
    bool stopped = false, failed = buffer == nullptr;
    uint64_t sent = offset;
    while (!failed) {
        ssize_t n = read(file.fd, buffer, piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            break;
        if (n < 0) {
            failed = true;
            break;
        }
        if (replies.KeepAlive(job, p) == 1) {
            stopped = true;
            break;
        }
        if (replies.haveFinal) {  // the server ended the transfer early (451, 426, ...)
            failed = true;
            break;
        }
        int r = ProcessSend(job, data, buffer, (size_t)n, kLFtpTransferSendMs);
        if (r == 1) {
            stopped = true;
            break;
        }
        if (r != 0) {
            failed = true;
            break;
        }
        sent += (uint64_t)n;
        progress.Update(sent);
    }
    free(buffer);

    if (stopped) {
        LFtpAbortTransfer(p, data, replies, errorText);
        return 1;
    }
    if (failed)
        data.CloseSocketAndContext();
    else
        LFtpCloseUploadData(data);  // the end of the file for the server
    if (int owed = replies.ReadOwed(job, p, kLFtpTransferReplyMs))
        return owed;
    const LFtpReply& last = replies.finalReply;
    bool complete = !failed && last.IsSuccess();
    if (!failed && last.code == 426) {
        uint64_t remoteSize = 0;
        res = ProcessFtpGetFileSize(job, p, remoteName, remoteSize);
        if (res == 1)
            return 1;
        complete = res == 0 && remoteSize == localSize;
    }
    if (!complete) {
        if (last.code == 451 || last.code == 550)
            LOGERRORF("Error uploading to server: %s", last.text);
        if (!last.IsSuccess())
            LFtpCopyErrorText(errorText, last.text);
        return 2;
    }
    SetRemoteTime(job, p, file.fd, remoteName);
    return 0;
}
