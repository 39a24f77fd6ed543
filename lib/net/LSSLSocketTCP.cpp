/*
 * Carries a TCP connection that may be upgraded to TLS, and offers cancellable connect, receive
 * and send on it. ProcessConnect comes first and stores the peer's name; InitSSL needs that name
 * to create the session, and Handshake completes it. While context is null, the Process and
 * LSocket functions hand their work to the plain descriptor's overloads; afterwards data passes
 * through Read, Write and Flush, which record the reason of a failure. Waiting loops measure from
 * one start time, so retries do not extend the limit. Results are 0 done, 1 stopped and 2 failed.
 */
#include "net/LSSLSocketTCP.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

LSSLSocketTCP::LSSLSocketTCP()
    : sock(-1), context(nullptr), resume(nullptr), failure(kLTLSFailureNone)
{
    peerName[0] = 0;
    errorText[0] = 0;
}

// resume is released here because closing leaves it alone: a saved session has to outlive the
// close inside ProcessConnect to be of use to the next connection.
LSSLSocketTCP::~LSSLSocketTCP()
{
    CloseSocketAndContext();
    LTLSSavedSessionRelease(resume);
}

// The session goes first, since its close notification still needs the open descriptor. Clearing
// peerName means that TLS cannot start again until ProcessConnect has stored a new name.
void LSSLSocketTCP::CloseSocketAndContext()
{
    if (context) {
        LTLSSessionFree(context);  // sends the close notification
        context = nullptr;
    }
    LSocketClose(sock);
    peerName[0] = 0;
}

void LSSLSocketTCP::NoteFailure(const char* text)
{
    snprintf(errorText, sizeof errorText, "%s", text && *text ? text : "TLS connection failed");
}

// Needs an open socket without a session. If that is not so, it returns false and leaves failure
// and errorText as they were.
bool LSSLSocketTCP::InitSSL()
{
    if (sock < 0 || context)
        return false;
    failure = kLTLSFailureNone;
    errorText[0] = 0;
    // Without a name the certificate could not be tied to the server, so TLS is refused before a
    // session is created.
    if (!peerName[0]) {
        failure = kLTLSFailureCertificateName;
        NoteFailure("TLS refused: no server name to check the certificate against");
        return false;
    }
    context = LTLSSessionCreateClient(sock, peerName);
    if (!context) {
        failure = kLTLSFailureHandshake;
        NoteFailure("TLS could not be set up");
        return false;
    }
    if (resume) {
        LTLSSessionSetResumption(context, resume);  // refused: a full handshake instead
        // The saved session serves one attempt, whether or not it was accepted. A later InitSSL
        // resumes only after another ResumeSessionOf.
        LTLSSavedSessionRelease(resume);
        resume = nullptr;
    }
    return true;
}

// Repeats the handshake step until it succeeds, fails or runs out of time. A time-out leaves the
// session in place, so a caller can go on with another call and do the handshake in slices.
bool LSSLSocketTCP::Handshake(unsigned ms)
{
    if (!context || sock < 0)
        return false;
    if (ms > kLSSLHandshakeLimit)
        ms = kLSSLHandshakeLimit;
    unsigned long long start = LSocketNow();
    for (;;) {
        int status = LTLSSessionHandshake(context);
        if (status == kLTLSOK) {
            failure = kLTLSFailureNone;  // an earlier slice's time-out is no failure
            errorText[0] = 0;
            return true;
        }
        if (status != kLTLSWouldBlock) {
            failure = LTLSSessionFailure(context);
            // A failed handshake must not leave "no failure" behind, so a session without a reason
            // of its own gets the general one.
            if (failure == kLTLSFailureNone)
                failure = kLTLSFailureHandshake;
            NoteFailure(LTLSSessionErrorText(context));
            return false;
        }
        unsigned long long spent = LSocketNow() - start;
        // The time is checked after a handshake step, so even ms 0 makes one attempt. It also
        // ensures that ms - spent below is above 0.
        if (spent >= ms) {
            failure = kLTLSFailureTimedOut;
            NoteFailure("TLS handshake timed out");
            return false;
        }
        unsigned left = (unsigned)(ms - spent);
        short revents = 0;
        // Polls for the direction the session asks for, reading or writing, and for one slice at
        // most. A poll that merely runs out leads to the next handshake step.
        if (LSocketPoll(sock, LTLSSessionWantEvents(context), left < kLSocketSlice ? left : kLSocketSlice,
                        &revents) < 0) {
            failure = kLTLSFailureClosed;
            NoteFailure("TLS handshake failed: the connection broke");
            return false;
        }
    }
}

// Both steps share ms: if InitSSL takes 200 of 5000 ms, Handshake gets 4800.
bool LSSLSocketTCP::ConvertSocketToSSLTimeOut(unsigned ms)
{
    unsigned long long start = LSocketNow();
    if (!InitSSL())
        return false;
    unsigned long long spent = LSocketNow() - start;
    if (spent >= ms) {
        failure = kLTLSFailureTimedOut;
        NoteFailure("TLS handshake timed out");
        return false;
    }
    return Handshake((unsigned)(ms - spent));
}

// Takes the new copy before releasing the old one, so a failure keeps an earlier saved session. It
// must run before InitSSL, which is where resume is used.
bool LSSLSocketTCP::ResumeSessionOf(const LSSLSocketTCP& other)
{
    LTLSSavedSession* saved = LTLSSessionCopySaved(other.context);
    if (!saved)
        return false;
    LTLSSavedSessionRelease(resume);
    resume = saved;
    return true;
}

long LSSLSocketTCP::Read(void* buffer, size_t n)
{
    if (!context)
        return kLTLSIOError;
    long r = LTLSSessionRead(context, buffer, n);
    // Would-block only means "not yet", so it is returned without touching failure or errorText.
    if (r < 0 && r != kLTLSWouldBlock) {
        failure = LTLSSessionFailure(context);
        NoteFailure(LTLSSessionErrorText(context));
    }
    return r;
}

// Can take fewer than n bytes. The caller must advance by the result, as ProcessSend does.
long LSSLSocketTCP::Write(const void* data, size_t n)
{
    if (!context)
        return kLTLSIOError;
    long r = LTLSSessionWrite(context, data, n);
    if (r < 0 && r != kLTLSWouldBlock) {
        failure = LTLSSessionFailure(context);
        NoteFailure(LTLSSessionErrorText(context));
    }
    return r;
}

// Pushes out what the session still holds back. Without a session nothing is held, which counts as
// done.
long LSSLSocketTCP::Flush()
{
    if (!context)
        return kLTLSOK;
    long r = LTLSSessionFlush(context);
    if (r < 0 && r != kLTLSWouldBlock) {
        failure = LTLSSessionFailure(context);
        NoteFailure(LTLSSessionErrorText(context));
    }
    return r;
}

// Bytes the session already holds come first. Otherwise the kernel's count is returned, which
// under TLS measures encrypted bytes, so it shows that something waits but not how much data it
// will yield.
size_t LSSLSocketTCP::GetBytesReady()
{
    if (context) {
        // During the handshake the waiting bytes belong to the protocol and are not reported as
        // data.
        if (!LTLSSessionIsConnected(context))
            return 0;
        size_t pending = LTLSSessionPending(context);
        if (pending > 0)
            return pending;
    }
    if (sock < 0)
        return 0;
    int n = 0;
    if (ioctl(sock, FIONREAD, &n) != 0 || n < 0)
        return 0;
    return (size_t)n;
}

long LSSLSocketTCP::ReadToCharacter(char* buffer, size_t size, const char* delimiters)
{
    long status = 0;
    return ReadToCharacter(buffer, size, delimiters, status);
}

// Reads one byte at a time so that nothing after the delimiter is taken: "OK\r\nX" with "\n"
// returns 4 and leaves the X for the next read. A result above 0 may also be a full buffer or a
// partial line, so callers must look at the last byte. status keeps the last read result that was
// not a byte.
long LSSLSocketTCP::ReadToCharacter(char* buffer, size_t size, const char* delimiters, long& status)
{
    size_t count = 0;
    status = 0;
    while (count < size) {
        long r = Read(buffer + count, 1);
        if (r == 1) {
            char c = buffer[count++];
            // strchr also finds the terminator, so without the test for c a zero byte in the data
            // would count as a delimiter.
            if (c && strchr(delimiters, c))
                return (long)count;
            continue;
        }
        status = r;
        if (r == kLTLSWouldBlock && LTLSSessionPending(context) > 0)
            continue;
        // Bytes already collected are delivered before an error or a close, which then shows up in
        // the next call.
        if (count > 0)
            return (long)count;
        // Both kinds of close return 0; status is what tells the orderly one from the cut.
        if (r == kLTLSClosedGraceful || r == kLTLSClosedAbort)
            return 0;
        return r < 0 ? r : kLTLSIOError;
    }
    return (long)count;
}

// ---------------------------------------------------------------- cancellable operations

int ProcessConnect(LProcessInterface& job, LSSLSocketTCP& sock, const char* addressText,
                   const LIPAddressWithPort& address, unsigned ms, bool kernelSendBuffer)
{
    sock.CloseSocketAndContext();
    sock.failure = kLTLSFailureNone;
    sock.errorText[0] = 0;
    // Keeps the host part for the certificate check, so "host:443" stores "host". The returned
    // port is not needed, because address already holds one.
    SplitPortFromAddr(addressText, sock.peerName, 0);
    int r = LSocketConnect(job, sock.sock, address, ms, false, false, kernelSendBuffer);
    if (r != 0)
        sock.CloseSocketAndContext();
    return r;
}

// Tries the addresses in order and moves on only after a failure (2); success or a stop ends the
// loop. ms applies to each address, so four silent ones at 5000 ms can take 20 seconds.
int ProcessConnect(LProcessInterface& job, LSSLSocketTCP& sock, const char* addressText,
                   const LIPAddressMultiHomedWithPort& address, unsigned ms)
{
    for (size_t i = 0; i < address.addresses.count && i < 4; ++i) {
        if (job.IsToStop()) {
            sock.CloseSocketAndContext();
            return 1;
        }
        LIPAddressWithPort one(address.addresses.address[i], address.port);
        int r = ProcessConnect(job, sock, addressText, one, ms);
        if (r != 2)
            return r;
    }
    sock.CloseSocketAndContext();
    return 2;
}

int ProcessWaitForDataOrClose(LProcessInterface& job, LSSLSocketTCP& sock, unsigned ms)
{
    if (sock.sock < 0)
        return 2;
    // Bytes the session has already taken from the socket do not make the descriptor readable, so
    // waiting on it could time out although data is there.
    if (sock.context && LTLSSessionPending(sock.context) > 0)
        return 0;
    return ProcessWaitForDataOrClose(job, (LIPSocketTCPRef)sock.sock, ms);
}

// Returns as soon as some data arrives, which may be less than size. Use ProcessRecvBytes for an
// exact count.
int ProcessRecvReady(LProcessInterface& job, LSSLSocketTCP& sock, void* buffer, size_t size,
                     size_t& got, unsigned ms)
{
    got = 0;
    if (size == 0)
        return 0;
    if (!sock.context)
        return ProcessRecvReady(job, (LIPSocketTCPRef)sock.sock, buffer, size, got, ms);
    unsigned long long start = LSocketNow();
    for (;;) {
        int r = ProcessWaitForDataOrClose(job, sock, LSocketTimeLeft(start, ms));
        if (r != 0)
            return r;
        size_t ready = sock.GetBytesReady();
        if (ready == 0)
            return 2;  // readable with nothing waiting: the peer closed
        long n = sock.Read(buffer, ready < size ? ready : size);
        if (n > 0) {
            got = (size_t)n;
            return 0;
        }
        // Only part of a record, or a record without data (a ticket): wait for more.
        if (n == kLTLSWouldBlock && LTLSSessionIsConnected(sock.context) && LSocketTimeLeft(start, ms) > 0)
            continue;
        return 2;
    }
}

// Here ms starts anew for each piece, so it limits the silence between pieces and not the whole
// transfer.
int ProcessRecvBytes(LProcessInterface& job, LSSLSocketTCP& sock, void* buffer, size_t size,
                     size_t& got, unsigned ms)
{
    got = 0;
    while (got < size) {
        size_t n = 0;
        int r = ProcessRecvReady(job, sock, static_cast<char*>(buffer) + got, size - got, n, ms);
        // Added before the result is tested, so got is right on failure too: 1000 bytes followed
        // by a time-out give 2 with got 1000.
        got += n;
        if (r != 0)
            return r;
    }
    return 0;
}

int ProcessRecvBytes(LProcessInterface& job, LSSLSocketTCP& sock, void* buffer, size_t size,
                     unsigned ms)
{
    size_t got = 0;
    return ProcessRecvBytes(job, sock, buffer, size, got, ms);
}

// Returns 0 with a chunk that may stop short of a delimiter, so the caller repeats until it sees
// one. closed is set only when the session ended in order and no byte was left to deliver.
int LSocketRecvToCharacter(LProcessInterface& job, LSSLSocketTCP& sock, char* buffer, size_t size,
                           size_t& got, const char* delimiters, unsigned ms, bool& closed)
{
    got = 0;
    closed = false;
    if (!sock.context)
        return LSocketRecvToCharacter(job, (LIPSocketTCPRef)sock.sock, buffer, size, got, delimiters, ms,
                                      closed);
    if (size == 0)
        return 0;
    unsigned long long start = LSocketNow();
    for (;;) {
        int r = ProcessWaitForDataOrClose(job, sock, LSocketTimeLeft(start, ms));
        if (r != 0)
            return r;
        long status = 0;
        long n = sock.ReadToCharacter(buffer, size, delimiters, status);
        if (n > 0) {
            got = (size_t)n;
            return 0;
        }
        if (n == kLTLSWouldBlock && LTLSSessionIsConnected(sock.context) && LSocketTimeLeft(start, ms) > 0)
            continue;
        // n is 0 for an orderly close and for a cut alike, so status has to decide.
        closed = status == kLTLSClosedGraceful;
        return 2;
    }
}

// Reads before it waits, so data that is already there is returned even with ms 0. The wait
// follows only when the session has nothing to give.
int LSocketRecvPiece(LProcessInterface& job, LSSLSocketTCP& sock, char* buffer, size_t size, size_t& got,
                     unsigned ms, bool& closed)
{
    if (!sock.context)
        return LSocketRecvPiece(job, (LIPSocketTCPRef)sock.sock, buffer, size, got, ms, closed);
    got = 0;
    closed = false;
    if (size == 0)
        return 0;
    unsigned long long start = LSocketNow();
    for (;;) {
        long n = sock.Read(buffer, size);
        if (n > 0) {
            got = (size_t)n;
            return 0;
        }
        // Only part of a record, or a record without data (a ticket): wait for more.
        if (n == kLTLSWouldBlock && LTLSSessionIsConnected(sock.context)) {
            int r = ProcessWaitForDataOrClose(job, sock, LSocketTimeLeft(start, ms));
            if (r != 0)
                return r;
            continue;
        }
        closed = n == kLTLSClosedGraceful;
        return 2;
    }
}

// For callers that do not need to tell an orderly close from another failure: both come back as 2.
int ProcessRecvToCharacter(LProcessInterface& job, LSSLSocketTCP& sock, char* buffer, size_t size,
                           size_t& got, const char* delimiters, unsigned ms)
{
    bool closed = false;
    return LSocketRecvToCharacter(job, sock, buffer, size, got, delimiters, ms, closed);
}

// Writes until length is 0, then flushes until the session holds nothing back. On a stop or a
// failure part of the data may already be on its way, so sending the same buffer again on this
// connection could repeat bytes.
int ProcessSend(LProcessInterface& job, LSSLSocketTCP& sock, const void* data, size_t length,
                unsigned ms)
{
    if (!sock.context)
        return ProcessSend(job, (LIPSocketTCPRef)sock.sock, data, length, ms);
    unsigned long long start = LSocketNow();
    if (job.IsToStop())
        return 1;
    const char* p = static_cast<const char*>(data);
    for (;;) {
        // Done when every byte was taken and nothing waits in the session any more.
        long n = length > 0 ? sock.Write(p, length) : sock.Flush();
        if (length == 0 && n == kLTLSOK)
            break;
        if (n > 0) {
            p += n;
            length -= (size_t)n;
            continue;
        }
        if (n != kLTLSWouldBlock)
            return 2;  // reset, closed or any other error: at once
        // The session holds back what the socket did not take: wait, then offer the same bytes.
        unsigned left = LSocketTimeLeft(start, ms);
        if (left == 0)
            return 2;
        short revents = 0;
        // The session names the direction, since TLS may have to read before it can go on writing.
        // Waiting in slices lets a stop request be noticed between polls.
        if (LSocketPoll(sock.sock, LTLSSessionWantEvents(sock.context),
                        left < kLSocketSlice ? left : (unsigned)kLSocketSlice, &revents) < 0)
            return 2;
        if (job.IsToStop())
            return 1;
        if (LSocketTimeLeft(start, ms) == 0)
            return 2;
    }
    return 0;
}
