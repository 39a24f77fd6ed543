// Passive data connections and the data command. The data socket always goes to the address the
// control connection is connected to (read back from the socket), on the port of the PASV reply,
// so a server cannot send the client to another host; a secured data connection checks the
// certificate against the control connection's host name and resumes its TLS session.
#include "net/LFileTransferProtocol.h"

#include "foundation/LLog.h"
#include "foundation/LStringLongTemplate.h"
#include "net/LSocketLineBuffer.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

static int FtpConnectData(LProcessInterface& job, LFileTransferProtocol& p, LSSLSocketTCP& data,
                          unsigned connectMs)
{
    uint16_t port = 0;
    int res = ProcessFtpPassive(job, p, nullptr, &port);
    if (res != 0)
        return res;
    sockaddr_in peer = {};
    socklen_t length = sizeof peer;
    if (!p.IsOpen() || getpeername(p.control.sock, (sockaddr*)&peer, &length) != 0 ||
        peer.sin_family != AF_INET)
        return 2;
    LIPAddressWithPort address(peer.sin_addr.s_addr, port);
    char name[260];
    strcpy(name, p.control.peerName);
    // The kernel sizes a data connection's send buffer to the connection: a fixed 256 KB held
    // an upload over a fast link back (over loopback by about a third).
    res = ProcessConnect(job, data, name, address, connectMs, true);
    if (res == 0) {
        strcpy(data.peerName, name);
        return 0;
    }
    return res == 1 ? 1 : 3;  // 3: the connect itself failed
}

int ProcessFtpOpenPassiveDataConnection(LProcessInterface& job, LFileTransferProtocol& p,
                                        LSSLSocketTCP& data, bool retryOnce, unsigned connectMs)
{
    int res = FtpConnectData(job, p, data, connectMs);
    if (res == 3 && retryOnce)
        res = FtpConnectData(job, p, data, connectMs);
    if (res != 0)
        data.CloseSocketAndContext();
    return res == 3 ? 2 : res;
}

bool LFtpSecureDataConnection(LFileTransferProtocol& p, LSSLSocketTCP& data)
{
    if (!p.control.IsSecured())
        return true;
    data.ResumeSessionOf(p.control);
    if (data.ConvertSocketToSSLTimeOut(3000))
        return true;
    LOGERRORF("The data connection could not be secured: %s", data.GetTLSErrorText());
    data.CloseSocketAndContext();
    return false;
}

// Adds the pieces of one data line (split at CR and LF, empty pieces left out).
static void FtpAddDataLine(LStringListTemplate<char>& lines, const char* text, size_t n)
{
    size_t start = 0;
    for (size_t i = 0; i <= n; ++i) {
        if (i == n || text[i] == '\r' || text[i] == '\n') {
            if (i > start) {
                char* s = lines.Add(i - start + 1);
                if (s) {
                    memcpy(s, text + start, i - start);
                    s[i - start] = 0;
                }
            }
            start = i + 1;
        }
    }
}

int LFtpReadDataLines(LProcessInterface& job, LSSLSocketTCP& data, size_t maxLineBytes, unsigned lineMs,
                      void (*add)(void* context, const char* line, size_t length), void* context)
{
    // The data connection is this reader's until the server closes it: it is read in large
    // pieces (with TLS, a record at a time) and the lines are split from the buffer.
    LSocketLineBuffer lines(maxLineBytes < (size_t)kLFtpMaxDataLineBytes ? maxLineBytes : (size_t)kLFtpMaxDataLineBytes);
    for (;;) {
        const char* line = nullptr;
        size_t length = 0;
        while (lines.NextLine(line, length)) {
            if (job.IsToStop())
                return 1;
            if (length > 0)
                add(context, line, length);
        }
        if (lines.IsLineTooLong()) {
            LOGERROR("The server sent a listing line that is too long; the listing was not used.");
            return 2;
        }
        if (job.IsToStop())
            return 1;
        size_t got = 0;
        bool closed = false;
        int res = LSocketRecvPiece(job, data, lines.Space(), lines.SpaceSize(), got, lineMs, closed);
        if (res == 1)
            return 1;
        if (res != 0) {
            if (!closed)
                return 2;
            const char* rest = lines.Rest(length);
            if (length > 0)  // a last line without a line end
                add(context, rest, length);
            return 0;
        }
        lines.Added(got);
    }
}

static void FtpAddDataLineTo(void* lines, const char* text, size_t n)
{
    FtpAddDataLine(*static_cast<LStringListTemplate<char>*>(lines), text, n);
}

// Closes data, reads the command's final reply; result as for the data command.
static int FtpFinishDataCommand(LProcessInterface& job, LFileTransferProtocol& p, LSSLSocketTCP& data,
                                int outcome)
{
    data.CloseSocketAndContext();
    LFtpReply reply;
    int res = ProcessFtpReadCommandReply(job, p, reply, 60000, false);
    if (res != 0)
        return res;
    if (outcome != 0)
        return outcome;
    return reply.IsSuccess() ? 0 : 2;
}

int ProcessFtpSendAndWaitForDataReply(LProcessInterface& job, LFileTransferProtocol& p,
                                      const char* command, LStringListTemplate<char>& lines)
{
    lines.Clear();
    if (!LFtpIsCommandSendable(command)) {
        char verb[8];
        LFtpCommandVerb(command, verb);
        LOGERRORF("The %s command was not sent: a name in it holds a line break (CR or LF), or "
                  "it is too long.",
                  verb[0] ? verb : "FTP");
        return 2;
    }
    if (p.flags & kLFtpUtf8) {
        int res = ProcessFtpSendAndWaitForReplyNoTrace(job, p, "OPTS UTF8 ON\r\n");
        if (res == 1)
            return 1;
    }
    if (int res = ProcessFtpProtectDataConnections(job, p))
        return res;
    int res = ProcessFtpSetTransferType(job, p, 'A');
    if (res != 0)
        return res;
    LSSLSocketTCP data;
    res = ProcessFtpOpenPassiveDataConnection(job, p, data, true);
    if (res != 0)
        return res;
    uint16_t code = 0;
    res = ProcessFtpSendAndWaitForReply(job, p, command, &code);
    if (res == 1 || code < 100 || code > 199) {
        data.CloseSocketAndContext();
        return res == 1 ? 1 : 2;
    }
    if (!LFtpSecureDataConnection(p, data))
        return FtpFinishDataCommand(job, p, data, 2);
    res = LFtpReadDataLines(job, data, kLFtpMaxReplyLineBytes, 20000, FtpAddDataLineTo, &lines);
    return FtpFinishDataCommand(job, p, data, res);
}

int ProcessFtpSetTransferType(LProcessInterface& job, LFileTransferProtocol& p, char type, uint16_t* code,
                              char* text)
{
    if (p.transferType == type && p.IsOpen()) {
        if (code)
            *code = 200;
        if (text)
            text[0] = 0;
        return 0;
    }
    uint16_t answered = 0;
    int res = ProcessFtpSendAndWaitForReply(job, p, type == 'A' ? "TYPE A\r\n" : "TYPE I\r\n", &answered, text);
    if (code)
        *code = answered;
    if (res == 0 && answered == 200)
        p.transferType = type;
    return res;
}

int ProcessFtpProtectDataConnections(LProcessInterface& job, LFileTransferProtocol& p, uint16_t* failedCode,
                                     char* failedText)
{
    uint16_t code = 0;
    char text[260] = "";
    if (failedCode)
        *failedCode = 0;
    if (failedText)
        failedText[0] = 0;
    if (!p.control.IsSecured() || p.dataProtected)
        return 0;
    int res = ProcessFtpSendAndWaitForReply(job, p, "PBSZ 0\r\n", &code, text);
    if (res == 0)
        res = ProcessFtpSendAndWaitForReply(job, p, "PROT P\r\n", &code, text);
    p.dataProtected = res == 0;
    if (res != 0 && failedCode)
        *failedCode = code;
    if (res != 0 && failedText)
        strcpy(failedText, text);
    if (res == 2 && code == 534)
        job.SetError("This FTP server does not support the required protected mode data "
                     "transfers for SSL connections.");
    return res;
}
