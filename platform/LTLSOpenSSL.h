// TLS client sessions over a connected, non-blocking socket descriptor (OpenSSL 3 underneath;
// no other file calls OpenSSL). The socket's I/O goes through our own callbacks: every send
// uses MSG_NOSIGNAL, so a peer that went away gives an error, never SIGPIPE.
//
// Statuses (the values the engine distinguishes):
//   kLTLSWouldBlock      the step needs the descriptor to become readable/writable
//                        (LTLSSessionWantEvents says which); repeat it later.
//   kLTLSClosedGraceful  the peer ended the TLS session (close notification) or the stream.
//   kLTLSClosedAbort     the peer reset the connection or closed it without ending the TLS
//                        session (in the middle of a record).
//   kLTLSIOError         anything else (handshake failure, bad certificate, protocol error).
// After a failure LTLSSessionErrorText gives the reason in words.
//
// Trust: the server's certificate must chain to the system store (which SSL_CERT_FILE and
// SSL_CERT_DIR replace, as everywhere in OpenSSL) or to the extra CA file set by
// LTLSSetExtraCAFile, and must name the peer (a host name, or an IP address as an IP SAN).
// Minimum protocol TLS 1.2. The peer name is sent as SNI unless it is an IP address.
#pragma once

#include <cstddef>

enum {
    kLTLSOK = 0,
    kLTLSWouldBlock = -9803,
    kLTLSClosedGraceful = -9805,
    kLTLSClosedAbort = -9806,
    kLTLSIOError = -36,
};

// Why a handshake failed, when it did.
enum LTLSFailure {
    kLTLSFailureNone = 0,
    kLTLSFailureCertificateUntrusted,  // no chain to a trusted CA (self-signed, unknown issuer)
    kLTLSFailureCertificateExpired,    // expired or not yet valid
    kLTLSFailureCertificateName,       // the certificate does not name the peer
    kLTLSFailureCertificateOther,      // any other verification failure
    kLTLSFailureHandshake,             // protocol failure (alert, no common version, not TLS)
    kLTLSFailureClosed,                // the peer closed the connection (or it broke)
    kLTLSFailureReset,                 // the peer reset the connection
    kLTLSFailureTimedOut,              // the handshake did not complete within its limit
};

struct LTLSSession;       // one client session; owned by whoever created it
struct LTLSSavedSession;  // a resumable session copied from a connected one; reference counted

// A process-wide CA file trusted in addition to the system store (null or "" for none).
void LTLSSetExtraCAFile(const char* path);

// Creates a client session on fd (borrowed: never closed here) that checks the certificate
// against peerName. Null when peerName is null or empty (nothing to check the certificate
// against) or the library failed.
LTLSSession* LTLSSessionCreateClient(int fd, const char* peerName);
// Sends a close notification when the session is connected (once, without waiting) and frees.
void LTLSSessionFree(LTLSSession* session);
void LTLSSessionSendCloseNotify(LTLSSession* session);

// Offers a saved session for resumption; only before the first handshake step. False when the
// session cannot be offered (nothing changes then, the handshake simply makes a new session).
bool LTLSSessionSetResumption(LTLSSession* session, LTLSSavedSession* saved);
// The session to resume on another connection to the same server; null when there is none
// yet. Under TLS 1.3 it exists only once the server's ticket was read (after the first read).
LTLSSavedSession* LTLSSessionCopySaved(LTLSSession* session);
void LTLSSavedSessionRelease(LTLSSavedSession* saved);
// True when the handshake resumed the offered session.
bool LTLSSessionWasResumed(LTLSSession* session);

// One handshake step: kLTLSOK when the handshake completed (and the certificate was accepted),
// else a status as above (kLTLSWouldBlock: call again when LTLSSessionWantEvents is ready).
int LTLSSessionHandshake(LTLSSession* session);
// POLLIN and/or POLLOUT: what the last step that returned kLTLSWouldBlock waits for.
short LTLSSessionWantEvents(LTLSSession* session);

// At most n bytes: the count (> 0) or a negative status. Write takes the same buffer again
// after kLTLSWouldBlock (the part held back is sent first). Write gathers up to four records
// into one send; what the socket did not take waits in the session and goes out before
// anything else: LTLSSessionFlush sends it (before the socket is shut down, for one).
long LTLSSessionRead(LTLSSession* session, void* buffer, size_t n);
long LTLSSessionWrite(LTLSSession* session, const void* data, size_t n);
// kLTLSOK once nothing waits to be sent, kLTLSWouldBlock (wait for POLLOUT), or a failure.
long LTLSSessionFlush(LTLSSession* session);
// Decoded bytes that a read returns without touching the descriptor.
size_t LTLSSessionPending(LTLSSession* session);
// Handshake done, no failure, and the peer has not ended the session.
bool LTLSSessionIsConnected(LTLSSession* session);

LTLSFailure LTLSSessionFailure(LTLSSession* session);
// The reason of the last failure in words ("" when none). Valid until the session is freed.
const char* LTLSSessionErrorText(LTLSSession* session);
// The protocol of a connected session, e.g. "TLSv1.3".
const char* LTLSSessionProtocol(LTLSSession* session);
