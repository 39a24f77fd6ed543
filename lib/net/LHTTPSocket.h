// What the HTTP client needs from a socket, for the plain descriptor (LIPSocketTCP) and the
// TLS socket alike, plus the client's size limits and its failure text.
//
// Size limits: a server decides how much it sends, so every read of its answer is bounded. A
// line longer than kLHTTPHeaderLineLimit, a head (status line and headers) longer than
// kLHTTPHeaderLimit, a body in memory longer than kLHTTPResponseLimit and a body written to a
// file longer than kLHTTPDownloadLimit each fail the request (2) with their own text.
#pragma once

#include "foundation/LFixedLengthStringWriterTemplate.h"
#include "foundation/LProcessInterface.h"
#include "net/LSSLSocketTCP.h"
#include "net/LSocketTCP.h"

#include <cstddef>

enum : unsigned long long {
    kLHTTPHeaderLineLimit = 8192,               // bytes of one status or header line
    kLHTTPHeaderLimit = 65536,                  // bytes of the whole head
    kLHTTPResponseLimit = 16ull * 1024 * 1024,  // bytes of an answer's body kept in memory
    kLHTTPDownloadLimit = 0xFFFFFFFFull,        // bytes of a body written to a file
};

// The reason of the last HTTP failure on this thread, in words ("" when the last request had
// none). Every public HTTP operation clears it when it starts. Nothing is logged or shown:
// callers that report a failure may use the text.
const char* LHTTPGetLastErrorText();
void LHTTPSetLastError(const char* text);
void LHTTPClearLastError();

// True when text holds a CR or LF (text that would end a request line or header early).
bool LHTTPHasLineBreak(const char* text);

inline bool LHTTPSocketIsOpen(const LIPSocketTCP& sock) { return sock >= 0; }
inline bool LHTTPSocketIsOpen(const LSSLSocketTCP& sock) { return sock.sock >= 0; }
inline bool LHTTPSocketIsSecured(const LIPSocketTCP&) { return false; }
inline bool LHTTPSocketIsSecured(const LSSLSocketTCP& sock) { return sock.IsSecured(); }
inline void LHTTPSocketClose(LIPSocketTCP& sock) { LSocketClose(sock); }
inline void LHTTPSocketClose(LSSLSocketTCP& sock) { sock.CloseSocketAndContext(); }

// One receive of at most size bytes within ms: 0 with got > 0 (data), 0 with got 0 (the
// peer's orderly close: end of stream, with TLS the close notification), 1 stopped, 2 a
// time-out, a reset, a TLS connection cut without its close notification, or a closed socket.
int LHTTPRecvPiece(LProcessInterface& job, LIPSocketTCP& sock, void* buffer, size_t size,
                   size_t& got, unsigned ms);
int LHTTPRecvPiece(LProcessInterface& job, LSSLSocketTCP& sock, void* buffer, size_t size,
                   size_t& got, unsigned ms);

// Reads one status or header line (line end dropped) into line, of which at most lineSize - 1
// bytes are kept (the rest of a longer line is read and dropped, as long as the line stays
// within kLHTTPHeaderLineLimit). headBytes counts the bytes of the head read so far; a line
// beyond either limit fails (2). Each chunk waits at most ms. Results as ProcessRecvLineToWriter.
int LHTTPReadHeadLine(LProcessInterface& job, LIPSocketTCP& sock, char* line, size_t lineSize,
                      size_t& headBytes, unsigned ms);
int LHTTPReadHeadLine(LProcessInterface& job, LSSLSocketTCP& sock, char* line, size_t lineSize,
                      size_t& headBytes, unsigned ms);

// The status code of a status line "HTTP/x.y code text". False (with the last-error text set)
// when the line is not an HTTP status line.
bool LHTTPParseStatusLine(const char* line, int& status);

// A Content-Length value: decimal digits, optionally followed by blanks. False for anything else
// (an empty value, a sign, other text, or a number that does not fit).
bool LHTTPParseLength(const char* text, unsigned long long& length);
