// Log-on of an FTP control connection: directly or through one of four kinds of FTP proxy, over
// plain FTP, explicit TLS (AUTH TLS, RFC 4217) or implicit TLS (TLS from the first byte).
// Every failure is written to the log; the caller words its own message to the user.
#pragma once

#include "foundation/LProcessInterface.h"
#include "net/LFileTransferProtocol.h"

#include <cstdint>

// Stored in the settings as decimal text ("Settings/FtpProxyType").
typedef int LFtpProxyType;
enum : int {
    kLFtpProxyNone = 0,
    kLFtpProxySite = 1,             // proxy log-on, then "SITE host"
    kLFtpProxyOpen = 2,             // "OPEN host"
    kLFtpProxyUserAtHost = 3,       // "USER user@host"
    kLFtpProxyLogOnUserAtHost = 4,  // proxy log-on, then "USER user@host"
};

enum {
    kLFtpLogOnHandshakeMs = 30000,  // TLS handshake of the control connection (stop checked)
};

// Closes the connection if open, sets the flags to 0, reads the proxy settings and logs on.
// server: "host" or "host:port" (the port wins over 21, or 990 with useTLS and implicitTLS).
// Through a proxy the server's name is only passed on, never resolved here; explicit TLS
// through a proxy fails (2) after the proxy connect, before anything is sent. 0 logged on,
// 1 stopped, 2 failed. The connection may stay open after a failure; the next log-on closes it.
// refused, when given, says whether the server refused the log-on itself (a 4xx or 5xx answer to
// USER or PASS), as against a failed look-up, connect, TLS check or greeting.
int ProcessFtpLogOnServer(LProcessInterface& job, LFileTransferProtocol& protocol, const char* server,
                          const char* user, const char* password, bool useTLS, bool implicitTLS,
                          bool* refused = nullptr);

// The four proxy settings of section "Settings": "ProxyHost", "ProxyUsername", the enciphered
// "ProxyPassword" and "FtpProxyType" (default 0). Buffers of 260 bytes.
void LNetGetFtpProxySettings(char* host, char* user, char* password, LFtpProxyType& type);
// Writes them; false when one could not be stored.
bool LNetSetFtpProxySettings(const char* host, const char* user, const char* password,
                             LFtpProxyType type);

// The host and port named in messages: with a ':' the part before it and the number after it
// (0 when that is not a port), otherwise the whole text and the default port.
void GetErrorReportAddressAndPort(const char* server, bool useTLS, bool implicitTLS, char* host,
                                  int& port);
