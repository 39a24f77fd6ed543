// The reply reader and the command senders of LFileTransferProtocol. Lines are assembled in the
// connection's own buffer, so a stop or time-out in the middle of a line or of a multi-line
// reply loses nothing; each complete line is classed by LFtpClassifyReplyLine (RFC 959 4.2).
#include "net/LFileTransferProtocol.h"

#include "foundation/LLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

enum {
    kLFtpDrainMs = 60000,    // a reply owed after a stop
    kLFtpExtra500Ms = 1000,  // the second reply some servers send after a 500
};

void LFtpReplyReaderState::Reset()
{
    lineLength = 0;
    line[0] = 0;
    openCode = 0;
    lines = 0;
    owed = 0;
    transferOpen = false;
    besideOwed = 0;
    lastSentBeside = false;
}

bool LFtpReplyReaderState::FileFinalReply(unsigned code)
{
    if (besideOwed > 0 && (code == 200 || (code >= 211 && code <= 213))) {
        --besideOwed;
        return true;
    }
    if (owed > 0) {
        --owed;
        return false;
    }
    if (transferOpen) {
        transferOpen = false;
        return false;
    }
    if (besideOwed > 0) {  // a NOOP or STAT refused
        --besideOwed;
        return true;
    }
    return false;
}

void LFileTransferProtocol::CloseConnection()
{
    control.CloseSocketAndContext();
    reader.Reset();
    transferType = 0;
    dataProtected = false;
}

bool LFtpFormatCommand(char* out, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = vsnprintf(out, size, format, args);
    va_end(args);
    if (n < 0 || (size_t)n >= size) {
        char verb[8];
        LFtpCommandVerb(format, verb);
        LOGERRORF("The %s command was not sent: it is longer than %u characters.", verb,
                  (unsigned)(size - 1));
        out[0] = 0;
        return false;
    }
    return true;
}

static int FtpProtocolError(LFileTransferProtocol& p, LFtpReply& reply, const char* why)
{
    LOGERRORF("The server sent %s; the connection was closed.", why);
    p.CloseConnection();
    reply.failure = kLFtpReplyProtocolError;
    p.lastFailure = reply.failure;
    return 2;
}

static void FtpAddCollectedLine(LStringListTemplate<char>* lines, const char* line, size_t n)
{
    if (!lines)
        return;
    while (n > 0 && (unsigned char)line[n - 1] < '!')
        --n;
    if (n == 0)
        return;
    char* s = lines->Add(n + 1);
    if (s) {
        memcpy(s, line, n);
        s[n] = 0;
    }
}

// Reads up to one line end into the reader's buffer. 0: a whole line is there (LF and a CR before
// it removed, terminated); otherwise the result with reply.failure set.
static int FtpReadReplyLine(LProcessInterface& job, LFileTransferProtocol& p, LFtpReply& reply,
                            unsigned long long start, unsigned ms)
{
    LFtpReplyReaderState& r = p.reader;
    for (;;) {
        if (r.lineLength >= kLFtpMaxReplyLineBytes)
            return FtpProtocolError(p, reply, "a reply line that is too long");
        unsigned left = LSocketTimeLeft(start, ms);
        if (left == 0) {
            reply.failure = kLFtpReplyTimedOut;
            return 2;
        }
        size_t room = kLFtpMaxReplyLineBytes - r.lineLength;
        size_t got = 0;
        bool closed = false;
        unsigned long long before = LSocketNow();
        int res = LSocketRecvToCharacter(job, p.control, r.line + r.lineLength, room, got, "\n",
                                         left, closed);
        if (res == 1) {
            reply.failure = kLFtpReplyStopped;
            return 1;
        }
        if (res != 0) {
            if (!closed && LSocketNow() - before >= left) {
                reply.failure = kLFtpReplyTimedOut;
                return 2;
            }
            p.CloseConnection();
            reply.failure = kLFtpReplyClosed;
            return 2;
        }
        if (memchr(r.line + r.lineLength, 0, got))
            return FtpProtocolError(p, reply, "a NUL byte in a reply");
        r.lineLength += got;
        if (r.lineLength > 0 && r.line[r.lineLength - 1] == '\n') {
            size_t n = r.lineLength - 1;
            if (n > 0 && r.line[n - 1] == '\r')
                --n;
            r.line[n] = 0;
            r.lineLength = n;
            return 0;
        }
    }
}

int ProcessFtpReadReply(LProcessInterface& job, LFileTransferProtocol& p, LFtpReply& reply,
                        unsigned ms, LStringListTemplate<char>* lines)
{
    reply.Clear();
    LFtpReplyReaderState& r = p.reader;
    if (!p.IsOpen()) {
        reply.failure = kLFtpReplyClosed;
        p.lastFailure = reply.failure;
        return 2;
    }
    unsigned long long start = LSocketNow();
    for (;;) {
        int res = FtpReadReplyLine(job, p, reply, start, ms);
        if (res != 0) {
            p.lastFailure = reply.failure;
            return res;
        }
        const char* line = r.line;
        size_t n = r.lineLength;
        r.lineLength = 0;  // the line is taken
        if (++r.lines > kLFtpMaxReplyLines)
            return FtpProtocolError(p, reply, "a reply of too many lines");
        unsigned code = 0;
        LFtpReplyLineKind kind = LFtpClassifyReplyLine(line, n, r.openCode, &code);
        switch (kind) {
        case kLFtpLineSkip:
            continue;
        case kLFtpLineGarbage:
            LOGFTPRESPONSE(line);
            return FtpProtocolError(p, reply, "a line that is not an FTP reply");
        case kLFtpLineFirstOfMany:
            r.openCode = code;
            FtpAddCollectedLine(lines, line, n);
            continue;
        case kLFtpLineInner:
            FtpAddCollectedLine(lines, line, n);
            continue;
        case kLFtpLineFinal:
            break;
        }
        if (!r.openCode)
            FtpAddCollectedLine(lines, line, n);
        reply.code = (uint16_t)code;
        reply.replyClass = (unsigned char)(code / 100);
        reply.lineCount = r.lines;
        if (n > 4) {
            size_t t = n - 4 < kLFtpReplyTextSize - 1 ? n - 4 : kLFtpReplyTextSize - 1;
            memcpy(reply.text, line + 4, t);
            reply.text[t] = 0;
            reply.textCut = t < n - 4;
        }
        LOGFTPRESPONSE(line);
        r.openCode = 0;
        r.lines = 0;
        if (!reply.IsPreliminary())
            reply.besideTransfer = r.FileFinalReply(code);
        p.lastFailure = kLFtpReplyOK;
        if (code == 421)  // RFC 959: the service is closing the control connection
            p.CloseConnection();
        return 0;
    }
}

int ProcessFtpWaitForReplyTimeout(LProcessInterface& job, LFileTransferProtocol& p, uint16_t& code,
                                  char* text, unsigned ms)
{
    LFtpReply reply;
    int res = ProcessFtpReadReply(job, p, reply, ms);
    code = reply.code;
    if (text)
        strcpy(text, reply.text);
    return res;
}

// After a stop: the reply the stopped read waited for is owed, and is read before the next
// command (the reader keeps its place in a reply read in part). The stop itself waits for nothing.
// An answer owed beside the transfer, or an open transfer's final reply, is counted already.
static void FtpOweAfterStop(LFileTransferProtocol& p)
{
    if (!p.reader.lastSentBeside && !p.reader.transferOpen)
        ++p.reader.owed;
}

// Reads the owed final replies before a new command. A stop or a missing reply closes the
// connection; 0 when in step.
static int FtpSettleOwedReplies(LProcessInterface& job, LFileTransferProtocol& p)
{
    while ((p.reader.owed > 0 || p.reader.besideOwed > 0) && p.IsOpen()) {
        LFtpReply reply;
        int res = ProcessFtpReadReply(job, p, reply, kLFtpDrainMs);
        if (res != 0) {
            p.CloseConnection();
            return res;
        }
    }
    return p.IsOpen() ? 0 : 2;
}

int ProcessFtpSendCommand(LProcessInterface& job, LFileTransferProtocol& p, const char* command,
                          unsigned ms)
{
    char verb[8];
    LFtpCommandVerb(command, verb);
    if (!LFtpIsCommandSendable(command)) {
        LOGERRORF("The %s command was not sent: a name in it holds a line break (CR or LF), or "
                  "it is too long.",
                  verb[0] ? verb : "FTP");
        return 2;
    }
    if (!p.IsOpen())
        return 2;
    static const char* const kStateVerbs[] = {"TYPE", "PROT", "PBSZ", "CCC", "REIN", "USER"};
    for (const char* v : kStateVerbs)
        if (strcmp(verb, v) == 0) {
            p.transferType = 0;
            p.dataProtected = false;
        }
    const bool beside = p.reader.transferOpen && (strcmp(verb, "NOOP") == 0 || strcmp(verb, "STAT") == 0);
    if (strcmp(verb, "ABOR") != 0) {
        // Only NOOP and STAT go beside an open transfer; before anything else its final reply
        // is read, so that it cannot answer the new command.
        if (p.reader.transferOpen && !beside) {
            p.reader.transferOpen = false;
            ++p.reader.owed;
        }
        if (!beside) {
            int res = FtpSettleOwedReplies(job, p);
            if (res != 0)
                return res;
        }
    } else if (p.reader.transferOpen) {
        p.reader.transferOpen = false;
        ++p.reader.owed;
    }
    if (job.IsToStop())
        return 1;  // nothing sent: the connection stays in step
    LOGFTPCOMMAND(command);
    int res = ProcessSend(job, p.control, command, strlen(command), ms);
    p.reader.lastSentBeside = res == 0 && beside;
    if (p.reader.lastSentBeside)
        ++p.reader.besideOwed;
    // A stop in the middle may leave part of the line sent, or held in the TLS session to be
    // sent with the next write: the server would read it joined to the next command.
    if (res != 0)
        p.CloseConnection();
    return res;
}

int ProcessFtpReadCommandReply(LProcessInterface& job, LFileTransferProtocol& p, LFtpReply& reply,
                               unsigned ms, bool dataVerb, LStringListTemplate<char>* lines)
{
    // Replies owed to the command an ABOR aborts come first.
    while (p.reader.owed > 0) {
        int res = ProcessFtpReadReply(job, p, reply, ms);
        if (res == 1) {
            FtpOweAfterStop(p);
            return 1;
        }
        if (res != 0) {
            if (reply.failure == kLFtpReplyTimedOut)
                p.CloseConnection();
            return res;
        }
    }
    for (int preliminary = 0;; ++preliminary) {
        if (lines)
            lines->Clear();
        int res = ProcessFtpReadReply(job, p, reply, ms, lines);
        if (res == 1) {
            FtpOweAfterStop(p);
            return 1;
        }
        if (res != 0) {
            if (reply.failure == kLFtpReplyTimedOut)
                p.CloseConnection();  // a late reply would answer the next command
            return res;
        }
        if (!reply.IsPreliminary()) {
            if (p.reader.lastSentBeside && !reply.besideTransfer) {
                --preliminary;  // the transfer's final reply came first: ours is still to come
                continue;
            }
            return 0;
        }
        if (dataVerb) {
            p.reader.transferOpen = true;
            return 0;
        }
        if (preliminary >= kLFtpMaxPreliminary) {
            LOGERROR("The server sent preliminary replies without end; the connection was closed.");
            p.CloseConnection();
            return 2;
        }
    }
}

static void FtpStoreReply(const LFtpReply& reply, uint16_t* code, char* text)
{
    if (code)
        *code = reply.code;
    if (text)
        strcpy(text, reply.text);
}

int ProcessFtpSendAndWaitForReply(LProcessInterface& job, LFileTransferProtocol& p,
                                  const char* command, uint16_t* code, char* text)
{
    LFtpReply reply;
    FtpStoreReply(reply, code, text);
    int res = ProcessFtpSendCommand(job, p, command, 30000);
    if (res != 0)
        return res;
    char verb[8];
    LFtpCommandVerb(command, verb);
    res = ProcessFtpReadCommandReply(job, p, reply, 60000, LFtpIsDataVerb(verb));
    FtpStoreReply(reply, code, text);
    if (res != 0)
        return res;
    if (reply.code == 125 || reply.code == 150 || reply.IsSuccess())
        return 0;
    if (reply.IsPreliminary())  // another 1xx to a data command: the transfer is open all the same
        return 0;
    if (reply.code == 500 && !(p.flags & kLFtpFeatAnswered) && p.IsOpen()) {
        // Some servers answer an unknown command twice; take a second reply only when it comes.
        LProcessInterfaceVoid never;
        LFtpReply extra;
        ProcessFtpReadReply(never, p, extra, kLFtpExtra500Ms);  // none within 1 s: none owed
    }
    return 2;
}

int ProcessFtpSendAndWaitForReplyNoTrace(LProcessInterface& job, LFileTransferProtocol& p,
                                         const char* command, uint16_t* code, char* text)
{
    LFtpReply reply;
    FtpStoreReply(reply, code, text);
    int res = ProcessFtpSendCommand(job, p, command, (unsigned)(command ? strlen(command) : 0) + 15000);
    if (res != 0)
        return res;
    res = ProcessFtpReadCommandReply(job, p, reply, 60000, false);
    FtpStoreReply(reply, code, text);
    if (res != 0)
        return res;
    if (reply.IsSuccess())
        return 0;
    if (reply.code == 530)
        gLLog.LogWithoutEmailing("User login failed. Check that you have the correct username and password.",
                                 LLOG_LEVEL_ERROR);
    else
        LOGERRORF("Reply Gave Unexpected Response: %u", (unsigned)reply.code);
    return 2;
}

int ProcessFtpSendAndWaitForReply(LProcessInterface& job, LFileTransferProtocol& p,
                                  const char* command, LStringListTemplate<char>& lines)
{
    lines.Clear();
    int res = ProcessFtpSendCommand(job, p, command, 20000);
    if (res != 0)
        return res;
    LFtpReply reply;
    res = ProcessFtpReadCommandReply(job, p, reply, 60000, false, &lines);
    if (res != 0)
        return res;
    return reply.IsSuccess() ? 0 : 2;
}
