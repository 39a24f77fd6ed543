/*
 * Turns host text into a connected socket, and for HTTPS into a secured one. The name and port are
 * resolved first, then the addresses are tried, and for HTTPS the TLS handshake runs on the open
 * socket. Each step starts only after the one before succeeded; a stop ends the chain with 1 and a
 * failure with 2. Failures set the client's last error here, and a TLS failure is also kept in the
 * socket object.
 */
#include "net/LHTTPConnect.h"

#include "net/LHTTPSocket.h"
#include "net/LIPAddress.h"

#include <cstdio>

namespace {

bool Resolve(const char* hostText, uint16_t defaultPort, LIPAddressMultiHomedWithPort& address)
{
    char host[260];
    address.port = SplitPortFromAddr(hostText ? hostText : "", host, defaultPort);
    // Port 0 marks a port that cannot be used, so it is refused together with an empty host before
    // any lookup is made.
    if (address.port == 0 || !host[0]) {
        LHTTPSetLastError("The address has no valid host or port");
        return false;
    }
    address.addresses.Resolve(host);
    if (address.addresses.count == 0) {
        LHTTPSetLastError("The server's name could not be resolved");
        return false;
    }
    return true;
}

// The handshake in slices, so that a stop is answered while a slow server negotiates.
int Handshake(LProcessInterface& job, LSSLSocketTCP& sock, unsigned ms)
{
    if (!sock.InitSSL())
        return 2;
    if (ms > kLSSLHandshakeLimit)
        ms = kLSSLHandshakeLimit;
    unsigned long long start = LSocketNow();
    for (;;) {
        int status = LTLSSessionHandshake(sock.context);
        if (status == kLTLSOK)
            return 0;
        if (status != kLTLSWouldBlock) {
            // The session may report no specific cause. The general handshake failure then takes
            // its place, so a failed handshake does not leave the socket marked as free of
            // failure.
            sock.failure = LTLSSessionFailure(sock.context);
            if (sock.failure == kLTLSFailureNone)
                sock.failure = kLTLSFailureHandshake;
            const char* text = LTLSSessionErrorText(sock.context);
            snprintf(sock.errorText, sizeof sock.errorText, "%s", text && *text ? text : "TLS handshake failed");
            return 2;
        }
        if (job.IsToStop())
            return 1;
        unsigned left = LSocketTimeLeft(start, ms);
        if (left == 0) {
            sock.failure = kLTLSFailureTimedOut;
            snprintf(sock.errorText, sizeof sock.errorText, "%s", "TLS handshake timed out");
            return 2;
        }
        short revents = 0;
        // Waits only for what the session asks for and at most one slice, so the loop soon returns
        // to the stop check. A wait that merely runs out leads to another handshake attempt.
        if (LSocketPoll(sock.sock, LTLSSessionWantEvents(sock.context), left < kLSocketSlice ? left : kLSocketSlice,
                        &revents) < 0) {
            sock.failure = kLTLSFailureClosed;
            snprintf(sock.errorText, sizeof sock.errorText, "%s", "TLS handshake failed: the connection broke");
            return 2;
        }
    }
}

}  // namespace

int ProcessHTTPConnect(LProcessInterface& job, LIPSocketTCP& sock, const char* hostText, unsigned ms)
{
    LIPAddressMultiHomedWithPort address;
    if (!Resolve(hostText, 80, address)) {
        LSocketClose(sock);
        return 2;
    }
    int r = ProcessConnect(job, sock, address, ms);
    if (r == 2)
        LHTTPSetLastError("The server could not be reached");
    return r;
}

int ProcessHTTPSConnect(LProcessInterface& job, LSSLSocketTCP& sock, const char* hostText, unsigned ms)
{
    LIPAddressMultiHomedWithPort address;
    if (!Resolve(hostText, 443, address)) {
        sock.CloseSocketAndContext();
        return 2;
    }
    int r = ProcessConnect(job, sock, hostText, address, ms);
    if (r != 0) {
        if (r == 2)
            LHTTPSetLastError("The server could not be reached");
        return r;
    }
    r = Handshake(job, sock, ms);
    if (r != 0) {
        if (r == 2)
            LHTTPSetLastError(sock.errorText[0] ? sock.errorText : "TLS handshake failed");
        // The reason is copied out before the close and put back after it, so the caller can still
        // ask the socket why the handshake failed, whatever the close does to these fields.
        LTLSFailure failure = sock.failure;
        char text[sizeof sock.errorText];
        snprintf(text, sizeof text, "%s", sock.errorText);
        sock.CloseSocketAndContext();
        sock.failure = failure;
        snprintf(sock.errorText, sizeof sock.errorText, "%s", text);
    }
    return r;
}
