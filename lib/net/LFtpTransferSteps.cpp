// Shared steps of the one-file transfers. Replies that a transfer leaves owed are counted, not
// guessed, in the control connection's one account: every NOOP sent beside the transfer adds
// one, the transfer adds its final reply, ABOR adds its own; each is read with a bounded wait,
// and a missing one closes the connection rather than leaving a late reply to answer the next
// command.
#include "net/LFtpTransferSteps.h"

#include "foundation/LLog.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFtpTransfer.h"
#include "net/LSSLSocketTCP.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>

int LFtpOpenBinaryDataConnection(LProcessInterface& job, LFileTransferProtocol& p, LSSLSocketTCP& data)
{
    if (int res = ProcessFtpProtectDataConnections(job, p))
        return res;
    int res = ProcessFtpSetTransferType(job, p, 'I');
    if (res != 0)
        return res;
    return ProcessFtpOpenPassiveDataConnection(job, p, data, false, 20000);
}

// ---------------------------------------------------------------- progress

LFtpTransferProgress::LFtpTransferProgress(LProcessInterface& job, const char* name, uint64_t total,
                                           uint64_t start)
    : job_(job), name_(name), total_(total), step_(0), next_(start)
{
    const uint64_t pieces = (total + kLFtpTransferPieceBytes - 1) / kLFtpTransferPieceBytes;
    if (pieces > 99)
        step_ = (pieces / 100) * kLFtpTransferPieceBytes;
}

void LFtpTransferProgress::Update(uint64_t done)
{
    if (total_ == 0)
        return;  // unknown size (or nothing to send): no fraction to show
    if (step_ != 0 && done < next_)
        return;
    while (step_ != 0 && next_ <= done)
        next_ += step_;
    double fraction = (double)done / (double)total_;
    if (fraction > 1.0)
        fraction = 1.0;
    job_.SetStatusF(1, "%s: %2.0f%%", name_, fraction * 100.0);
    job_.SetProgress(fraction);
}

// ---------------------------------------------------------------- owed replies

void LFtpTransferReplies::Note(const LFtpReply& reply)
{
    if (reply.IsPreliminary() || reply.besideTransfer)
        return;
    if (!haveFinal) {
        haveFinal = true;
        finalReply = reply;
    }
}

int LFtpTransferReplies::KeepAlive(LProcessInterface& job, LFileTransferProtocol& p)
{
    const unsigned long long now = LSocketNow();
    if (now - lastNoop < noopIntervalMs)
        return 0;
    lastNoop = now;
    if (!p.IsOpen())
        return 0;
    int res = ProcessFtpSendCommand(job, p, "NOOP\r\n", kLFtpTransferCommandMs);
    if (res == 1)
        return 1;
    if (res != 0)
        return 0;  // a failed send is ignored here; the final reply decides
    LFtpReply reply;
    res = ProcessFtpReadReply(job, p, reply, kLFtpTransferNoopReplyMs);
    if (res == 1)
        return 1;
    if (res == 0)
        Note(reply);
    return 0;  // no answer yet: it stays owed
}

int LFtpTransferReplies::ReadOwed(LProcessInterface& job, LFileTransferProtocol& p, unsigned ms)
{
    unsigned preliminary = 0;
    while (p.reader.besideOwed > 0 || !haveFinal) {
        LFtpReply reply;
        int res = p.IsOpen() ? ProcessFtpReadReply(job, p, reply, ms) : 2;
        if (res != 0) {
            if (p.IsOpen()) {
                if (res == 1)
                    LOGERROR("Stopped while the server still owed replies; the connection was closed.");
                else
                    LOGERROR("The server did not send a reply it owed; the connection was closed.");
                p.CloseConnection();
            }
            return res;
        }
        preliminary = reply.IsPreliminary() ? preliminary + 1 : 0;
        if (preliminary > kLFtpMaxPreliminary) {
            LOGERROR("The server sent preliminary replies without end; the connection was closed.");
            p.CloseConnection();
            return 2;
        }
        Note(reply);
    }
    return 0;
}

// Sends NOOP and reads replies until its 200: replies that came late (an ABOR's 225 or 226)
// are passed over. False, with the connection closed, when no 200 came.
static bool Resynchronise(LFileTransferProtocol& p)
{
    LProcessInterfaceVoid never;
    if (!p.IsOpen() || ProcessFtpSendCommand(never, p, "NOOP\r\n", kLFtpTransferCommandMs) != 0)
        return false;
    for (int late = 0; late < 4; ++late) {
        LFtpReply reply;
        if (ProcessFtpReadReply(never, p, reply, kLFtpTransferAbortReplyMs) != 0)
            break;
        if (reply.code == 200)
            return true;
    }
    if (p.IsOpen()) {
        LOGERROR("The server's replies are out of step; the connection was closed.");
        p.CloseConnection();
    }
    return false;
}

void LFtpAbortTransfer(LFileTransferProtocol& p, LSSLSocketTCP& data, LFtpTransferReplies& replies,
                       char* errorText)
{
    LProcessInterfaceVoid never;
    const bool sent = p.IsOpen() && ProcessFtpSendCommand(never, p, "ABOR\r\n", kLFtpTransferAbortSendMs) == 0;
    // Servers that read the control connection only between transfers see ABOR once the data
    // connection is gone.
    data.CloseSocketAndContext();
    if (!sent) {
        p.CloseConnection();
        return;
    }
    if (replies.ReadOwed(never, p, kLFtpTransferAbortReplyMs) != 0)
        return;
    // RFC 959 asks for the transfer's reply and then ABOR's own; some servers send only one.
    // When the second does not come soon, a NOOP shows where the replies stand.
    LFtpReply abor;
    if (ProcessFtpReadReply(never, p, abor, kLFtpTransferAborOwnReplyMs) != 0) {
        if (p.IsOpen())
            Resynchronise(p);
        return;
    }
    if (abor.code != 225 && abor.code != 226 && abor.code != 426)
        LFtpCopyErrorText(errorText, abor.text);
}

// ---------------------------------------------------------------- data

LFtpRecvResult LFtpRecvDataPiece(LProcessInterface& job, LSSLSocketTCP& data, void* buffer, size_t size,
                                 size_t& got, unsigned ms)
{
    got = 0;
    if (job.IsToStop())
        return kLFtpRecvStopped;
    const unsigned long long start = LSocketNow();
    for (bool first = true;; first = false) {
        // The first read is tried at once: while data streams in, a wait would only cost time.
        int res = first && !data.IsSecured() ? 0 : ProcessWaitForDataOrClose(job, data, LSocketTimeLeft(start, ms));
        if (res == 1)
            return kLFtpRecvStopped;
        if (res != 0)
            return kLFtpRecvFailed;
        if (!data.IsSecured()) {
            ssize_t n = recv(data.sock, buffer, size, 0);
            if (n > 0) {
                got = (size_t)n;
                return kLFtpRecvData;
            }
            if (n == 0)
                return kLFtpRecvEnd;
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return kLFtpRecvFailed;
        } else {
            long n = data.Read(buffer, size);
            if (n > 0) {
                got = (size_t)n;
                return kLFtpRecvData;
            }
            if (n == kLTLSClosedGraceful)
                return kLFtpRecvEnd;
            if (n == kLTLSClosedAbort)
                return data.GetTLSFailure() == kLTLSFailureReset ? kLFtpRecvFailed : kLFtpRecvEndNoNotify;
            if (n != kLTLSWouldBlock)
                return kLFtpRecvFailed;
        }
        if (LSocketTimeLeft(start, ms) == 0)
            return kLFtpRecvFailed;
    }
}

void LFtpCloseUploadData(LSSLSocketTCP& data)
{
    if (data.sock < 0)
        return;
    const unsigned long long start = LSocketNow();
    if (data.context) {
        LTLSSessionSendCloseNotify(data.context);
        // The notification may wait in the session behind a full socket: out before the shutdown.
        while (data.Flush() == kLTLSWouldBlock && LSocketTimeLeft(start, kLFtpTransferUploadCloseMs) > 0) {
            short revents = 0;
            if (LSocketPoll(data.sock, POLLOUT, kLSocketSlice, &revents) < 0)
                break;
        }
    }
    shutdown(data.sock, SHUT_WR);
    // Whatever the server still sends (TLS tickets, its close notification) is read, so that the
    // close is not a reset that could make the server drop the file's last bytes.
    char sink[4096];
    while (LSocketTimeLeft(start, kLFtpTransferUploadCloseMs) > 0) {
        short revents = 0;
        int ready = LSocketPoll(data.sock, POLLIN, kLSocketSlice, &revents);
        if (ready < 0)
            break;
        if (ready == 0)
            continue;
        if (data.context) {  // through TLS, so that session tickets are taken in
            long n = data.Read(sink, sizeof sink);
            if (n <= 0 && n != kLTLSWouldBlock)
                break;
        } else {
            ssize_t n = recv(data.sock, sink, sizeof sink, 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                break;
        }
    }
    data.CloseSocketAndContext();
}

void LFtpCopyErrorText(char* errorText, const char* text)
{
    if (!errorText)
        return;
    size_t n = text ? strlen(text) : 0;
    if (n > 259)
        n = 259;
    memcpy(errorText, text ? text : "", n);
    errorText[n] = 0;
}
