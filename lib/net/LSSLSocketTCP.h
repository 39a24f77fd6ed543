// A TCP socket that starts plain and can be turned into a TLS client after it connected.
// With no TLS session (context) the operations act on the descriptor; with one they go through
// the session. Never turned back from secured to plain: nothing falls back to plain text.
//
// The certificate is checked against peerName (host name or IP address), which the connect
// operations set from the host part of the address text; a socket with an empty peerName is
// never secured. A failed handshake leaves the reason in GetTLSErrorText() and
// GetTLSFailure() until the next InitSSL or connect (also after CloseSocket()).
#pragma once

#include "LTLSOpenSSL.h"
#include "foundation/LProcessInterface.h"
#include "net/LIPAddress.h"
#include "net/LSocketLineReader.h"
#include "net/LSocketTCP.h"

#include <cstddef>

enum {
    kLSSLHandshakeLimit = 60000,  // ms: the longest any handshake may take, whatever the caller asks
};

class LSSLSocketTCP {
public:
    int sock;                  // -1 when closed
    LTLSSession* context;      // null while plain; exists only while sock is open
    char peerName[260];        // the name the certificate must match; empty when closed
    LTLSSavedSession* resume;  // offered for resumption by the next InitSSL (owned)
    LTLSFailure failure;       // why the last TLS step failed
    char errorText[300];       // the same in words ("" when none)

    LSSLSocketTCP();
    ~LSSLSocketTCP();
    LSSLSocketTCP(const LSSLSocketTCP&) = delete;
    LSSLSocketTCP& operator=(const LSSLSocketTCP&) = delete;

    // Ends the TLS session (close notification), closes the descriptor, frees the session and
    // empties peerName. The object can connect again.
    void CloseSocketAndContext();
    void CloseSocket() { CloseSocketAndContext(); }

    // False when no descriptor is open, a session exists already, peerName is empty or the
    // library failed. Otherwise sets up a client session (minimum TLS 1.2, certificate checked
    // against the trusted CAs and peerName, SNI for host names, no client certificate).
    bool InitSSL();
    // Runs the handshake, waiting on the descriptor between steps, for at most ms (and never
    // more than kLSSLHandshakeLimit). True only when it completed and the certificate passed
    // (the failure is then cleared); when ms passed first, the failure is kLTLSFailureTimedOut
    // and the handshake may be continued by another call. It does not ask the job to stop: its
    // limit bounds it.
    bool Handshake(unsigned ms);
    // InitSSL, then Handshake with what is left of ms. False: the connection is not usable.
    bool ConvertSocketToSSLTimeOut(unsigned ms);

    // Makes the next InitSSL offer other's TLS session for resumption (data connections resume
    // the control connection's session). False when other has none to give yet.
    bool ResumeSessionOf(const LSSLSocketTCP& other);
    bool IsSessionResumed() const { return LTLSSessionWasResumed(context); }
    bool IsSecured() const { return context != nullptr; }
    const char* GetTLSErrorText() const { return errorText; }
    LTLSFailure GetTLSFailure() const { return failure; }

    // One read or write through the session: bytes processed, or a negative status of
    // LTLSOpenSSL.h (kLTLSIOError without a session).
    long Read(void* buffer, size_t n);
    long Write(const void* data, size_t n);
    // Sends what the TLS session still holds back: kLTLSOK when nothing waits.
    long Flush();
    // Bytes a read gets without waiting: with a session that is not connected 0; decoded
    // bytes held by the session; otherwise the descriptor's waiting bytes.
    size_t GetBytesReady();
    // Reads byte by byte until a stored byte (not NUL) is in delimiters or size bytes were
    // stored; returns the count. Nothing stored: 0 when the peer closed, else the negative
    // status (kLTLSWouldBlock when it must wait). status: the status of the last read.
    long ReadToCharacter(char* buffer, size_t size, const char* delimiters);
    long ReadToCharacter(char* buffer, size_t size, const char* delimiters, long& status);

private:
    void NoteFailure(const char* text);
};

// The cancellable operations over LSSLSocketTCP: results and limits as for the plain ones.
// Connect: an open socket is closed with its session first; peerName becomes the host part
// of addressText; no stop check before the connect starts; the receive buffer keeps the
// system size, and so does the send buffer with kernelSendBuffer (LSocketConnect). A stop or
// failure closes socket and session.
int ProcessConnect(LProcessInterface& job, LSSLSocketTCP& sock, const char* addressText,
                   const LIPAddressWithPort& address, unsigned ms, bool kernelSendBuffer = false);
int ProcessConnect(LProcessInterface& job, LSSLSocketTCP& sock, const char* addressText,
                   const LIPAddressMultiHomedWithPort& address, unsigned ms);
// 0 at once when the session holds decoded bytes; else the plain wait on the descriptor.
int ProcessWaitForDataOrClose(LProcessInterface& job, LSSLSocketTCP& sock, unsigned ms);
int ProcessRecvReady(LProcessInterface& job, LSSLSocketTCP& sock, void* buffer, size_t size,
                     size_t& got, unsigned ms);
int ProcessRecvBytes(LProcessInterface& job, LSSLSocketTCP& sock, void* buffer, size_t size,
                     size_t& got, unsigned ms);
int ProcessRecvBytes(LProcessInterface& job, LSSLSocketTCP& sock, void* buffer, size_t size,
                     unsigned ms);
int ProcessRecvToCharacter(LProcessInterface& job, LSSLSocketTCP& sock, char* buffer, size_t size,
                           size_t& got, const char* delimiters, unsigned ms);
// closed: a 2 was the peer's orderly close (plain: end of stream; TLS: close notification).
int LSocketRecvToCharacter(LProcessInterface& job, LSSLSocketTCP& sock, char* buffer, size_t size,
                           size_t& got, const char* delimiters, unsigned ms, bool& closed);
// As the plain LSocketRecvPiece; with TLS one read of the session, which gives the plaintext of
// at most one record (closed: the close notification came).
int LSocketRecvPiece(LProcessInterface& job, LSSLSocketTCP& sock, char* buffer, size_t size, size_t& got,
                     unsigned ms, bool& closed);
// Sends all bytes. Stop before anything is sent or between slices: 1. The peer reset the
// connection, any other error, or more than ms since the start: 2. Waits poll the descriptor in
// slices of at most 200 ms; with TLS a would-block retries the same bytes after the wait.
int ProcessSend(LProcessInterface& job, LSSLSocketTCP& sock, const void* data, size_t length,
                unsigned ms);

template <class Writer>
int ProcessRecvLineToWriter(LProcessInterface& job, LSSLSocketTCP& sock, Writer& writer, unsigned ms)
{
    return LSocketReadLine(writer, [&](char* buffer, size_t size, size_t& got, bool& closed) {
        return LSocketRecvToCharacter(job, sock, buffer, size, got, "\n", ms, closed);
    });
}
