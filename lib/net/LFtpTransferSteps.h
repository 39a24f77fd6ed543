// The steps that download and upload share: the binary data connection, the progress plan,
// the NOOP keep-alive during a transfer, receiving one piece, and reading every reply the server
// still owes (after the end, after NOOPs, after ABOR). Internal to the transfer operations.
#pragma once

#include "foundation/LProcessInterface.h"
#include "net/LFtpReply.h"

#include <cstddef>
#include <cstdint>

class LFileTransferProtocol;
class LSSLSocketTCP;

enum {
    kLFtpTransferCommandMs = 20000,      // sending RETR, STOR, APPE, NOOP
    kLFtpTransferReplyMs = 60000,        // the answer to RETR, STOR, APPE; the final reply
    kLFtpTransferNoopReplyMs = 5000,     // a NOOP's answer during the transfer (it may come later)
    kLFtpTransferRecvMs = 40000,         // no data for this long: the download failed
    kLFtpTransferSendMs = 20000,         // one piece of an upload
    kLFtpTransferAbortSendMs = 2000,     // ABOR
    kLFtpTransferAbortReplyMs = 10000,   // each reply owed after ABOR
    kLFtpTransferAborOwnReplyMs = 2000,  // ABOR's own reply, which some servers do not send
    kLFtpTransferUploadCloseMs = 20000,  // the server's end of an upload's data connection
};

// PBSZ 0 and PROT P on a secured connection (534: SetError with the text for it), TYPE I, then
// the passive data connection (20 s, no retry). 0, 1 or 2; data is closed unless 0.
int LFtpOpenBinaryDataConnection(LProcessInterface& job, LFileTransferProtocol& protocol,
                                 LSSLSocketTCP& data);

// Progress of one file: "%s: %2.0f%%" with the name on status line 1 and SetProgress, about 100
// times per file (every piece while the file has 99 pieces of 1,024 bytes or fewer).
class LFtpTransferProgress {
public:
    LFtpTransferProgress(LProcessInterface& job, const char* name, uint64_t total, uint64_t start);
    void Update(uint64_t done);

private:
    LProcessInterface& job_;
    const char* name_;
    uint64_t total_;
    uint64_t step_;  // bytes between two reports; 0 reports every piece
    uint64_t next_;
};

// The replies of a running transfer: the transfer's own final reply once it came. The NOOP
// answers still owed are the control connection's account (LFtpReplyReaderState::besideOwed).
struct LFtpTransferReplies {
    bool haveFinal = false;
    LFtpReply finalReply;
    unsigned long long lastNoop = 0;  // monotonic ms
    unsigned noopIntervalMs = 0;

    // Files a reply read during or after the transfer: anything but an answer beside the
    // transfer is its final reply (the first one only).
    void Note(const LFtpReply& reply);
    // When the interval has passed: NOOP sent and its answer awaited for 5 s (it may come later:
    // it is then owed). 1 when the job was stopped, else 0 (a failed send is ignored).
    int KeepAlive(LProcessInterface& job, LFileTransferProtocol& protocol);
    // Reads the NOOP answers owed and the final reply (each within ms; more than
    // kLFtpMaxPreliminary 1xx replies in a row fail). 0 when all came; otherwise the connection
    // is closed and the result is 1 (stopped) or 2.
    int ReadOwed(LProcessInterface& job, LFileTransferProtocol& protocol, unsigned ms);
};

// After a stop: ABOR, the data connection closed, then every reply owed (NOOPs, the transfer's
// final reply, ABOR's own) read within kLFtpTransferAbortReplyMs each; when ABOR's own reply does
// not come within 2 s, a NOOP and its 200 show that the replies are in step. A reply missing
// closes the control connection. errorText (may be null) gets a reply text that is not 225, 226 or 426.
void LFtpAbortTransfer(LFileTransferProtocol& protocol, LSSLSocketTCP& data, LFtpTransferReplies& replies,
                       char* errorText);

// Ends an upload's data connection: TLS close notification, our end of the stream, then what
// the server still sends is read until it closes too (at most kLFtpTransferUploadCloseMs).
void LFtpCloseUploadData(LSSLSocketTCP& data);

// One receive of at most size bytes from the data connection (waits of 200 ms slices, ms in all).
enum LFtpRecvResult {
    kLFtpRecvData = 0,  // got > 0
    kLFtpRecvStopped = 1,
    kLFtpRecvFailed = 2,       // reset, time-out, TLS error
    kLFtpRecvEnd = 3,          // the server's orderly close (TCP end, or TLS close notification)
    kLFtpRecvEndNoNotify = 4,  // TLS: the server closed without ending the TLS session
};
LFtpRecvResult LFtpRecvDataPiece(LProcessInterface& job, LSSLSocketTCP& data, void* buffer, size_t size,
                                 size_t& got, unsigned ms);

// Copies the reply text into errorText (260 bytes) when errorText is not null.
void LFtpCopyErrorText(char* errorText, const char* text);
