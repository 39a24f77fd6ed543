// One FTP control connection (RFC 959) and what the engine has learnt about the server on it.
// Every FTP command of the engine is sent, and every reply read, through the operations here;
// they also open the passive data connections (PASV only) on which listings and files travel.
//
// Results are job results: 0 done, 1 stopped, 2 failed. Limits are milliseconds.
// Commands and final reply lines go to the log (LOGFTPCOMMAND masks a PASS argument).
//
// Keeping in step: one reader reads every reply whole (RFC 959 4.2 multi-line rule, bounded
// line length and line count, NUL refused, a time limit for the whole reply), so no reply is
// left half read or read twice. A reply that comes at any time is handled in the reader and in
// the command-reply read only:
//   - 421 (the server closes): the connection is closed after the reply was read;
//   - 1xx to a command that opens no data connection: its final reply is read at once;
//   - a stop while a command's reply is awaited: 1 at once, and the reply is owed: it is read
//     (60 s) before the next command is sent;
//   - a command reply that does not come within its limit, a failed send, or a line that is not
//     FTP: the connection is closed (a late reply would answer the wrong command).
// Command lines are checked before anything is sent: CR or LF inside a command (a name with a
// line break), or a command longer than kLFtpMaxCommandBytes, is refused with an error in the
// log and result 2.
//
// One job at a time uses a connection, on the thread that owns it. Nothing is locked.
#pragma once

#include "foundation/LProcessInterface.h"
#include "foundation/LStringListTemplate.h"
#include "net/LFileTransferProtocolDirIterator.h"
#include "net/LFtpReply.h"
#include "net/LSSLSocketTCP.h"

#include <cstdint>

// Bits of LFileTransferProtocol::flags.
enum : uint32_t {
    kLFtpFeatAnswered = 0x1,  // FEAT was answered; not sent again
    kLFtpSize = 0x2,          // SIZE may be used (offered, or FEAT failed)
    kLFtpMdtm = 0x4,
    kLFtpMlstFailed = 0x8,  // MLST type query failed on this connection
    kLFtpMlstModify = 0x10,
    kLFtpMlstSize = 0x20,
    kLFtpMlstType = 0x40,
    kLFtpMlsdFailed = 0x80,  // listings use LIST from now on
    kLFtpMlsd = 0x100,
    kLFtpSystAsked = 0x200,
    kLFtpSystWindowsNT = 0x400,
    kLFtpMfmt = 0x800,
    kLFtpUtf8 = 0x1000,  // "OPTS UTF8 ON" before every data command
    kLFtpSystUnixL8 = 0x2000,
};

// Where the reply reader stands on a connection: a line read in part, a multi-line reply read
// in part, and final replies that the server still owes to commands nobody waits for. Kept
// across calls, so that a stop or a time-out in the middle of a reply loses nothing.
struct LFtpReplyReaderState {
    char line[kLFtpMaxReplyLineBytes + 1] = {};
    size_t lineLength = 0;
    unsigned openCode = 0;        // code of the multi-line reply being read, 0 between replies
    unsigned lines = 0;           // lines of the reply being read
    unsigned owed = 0;            // final replies owed to commands nobody waits for
    bool transferOpen = false;    // a data command was answered 1xx; its final reply is to come
    unsigned besideOwed = 0;      // answers owed to NOOP and STAT sent beside the open transfer
    bool lastSentBeside = false;  // the last command sent went beside the open transfer

    void Reset();
    // Files one final reply against what is owed. An answer owed beside the transfer takes a
    // 200 or a 211 to 213 (what NOOP and STAT answer); then come the owed final replies in
    // order, then the open transfer's final reply. True when the reply was the answer to a
    // command sent beside the transfer.
    bool FileFinalReply(unsigned code);
};

class LFileTransferProtocol {
public:
    LSSLSocketTCP control;  // plain or secured
    uint32_t flags = 0;     // kLFtp... bits; log-on sets 0
    LFtpReplyReaderState reader;
    LFtpReplyFailure lastFailure = kLFtpReplyOK;  // of the last reply read
    // What the server was told on this connection and answered 200 to, so that it is not sent
    // again before every transfer: the representation type ('A', 'I'; 0 unknown) and PBSZ 0 with
    // PROT P. Forgotten with the connection, at log-on and when a TYPE, PROT, PBSZ, CCC, REIN or
    // USER goes by another way.
    char transferType = 0;
    bool dataProtected = false;

    bool IsOpen() const { return control.sock >= 0; }
    // Closes the control connection with its TLS session and forgets the reader's state and
    // what the server was told. The flags are left as they are.
    void CloseConnection();

    // "CWD %s\r\n" with a job interface that never stops; true on success.
    bool SetCurrentDirectory(const char* path);
    // ProcessFtpGetCurrentDirectory with a job interface that never stops; true on success.
    bool GetCurrentDirectory(char buffer[260]);
    // ProcessFtpCreateDirectory with a job interface that never stops.
    bool CreateDirectory(const char* path);

    // A loaded listing of the current remote folder (every name, "*" or a pattern).
    typedef LFileTransferProtocolDirIterator DirIterator;
    typedef LFileTransferProtocolDirIterator DirIteratorAllFiles;
    // The never-stopping single-entry queries of net/LFtpRemoteQueries.h.
    bool ContainDirectory(const char* name);
    int64_t GetFileDate(const char* path);
    uint64_t GetFileSizeBytes64(const char* path);
};

// The reader: one whole reply (up to ms for all its lines). lines, when given, collects the
// reply's lines for FEAT and MLST: the first line, then every inner line as it came, trailing
// blanks and control characters trimmed and empty lines left out (a one-line reply gives its
// one line). 0 with reply filled; 1 stopped; 2 failed (reply.failure says why). The final line
// is logged. A final reply is filed against what is owed (FileFinalReply). 421 closes the
// connection.
int ProcessFtpReadReply(LProcessInterface& job, LFileTransferProtocol& protocol, LFtpReply& reply,
                        unsigned ms, LStringListTemplate<char>* lines = nullptr);

// Reads the reply to the last command: code and text (260 bytes, may be null) start as 0 and
// empty. A time-out leaves the connection open (for replies that may not come, such as NOOP's
// during a transfer).
int ProcessFtpWaitForReplyTimeout(LProcessInterface& job, LFileTransferProtocol& protocol,
                                  uint16_t& code, char* text, unsigned ms);

// Checks, logs and sends one command line. Owed replies are read first, and so is the final
// reply of an open transfer (a data command answered 1xx) unless the command is NOOP or STAT,
// which may go beside a transfer: their answer is then owed beside it, and the reply read for
// them passes over the transfer's final reply. Not before ABOR:
// its reply follows those of the command it aborts, so ABOR sent while a transfer is open makes
// that transfer's final reply owed, and the reply read after ABOR reads the owed ones first.
// A failed send, or a stop once sending began, closes the connection (part of the line may be
// gone); a stop before it gives 1 with the connection kept.
int ProcessFtpSendCommand(LProcessInterface& job, LFileTransferProtocol& protocol,
                          const char* command, unsigned ms);

// The answer to the command just sent (see the rules at the top). dataVerb: a 1xx is the
// answer (the caller reads the final reply later).
int ProcessFtpReadCommandReply(LProcessInterface& job, LFileTransferProtocol& protocol,
                               LFtpReply& reply, unsigned ms, bool dataVerb,
                               LStringListTemplate<char>* lines = nullptr);

// Sends (30 s) and reads the reply (60 s); code and text (260 bytes) stored where given.
// Success for 125, 150 (any 1xx to a data command) and 200 to 399. A 500 before FEAT was answered reads one more reply
// if one comes within 1 s, then gives 2.
int ProcessFtpSendAndWaitForReply(LProcessInterface& job, LFileTransferProtocol& protocol,
                                  const char* command, uint16_t* code = nullptr, char* text = nullptr);
// For PASS and "OPTS UTF8 ON": send limit its length + 15 s, success 200 to 399; 530 logs
// "User login failed. ..." (error, not mailed), other failures "Reply Gave Unexpected Response: %u".
int ProcessFtpSendAndWaitForReplyNoTrace(LProcessInterface& job, LFileTransferProtocol& protocol,
                                         const char* command, uint16_t* code = nullptr,
                                         char* text = nullptr);
// FEAT, MLST: lines emptied, send 20 s, the reply's lines collected (60 s); 0 for 200 to 399.
// The whole reply is read also when it reports a failure.
int ProcessFtpSendAndWaitForReply(LProcessInterface& job, LFileTransferProtocol& protocol,
                                  const char* command, LStringListTemplate<char>& lines);

// Asks FEAT once per connection and sets the feature bits; FEAT failing sets only kLFtpSize and
// is asked again by the next caller. Always 0, except 1 when stopped.
int ProcessFtpCheckFeatures(LProcessInterface& job, LFileTransferProtocol& protocol);

// "TYPE A" or "TYPE I" (type 'A' or 'I') unless the server already answered that one with 200
// on this connection (then 0, code 200, text ""); otherwise as ProcessFtpSendAndWaitForReply.
int ProcessFtpSetTransferType(LProcessInterface& job, LFileTransferProtocol& protocol, char type,
                              uint16_t* code = nullptr, char* text = nullptr);

// "PASV\r\n": the reply's address as "%u.%u.%u.%u:%d" into address (260 bytes; the port also
// in port when given). Needs 227 and six numbers in range.
int ProcessFtpPassive(LProcessInterface& job, LFileTransferProtocol& protocol, char* address,
                      uint16_t* port = nullptr);

// On a secured control connection: PBSZ 0 and PROT P (RFC 4217), with the message for a server
// that refuses protected data (534) as the job's error. Nothing to do (0) on a plain connection.
// Unless 0, the refusing reply's code and text (260 bytes) are stored where given (0 and "" when
// none came).
int ProcessFtpProtectDataConnections(LProcessInterface& job, LFileTransferProtocol& protocol,
                                     uint16_t* failedCode = nullptr, char* failedText = nullptr);

// The lines of a data connection until the server closes it (plain: end of stream; TLS: close
// notification), each without its CR LF and empty ones left out, given to add as they come; a
// last line without a line end too. The connection is read in pieces of up to 64 KB (with TLS, a
// record at a time), each waited for lineMs. A line is at most maxLineBytes (at most
// kLFtpMaxDataLineBytes). 0 at the close, 1 stopped, 2 a read failed, timed out, TLS ended
// without its close notification, or a line was too long.
enum { kLFtpMaxDataLineBytes = 8192 };
int LFtpReadDataLines(LProcessInterface& job, LSSLSocketTCP& data, size_t maxLineBytes, unsigned lineMs,
                      void (*add)(void* context, const char* line, size_t length), void* context);

// PASV, then data connected (connectMs) to the address the control connection is connected to,
// on the PASV port (the reply's four address numbers are not used); data's peerName is the
// control connection's. retryOnce: a failed connect (not a stop) runs PASV and the connect
// once more.
int ProcessFtpOpenPassiveDataConnection(LProcessInterface& job, LFileTransferProtocol& protocol,
                                        LSSLSocketTCP& data, bool retryOnce,
                                        unsigned connectMs = 20000);
// Secures data once its command was answered 1xx, resuming the control connection's TLS
// session (3 s). Nothing to do (true) on a plain connection. False closes data.
bool LFtpSecureDataConnection(LFileTransferProtocol& protocol, LSSLSocketTCP& data);

// A command whose answer comes on a data connection: OPTS UTF8 (kLFtpUtf8), PBSZ 0 and PROT P
// on a secured connection, TYPE A, the data connection, the command, TLS on the data socket
// after 1xx, the lines until the server closes it (20 s each; lines longer than
// kLFtpMaxReplyLineBytes fail), the final reply (60 s). 0 only with a final 200 to 399.
int ProcessFtpSendAndWaitForDataReply(LProcessInterface& job, LFileTransferProtocol& protocol,
                                      const char* command, LStringListTemplate<char>& lines);

// "PWD\r\n": the quoted path of a 2xx reply into path (260 bytes); "" unless 0. A path that
// does not fit in 259 characters (no closing quote in the reply text, which may be cut) is 2 with
// kLFtpPwdUnusableText in the log: it is never cut.
int ProcessFtpGetCurrentDirectory(LProcessInterface& job, LFileTransferProtocol& protocol, char path[260]);
#define kLFtpPwdUnusableText \
    "The server's current folder is longer than 259 characters or its reply is malformed; it was not used."

// MKD: stop first gives 1; null, "" or "/" 0 without sending; success 200 to 399 and 521.
int ProcessFtpCreateDirectory(LProcessInterface& job, LFileTransferProtocol& protocol,
                              const char* path);

// Formats a command into out (size bytes). False, with an error in the log, when it does not
// fit (a command is never cut: a shorter name would name another file).
bool LFtpFormatCommand(char* out, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
