// Loading a listing: FEAT (until answered), OPTS UTF8, PBSZ/PROT on a secured connection, TYPE A,
// a passive data connection (one retry), MLSD when offered and not failed (RFC 3659 7), else LIST;
// the data socket is secured after the 1xx answer, the lines are read until the server closes it,
// and the final reply decides: only an orderly end and a 2xx make a listing.
#include "net/LFileTransferProtocolDirIterator.h"

#include "foundation/LLog.h"
#include "net/LFtpFileFacts.h"
#include "net/LFileTransferProtocol.h"

#include <cctype>
#include <cstring>

namespace {

enum {
    kListLineMs = 10000,    // per listing line
    kListLineBytes = 8192,  // a longer line is not a listing line: the listing fails
    kFinalReplyMs = 60000,
};

struct DirIteratorLineSink {
    LFileTransferProtocolDirIterator* list;
    LFtpListingReader* reader;
    bool mlsd;
    const char* lowerWildcard;
};

void DirIteratorAddLine(void* context, const char* line, size_t length)
{
    DirIteratorLineSink& sink = *static_cast<DirIteratorLineSink*>(context);
    sink.list->AddListingLine(*sink.reader, sink.mlsd, sink.lowerWildcard, line, length);
}

}  // namespace

int LFileTransferProtocolDirIterator::_LoadList(LProcessInterface& jobToUse, LFileTransferProtocol& p,
                                                const char* wildcard)
{
    protocol = &p;
    job = &jobToUse;
    passiveFailed = false;
    stopped = false;
    loaded = false;
    Clear();

    char lowerWildcard[260];
    {
        const char* w = wildcard && *wildcard ? wildcard : "*";
        size_t n = strlen(w);
        if (n > 259)
            n = 259;
        for (size_t i = 0; i < n; ++i)
            lowerWildcard[i] = (char)tolower((unsigned char)w[i]);
        lowerWildcard[n] = 0;
    }

    LProcessInterface& j = jobToUse;
    int res = ProcessFtpCheckFeatures(j, p);
    if (res == 1) {
        stopped = true;
        return 1;
    }
    if (p.flags & kLFtpUtf8) {
        if (ProcessFtpSendAndWaitForReplyNoTrace(j, p, "OPTS UTF8 ON\r\n") == 1) {
            stopped = true;
            return 1;
        }
    }
    uint16_t code = 0;
    char text[260] = "";
    res = ProcessFtpProtectDataConnections(j, p, &code, text);
    if (res != 0) {
        stopped = res == 1;
        if (res == 2 && code && code != 534)  // 534: the step set its own message
            j.SetErrorF("The listing failed: the data connection could not be protected (%u %s).", code, text);
        else if (res == 2 && !code)
            j.SetError("The listing failed: no reply from the server (the connection was lost).");
        return res;
    }
    res = ProcessFtpSetTransferType(j, p, 'A', &code, text);
    if (res != 0) {
        stopped = res == 1;
        if (res == 2 && code)
            j.SetErrorF("The listing failed: TYPE A was answered %u %s", code, text);
        else if (res == 2)
            j.SetError("The listing failed: no reply from the server (the connection was lost).");
        return res;
    }

    LSSLSocketTCP data;
    res = ProcessFtpOpenPassiveDataConnection(j, p, data, true);
    if (res == 1) {
        stopped = true;
        return 1;
    }
    if (res != 0) {
        passiveFailed = true;
        j.SetError("The listing failed: the passive data connection could not be opened.");
        return 2;
    }

    bool mlsd = LFtpCanUseMLSD(p.flags);
    bool answered = false;  // the listing command was answered 1xx
    if (mlsd) {
        code = 0;
        res = ProcessFtpSendAndWaitForReply(j, p, "MLSD\r\n", &code, text);
        if (res == 1) {
            data.CloseSocketAndContext();
            stopped = true;
            return 1;
        }
        answered = code >= 100 && code <= 199;
        if (!answered) {
            if (code >= 500 && code <= 599)
                p.flags |= kLFtpMlsdFailed;  // a refused MLSD is not tried again on this connection
            if (!p.IsOpen()) {
                data.CloseSocketAndContext();
                j.SetErrorF("The listing failed: the connection was lost (%u %s).", code, text);
                return 2;
            }
            mlsd = false;
        }
    }
    if (!answered) {
        res = ProcessFtpSendAndWaitForReply(j, p, "LIST\r\n", &code, text);
        if (res == 1) {
            data.CloseSocketAndContext();
            stopped = true;
            return 1;
        }
        if (code < 100 || code > 199) {
            data.CloseSocketAndContext();
            if (LFtpIsEmptyFolderReply(code, text)) {
                loaded = true;
                return 0;
            }
            if (code)
                j.SetErrorF("The listing failed: %u %s", code, text);
            else
                j.SetError("The listing failed: the server did not answer LIST.");
            return 2;
        }
    }

    int outcome = 0;
    if (!LFtpSecureDataConnection(p, data)) {
        j.SetError("The listing failed: the data connection could not be secured.");
        outcome = 2;
    } else {
        LFtpListingReader reader;
        DirIteratorLineSink sink = {this, &reader, mlsd, lowerWildcard};
        outcome = LFtpReadDataLines(j, data, kListLineBytes, kListLineMs, DirIteratorAddLine, &sink);
        if (outcome == 2)
            j.SetError("The listing failed: the data connection broke off before the listing was complete.");
    }
    data.CloseSocketAndContext();

    LFtpReply reply;
    res = ProcessFtpReadCommandReply(j, p, reply, kFinalReplyMs, false);
    if (res == 0 && outcome == 0 && !(reply.code >= 200 && reply.code <= 299)) {
        j.SetErrorF("The listing failed: %u %s", reply.code, reply.text);
        res = 2;
    } else if (res == 2 && outcome == 0) {
        j.SetError("The listing failed: no final reply from the server (the connection was lost).");
    }
    if (res == 0)
        res = outcome;
    if (res != 0) {
        stopped = res == 1;
        Clear();  // nothing of a partial listing may be taken for the folder's content
        return res;
    }
    loaded = true;
    current = head;
    return 0;
}
