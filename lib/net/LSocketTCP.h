// Blocking, cancellable TCP over plain descriptors. Every operation takes the job interface
// first and returns 0 (done), 1 (stopped: job.IsToStop() was true) or 2 (failed). Limits are
// milliseconds on the monotonic clock. No wait lasts longer than 200 ms without IsToStop().
// Sockets are non-blocking and close-on-exec; every send uses MSG_NOSIGNAL, so a peer that went
// away gives an error (2), never SIGPIPE. Nothing is logged; callers word the message.
#pragma once

#include "foundation/LProcessInterface.h"
#include "net/LIPAddress.h"
#include "net/LSocketLineReader.h"

#include <cstddef>
#include <sys/socket.h>

typedef int LIPSocketTCP;     // a socket descriptor owned by its holder, -1 when none is open
typedef int LIPSocketTCPRef;  // the same descriptor lent to one operation

enum {
    kLSocketSlice = 200,              // ms between two IsToStop() calls while waiting
    kLSocketSendBuffer = 0x40000,     // 256 KB
    kLSocketReceiveBuffer = 0x80000,  // 512 KB
};

// Closes an open descriptor and sets it to -1 (already closed: nothing happens).
void LSocketClose(LIPSocketTCP& sock);

// Connects to one address: an open socket is closed first; stop before the socket is made: 1;
// refused, unreachable, 255.255.255.255 or no answer within ms (checked in 200 ms slices): 2.
// On 1 or 2 the socket is closed (-1).
int ProcessConnect(LProcessInterface& job, LIPSocketTCP& sock, const LIPAddressWithPort& address,
                   unsigned ms);
// Tries each resolved address in order, each with the full limit; the first result that is not 2
// is returned; 2 when none connected or there is none.
int ProcessConnect(LProcessInterface& job, LIPSocketTCP& sock,
                   const LIPAddressMultiHomedWithPort& address, unsigned ms);

// 0 when readable (data or the peer's close), 1 stopped (also before the first slice), 2 on
// time-out or a closed descriptor (-1).
int ProcessWaitForDataOrClose(LProcessInterface& job, LIPSocketTCPRef sock, unsigned ms);
// Waits, then one receive of at most size bytes; got is the count. The peer's close or an
// error: 2. size 0: 0 at once with got 0.
int ProcessRecvReady(LProcessInterface& job, LIPSocketTCPRef sock, void* buffer, size_t size,
                     size_t& got, unsigned ms);
// Exactly size bytes (each wait with the full limit); got is the total also on failure.
int ProcessRecvBytes(LProcessInterface& job, LIPSocketTCPRef sock, void* buffer, size_t size,
                     size_t& got, unsigned ms);
// Peeks at most size bytes and consumes those up to and including the first one that is in
// delimiters (NUL is never a delimiter), or all peeked when none is; got is the count consumed.
// Nothing there (the peer closed, or an error): 2.
int ProcessRecvToCharacter(LProcessInterface& job, LIPSocketTCPRef sock, char* buffer, size_t size,
                           size_t& got, const char* delimiters, unsigned ms);
// Sends all bytes. Stop before anything is sent or between slices: 1. An error, or ms spent in
// slices in which the peer took nothing: 2.
int ProcessSend(LProcessInterface& job, LIPSocketTCPRef sock, const void* data, size_t length,
                unsigned ms);

// As ProcessRecvToCharacter; closed tells whether a 2 was the peer's orderly close.
int LSocketRecvToCharacter(LProcessInterface& job, LIPSocketTCPRef sock, char* buffer, size_t size,
                           size_t& got, const char* delimiters, unsigned ms, bool& closed);
// Whatever has arrived, up to size bytes, for a reader that owns the stream to its end (a data
// connection): reads at once when bytes wait and waits (with stop checks) only when none do.
// got is the count. 2 on time-out, an error or the peer's close (closed true for an orderly
// one); 1 stopped while waiting. size 0: 0 at once with got 0.
int LSocketRecvPiece(LProcessInterface& job, LIPSocketTCPRef sock, char* buffer, size_t size, size_t& got,
                     unsigned ms, bool& closed);

// Reads one line into writer (appended; the text is terminated afterwards). Chunks of at most
// 48 bytes, each with the full limit; the LF and a CR before it are dropped; a CR inside the
// line is kept. A last line that the peer closed without a line end is delivered (0); a
// time-out, an error or a stop in the middle of a line gives 2 or 1, never a partial line.
// A fixed writer keeps what fits; the rest of the line is read and dropped.
template <class Writer>
int ProcessRecvLineToWriter(LProcessInterface& job, LIPSocketTCPRef sock, Writer& writer, unsigned ms)
{
    return LSocketReadLine(writer, [&](char* buffer, size_t size, size_t& got, bool& closed) {
        return LSocketRecvToCharacter(job, sock, buffer, size, got, "\n", ms, closed);
    });
}

// --- shared by the TLS socket

// Milliseconds on the monotonic clock.
unsigned long long LSocketNow();
// What is left of a limit of ms that started at start (0 when spent).
unsigned LSocketTimeLeft(unsigned long long start, unsigned ms);
// Makes a non-blocking, close-on-exec IPv4 stream socket with the send buffer set (and the
// receive buffer when bigReceive) and connects it as ProcessConnect does. stopFirst: the stop
// check before the socket is made. kernelSendBuffer: the send buffer is left to the kernel,
// which sizes it to the connection (a size set once stays fixed, and no larger than wmem_max);
// its unsent part is held to kLSocketSendBuffer (TCP_NOTSENT_LOWAT).
int LSocketConnect(LProcessInterface& job, LIPSocketTCP& sock, const LIPAddressWithPort& address,
                   unsigned ms, bool stopFirst, bool bigReceive, bool kernelSendBuffer = false);
// One wait of at most ms for events on sock (poll): >0 ready (revents set), 0 idle, <0 error.
int LSocketPoll(int sock, short events, unsigned ms, short* revents);
