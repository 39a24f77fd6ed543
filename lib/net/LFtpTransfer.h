// One-file transfers over a logged-on FTP connection: binary mode (TYPE I), one passive data
// connection, progress through the job interface, NOOP on the control connection during long
// transfers, ABOR on a stop. Results: 0 done, 1 stopped, 2 failed.
//
// Keeping the local file safe: a download is written to a new temporary file in the folder of
// localPath and renamed over localPath only once the server confirmed the whole file; a failed
// or stopped download removes the temporary file, so an existing local file is never truncated
// or changed by it (LDownloadFileWriter: an existing file is locked while the download runs, and
// its replacement is synced before the rename). localPath itself is the caller's: build it with LFtpMakeLocalPath from a name
// that a listing delivered, never by pasting a remote text into a path.
//
// Keeping the control connection in step: every reply the server owes after the end, a NOOP, an
// ABOR or a stop is counted and read (waiting without stopping, bounded). When a reply does not
// come, the connection is closed (a late reply would answer the next command); the caller then
// logs on again.
//
// A transfer is complete only when the data connection ended by the server's (download) or our
// (upload) orderly close and the final reply was 200 to 399; a download of a known size must also
// have received exactly that many bytes. A 426 counts as complete only when the sizes agree. A
// TLS data connection that the server closed without ending TLS completes a download only when
// the size is known and agrees; otherwise it fails with kLFtpTlsEndWithoutNotifyText.
#pragma once

#include "foundation/LProcessInterface.h"

#include <cstddef>
#include <cstdint>

#define kLFtpTlsEndWithoutNotifyText \
    "the server closed the data connection without ending TLS; the file may be incomplete"

class LFileTransferProtocol;

enum {
    kLFtpTransferPieceBytes = 1024,       // the unit of the progress plan
    kLFtpTransferNoopIntervalMs = 30000,  // NOOP on the control connection during a transfer
};

// What callers may tune. The defaults are the ones above; a larger pieceBytes reads and sends
// more per step (progress is still reported about 100 times per file, NOOP and stop checks stay
// per step).
struct LFtpTransferOptions {
    unsigned noopIntervalMs = kLFtpTransferNoopIntervalMs;
    size_t pieceBytes = 64 * 1024;
    // Download: the size a listing just gave for the file. No SIZE is asked before the transfer;
    // when the bytes received differ from it (the file changed since), SIZE is asked after the
    // transfer and its answer decides as usual.
    bool hasListedSize = false;
    uint64_t listedSize = 0;
};

// RETR remoteName (a name or path in the current remote folder, at most 259 characters) into
// localPath (an absolute path; its folder must exist). errorText (260 bytes, may be null) gets
// the text of the server's refusing reply, empty otherwise. SetStatus line 0 is the phase,
// line 1 the file; SetError only for the refused PROT P.
int ProcessFtpDownload(LProcessInterface& job, LFileTransferProtocol& protocol, const char* remoteName,
                       const char* localPath, char* errorText,
                       const LFtpTransferOptions* options = nullptr);

// STOR (or, with resume, APPE from the remote file's known size) localPath as remoteName.
// Resume asks the remote size before anything is sent: APPE is used only when that size is
// known and not larger than the local one (equal: nothing more is sent); otherwise the whole
// file goes with STOR. After success the remote time is set with MFMT when the server offers it.
int ProcessFtpUpload(LProcessInterface& job, LFileTransferProtocol& protocol, const char* remoteName,
                     const char* localPath, char* errorText, bool resume,
                     const LFtpTransferOptions* options = nullptr);

// localFolder + "/" + name into out (260 bytes), only when name is one safe path component
// (LFtpCheckName: not empty, ".", "..", no "/" or NUL, not cut) and the whole fits in 259
// characters. False with out "" otherwise.
bool LFtpMakeLocalPath(char* out, const char* localFolder, const char* name);
