// Download of one file: size first unless a listing gave it (so that a fallback listing cannot
// spoil the PASV that follows), TYPE I and PASV, RETR, the data read in pieces into a temporary file beside the
// target with a NOOP now and then, the owed replies read, and the temporary file renamed over the
// target only when the server confirmed the whole file.
#include "net/LFtpTransfer.h"

#include "foundation/LDownloadFileWriter.h"
#include "foundation/LFile.h"
#include "foundation/LLog.h"
#include "net/LFtpFileFacts.h"
#include "net/LFtpNameCheck.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFtpTransferSteps.h"

#include <cstdlib>
#include <cstring>

namespace {

const unsigned kFtpLocalLockMs = 500;

}  // namespace

bool LFtpMakeLocalPath(char* out, const char* localFolder, const char* name)
{
    out[0] = 0;
    if (!localFolder || !name || LFtpCheckName(name, strlen(name)) != kLFTPNameOk)
        return false;
    return LFile::_MakeFilePath(out, localFolder, name, "") >= 0;
}

int ProcessFtpDownload(LProcessInterface& job, LFileTransferProtocol& p, const char* remoteName,
                       const char* localPath, char* errorText, const LFtpTransferOptions* options)
{
    LFtpCopyErrorText(errorText, "");
    const LFtpTransferOptions defaults;
    const LFtpTransferOptions& o = options ? *options : defaults;
    if (!remoteName)
        remoteName = "";
    job.SetStatus("Preparing for download...", 0);
    job.SetStatus(remoteName, 1);

    char command[280];
    if (!remoteName[0] || strlen(remoteName) > 259 ||
        !LFtpFormatCommand(command, sizeof command, "RETR %s\r\n", remoteName) || !LFtpIsCommandSendable(command))
        return 2;
    char name[LFile::PathBufferSize];
    if (!localPath || !LFile::_SplitFileSystemPath(localPath, nullptr, name) ||
        LFtpCheckName(name, strlen(name)) != kLFTPNameOk)
        return 2;
    LDownloadFileWriter file;
    if (!file.Open(localPath, kFtpLocalLockMs)) {
        LOGERRORF("%s: %s", localPath, file.ErrorText());
        return 2;
    }

    uint64_t size = o.listedSize;
    bool sizeKnown = o.hasListedSize;
    if (!sizeKnown) {
        int sized = ProcessFtpGetFileSize(job, p, remoteName, size);
        if (sized == 1)
            return 1;
        sizeKnown = sized == 0;
    }

    LSSLSocketTCP data;
    int res = LFtpOpenBinaryDataConnection(job, p, data);
    if (res != 0)
        return res;
    res = ProcessFtpSendCommand(job, p, command, kLFtpTransferCommandMs);
    LFtpReply reply;
    if (res == 0)
        res = ProcessFtpReadCommandReply(job, p, reply, kLFtpTransferReplyMs, true);
    if (res != 0) {
        data.CloseSocketAndContext();  // a 1xx drained after a stop leaves its final reply owed
        return res;
    }
    if (!reply.IsPreliminary()) {
        LFtpCopyErrorText(errorText, reply.text);
        data.CloseSocketAndContext();
        return 2;
    }

    LFtpTransferReplies replies;
    replies.lastNoop = LSocketNow();
    replies.noopIntervalMs = o.noopIntervalMs;
    if (!LFtpSecureDataConnection(p, data)) {
        replies.ReadOwed(job, p, kLFtpTransferReplyMs);
        return 2;
    }

    job.SetStatus("Downloading file...", 0);
    LFtpTransferProgress progress(job, remoteName, size, 0);
    const size_t piece = o.pieceBytes < kLFtpTransferPieceBytes ? (size_t)kLFtpTransferPieceBytes : o.pieceBytes;
    char* buffer = static_cast<char*>(malloc(piece));
    if (!buffer) {
        LFtpAbortTransfer(p, data, replies, nullptr);
        return 2;
    }
    uint64_t received = 0;
    bool stopped = false, ended = false, endedWithoutNotify = false;
    for (;;) {
        if (replies.KeepAlive(job, p) == 1) {
            stopped = true;
            break;
        }
        size_t got = 0;
        LFtpRecvResult r = LFtpRecvDataPiece(job, data, buffer, piece, got, kLFtpTransferRecvMs);
        if (r == kLFtpRecvData) {
            if (!file.Write(buffer, got))
                break;  // the local disk failed: the server is stopped by the closed data connection
            received += got;
            progress.Update(received);
            continue;
        }
        stopped = r == kLFtpRecvStopped;
        ended = r == kLFtpRecvEnd || r == kLFtpRecvEndNoNotify;
        endedWithoutNotify = r == kLFtpRecvEndNoNotify;
        break;
    }
    free(buffer);

    if (stopped) {
        LFtpAbortTransfer(p, data, replies, errorText);
        return 1;
    }
    data.CloseSocketAndContext();
    if (int owed = replies.ReadOwed(job, p, kLFtpTransferReplyMs))
        return owed;
    const LFtpReply& last = replies.finalReply;
    if (o.hasListedSize && received != size) {
        // The file changed since it was listed: what the server says now decides.
        int sized = ProcessFtpGetFileSize(job, p, remoteName, size);
        if (sized == 1)
            return 1;
        sizeKnown = sized == 0;
    }
    if (endedWithoutNotify && !sizeKnown) {
        // Without the TLS end and a size to compare, a cut cannot be told from the end.
        LOGERROR(kLFtpTlsEndWithoutNotifyText);
        LFtpCopyErrorText(errorText, kLFtpTlsEndWithoutNotifyText);
        return 2;
    }
    const bool sizeMatches = !sizeKnown || received == size;
    const bool complete = ended && (last.IsSuccess() ? sizeMatches : (last.code == 426 && sizeKnown && sizeMatches));
    if (!complete) {
        if (!last.IsSuccess())
            LFtpCopyErrorText(errorText, last.text);
        return 2;
    }
    if (!file.Commit()) {
        LOGERRORF("%s: %s", localPath, file.ErrorText());
        return 2;
    }
    return 0;
}
