// The one-reply commands of the control connection: FEAT, PASV, CWD, PWD and MKD.
#include "net/LFileTransferProtocol.h"

#include "foundation/LLog.h"

#include <cstdio>
#include <cstring>

// Runs the commands that are answered on the control connection alone, and turns each reply into
// feature bits, a data address, a folder path or a plain result. The job functions return 0, 1 or
// 2, and the member functions wrap the send helpers with a job that never stops, so a bool is
// enough for them. A read result of 0 means only that a reply arrived, so PASV, PWD and MKD judge
// its code themselves.
int ProcessFtpCheckFeatures(LProcessInterface& job, LFileTransferProtocol& p)
{
    if (p.flags & kLFtpFeatAnswered)
        return 0;
    LStringListTemplate<char> lines;
    int res = ProcessFtpSendAndWaitForReply(job, p, "FEAT\r\n", lines);
    if (res == 1)
        return 1;
    // A refused FEAT is no error to the caller: 0 lets the job go on with SIZE alone. The answered
    // bit stays clear, which is what makes the next call ask again.
    if (res != 0) {
        p.flags |= kLFtpSize;  // SIZE is assumed; FEAT is asked again next time
        return 0;
    }
    p.flags |= kLFtpFeatAnswered;
    for (size_t i = 0; i < lines.GetCount(); ++i) {
        const char* line = lines[i];
        if (strstr(line, "SIZE"))
            p.flags |= kLFtpSize;
        if (strstr(line, "MDTM"))
            p.flags |= kLFtpMdtm;
        if (strstr(line, "MLSD"))
            p.flags |= kLFtpMlsd;
        if (strstr(line, "MFMT"))
            p.flags |= kLFtpMfmt;
        if (strstr(line, "UTF8"))
            p.flags |= kLFtpUtf8;
        if (strstr(line, "MLST")) {
            // The star marks a fact the server sends by default, so "MLST type*;size;modify*;"
            // sets the type and modify bits but not the size bit.
            if (strstr(line, "modify*"))
                p.flags |= kLFtpMlstModify;
            if (strstr(line, "size*"))
                p.flags |= kLFtpMlstSize;
            if (strstr(line, "type*"))
                p.flags |= kLFtpMlstType;
        }
    }
    return 0;
}

int ProcessFtpPassive(LProcessInterface& job, LFileTransferProtocol& p, char* address, uint16_t* port)
{
    if (address)
        address[0] = 0;
    int res = ProcessFtpSendCommand(job, p, "PASV\r\n", 20000);
    if (res != 0)
        return res;
    LFtpReply reply;
    res = ProcessFtpReadCommandReply(job, p, reply, 60000, false);
    if (res != 0)
        return res;
    // Another success code, such as 200, carries no address and counts as failure.
    if (reply.code != 227)
        return 2;
    uint8_t a[4];
    uint16_t dataPort = 0;
    if (!LFtpParsePassiveReply(reply.text, a, dataPort)) {
        LOGERRORF("The server's PASV reply holds no usable address: %s", reply.text);
        return 2;
    }
    if (address)
        snprintf(address, 260, "%u.%u.%u.%u:%d", a[0], a[1], a[2], a[3], (int)dataPort);
    if (port)
        *port = dataPort;
    return 0;
}

bool LFileTransferProtocol::SetCurrentDirectory(const char* path)
{
    // "CWD ", CR LF and the ending null take 7 bytes, which leaves 273 for the path.
    char command[280];
    if (!LFtpFormatCommand(command, sizeof command, "CWD %s\r\n", path ? path : ""))
        return false;
    LProcessInterfaceVoid never;
    return ProcessFtpSendAndWaitForReply(never, *this, command) == 0;
}

int ProcessFtpGetCurrentDirectory(LProcessInterface& job, LFileTransferProtocol& p, char path[260])
{
    path[0] = 0;
    int res = ProcessFtpSendCommand(job, p, "PWD\r\n", 20000);
    if (res != 0)
        return res;
    LFtpReply reply;
    LStringListTemplate<char> lines;  // a one-line reply's whole line: reply.text may be cut
    res = ProcessFtpReadCommandReply(job, p, reply, 60000, false, &lines);
    if (res != 0)
        return res;
    if (reply.code < 200 || reply.code > 299)
        return 2;
    // Skips the code and its separator: 257 "/pub" is parsed from the opening quote. A multi-line
    // reply falls back to reply.text, with textCut telling the parser that the end may be missing.
    bool whole = reply.lineCount == 1 && lines.GetCount() == 1 && strlen(lines[0]) > 4;
    if (!(whole ? LFtpParsePwdReply(lines[0] + 4, path) : LFtpParsePwdReply(reply.text, path, reply.textCut))) {
        LOGERROR(kLFtpPwdUnusableText);
        return 2;
    }
    return 0;
}

bool LFileTransferProtocol::GetCurrentDirectory(char buffer[260])
{
    LProcessInterfaceVoid never;
    return ProcessFtpGetCurrentDirectory(never, *this, buffer) == 0;
}

int ProcessFtpCreateDirectory(LProcessInterface& job, LFileTransferProtocol& p, const char* path)
{
    if (job.IsToStop())
        return 1;
    // The root needs no creating. The stop test comes first, so a stopped job gets 1 even for "/".
    if (!path || !path[0] || strcmp(path, "/") == 0)
        return 0;
    char command[280];
    if (!LFtpFormatCommand(command, sizeof command, "MKD %s\r\n", path))
        return 2;
    int res = ProcessFtpSendCommand(job, p, command, 20000);
    if (res != 0)
        return res;
    LFtpReply reply;
    res = ProcessFtpReadCommandReply(job, p, reply, 60000, false);
    if (res != 0)
        return res;
    // 521 is the reply for a folder that already exists, so creating it twice succeeds; a 550
    // gives 2.
    return (reply.IsSuccess() || reply.code == 521) ? 0 : 2;
}

bool LFileTransferProtocol::CreateDirectory(const char* path)
{
    LProcessInterfaceVoid never;
    return ProcessFtpCreateDirectory(never, *this, path) == 0;
}
