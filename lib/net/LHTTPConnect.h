// Connecting the HTTP client: host text "host" or "host:port" (at most 259 characters).
#pragma once

#include "foundation/LProcessInterface.h"
#include "net/LSSLSocketTCP.h"
#include "net/LSocketTCP.h"

// Resolves the host (default port 80) and connects within ms (each address tried in turn).
// 0 connected, 1 stopped, 2 failed (no such host, a port that is not 1-65535, no connection);
// on 1 and 2 the socket is closed.
int ProcessHTTPConnect(LProcessInterface& job, LIPSocketTCP& sock, const char* hostText, unsigned ms);

// As ProcessHTTPConnect (default port 443), then secures the connection: the certificate must
// chain to a trusted CA and name the host. The handshake is bounded by ms (at most
// kLSSLHandshakeLimit) and answers the job's stop at least every 200 ms. A failed handshake gives
// 2 (the socket keeps the reason in GetTLSErrorText()); on 1 and 2 socket and session are closed.
int ProcessHTTPSConnect(LProcessInterface& job, LSSLSocketTCP& sock, const char* hostText, unsigned ms);
