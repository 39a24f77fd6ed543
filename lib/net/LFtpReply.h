// FTP replies (RFC 959 4.2) and the pure text rules around them: how a reply line is classed,
// what a PASV or PWD reply holds, and which command lines may be sent. No I/O here; the reader
// that applies these rules to a connection is in LFileTransferProtocol.h.
#pragma once

#include <cstddef>
#include <cstdint>

enum {
    kLFtpMaxReplyLineBytes = 4096,  // a longer reply line is a protocol error, never cut silently
    kLFtpMaxReplyLines = 10000,     // lines of one reply, skipped blank lines included
    kLFtpMaxCommandBytes = 1024,    // a command line, CR LF included
    kLFtpReplyTextSize = 260,       // reply text: at most 259 characters and the terminator
    kLFtpMaxPreliminary = 8,        // 1xx replies in a row before a final one
};

// Why a reply read failed.
enum LFtpReplyFailure {
    kLFtpReplyOK = 0,
    kLFtpReplyStopped,        // the job asked to stop (the reader keeps its place)
    kLFtpReplyTimedOut,       // no whole reply within the limit (the reader keeps its place)
    kLFtpReplyClosed,         // the connection is closed: by the server, a socket error, or before
    kLFtpReplyProtocolError,  // the server sent something that is not an FTP reply (closed then)
};

// One reply, parsed once.
struct LFtpReply {
    uint16_t code = 0;                   // 100..599; 0 when no reply was read
    unsigned char replyClass = 0;        // code / 100: 1 preliminary, 2 done, 3 more needed, 4, 5 failed
    char text[kLFtpReplyTextSize] = {};  // the final line after its first four characters
    bool textCut = false;                // the final line's text was longer than text holds
    bool besideTransfer = false;         // the answer to a NOOP or STAT sent beside a transfer
    unsigned lineCount = 0;              // lines the reply had (1 for a one-line reply)
    LFtpReplyFailure failure = kLFtpReplyOK;

    void Clear();
    bool IsPreliminary() const { return replyClass == 1; }
    bool IsSuccess() const { return code >= 200 && code <= 399; }
};

// How one reply line (without its CR LF) is read. openCode is the code of the multi-line reply
// being read, 0 between replies.
enum LFtpReplyLineKind {
    kLFtpLineSkip,         // between replies: an empty line or one that starts with a blank
    kLFtpLineFirstOfMany,  // "xyz-text": a multi-line reply begins (code set)
    kLFtpLineInner,        // inside a multi-line reply: any line but its end
    kLFtpLineFinal,        // "xyz text" or just "xyz" (code set); inside a reply only its own code
    kLFtpLineGarbage,      // between replies: anything else (a code must be 100 to 599)
};
LFtpReplyLineKind LFtpClassifyReplyLine(const char* line, size_t length, unsigned openCode,
                                        unsigned* code);

// The six numbers of a 227 reply text: "(" and then five ","; each number 0 to 255, the port
// (fifth * 256 + sixth) not 0. False when a mark or a number is missing or out of range.
bool LFtpParsePassiveReply(const char* text, uint8_t address[4], uint16_t& port);

// The path of a 257 reply text: from after its first '"' up to the closing '"', a doubled ""
// standing for one '"' (RFC 959 appendix II). False when it does not fit in 259 characters or
// the closing quote is missing (out is then empty): a path is never cut. textCut: text is the
// start of a longer one, so a quote at its very end may be the first of a doubled pair and is no
// closing quote. A text without quotes gives "" and true.
bool LFtpParsePwdReply(const char* text, char out[260], bool textCut = false);

// A command line that may be sent: it ends with CR LF, holds no other CR or LF, and is at most
// kLFtpMaxCommandBytes long. A command built from a name that holds a line break therefore
// never reaches the server (it could carry a second command).
bool LFtpIsCommandSendable(const char* command);

// The verb of a command ("RETR" of "RETR a.txt\r\n"), upper-cased, at most 7 letters, into out.
void LFtpCommandVerb(const char* command, char out[8]);
// Commands whose 1xx answer opens a data connection, so that their final reply comes later and
// is read by the caller: LIST, NLST, MLSD, RETR, STOR, STOU, APPE.
bool LFtpIsDataVerb(const char* verb);
