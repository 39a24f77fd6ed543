// Buffered line reading: refills with reads of up to 8192 bytes.
#include "foundation/LReadFileBuffered.h"

#include <errno.h>
#include <unistd.h>

// Serves bytes from the buffer and calls read only once position has caught up with count;
// ReadLine consumes a byte by advancing position after Peek.
int LReadFileBuffered::Peek()
{
    if (position >= count) {
        count = position = 0;
        if (fd < 0) return -1;
        for (;;) {
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return -1;
            count = (size_t)n;
            break;
        }
    }
    return (unsigned char)buffer[position];
}

bool LReadFileBuffered::ReadLine(char* buf, size_t size)
{
    size_t n = 0;
    bool any = false;
    bool ended = false;
    for (;;) {
        int c = Peek();
        if (c < 0) break;
        position++;
        if (c == '\n') {
            ended = true;
            break;
        }
        if (c == '\r') {
            // This Peek may refill the buffer, which is harmless because the '\r' is already
            // consumed.
            if (Peek() == '\n') position++;
            ended = true;
            break;
        }
        any = true;
        // One byte stays free for the terminator: size 4 stores three characters.
        if (buf && n + 1 < size) buf[n++] = (char)c;
    }
    if (buf && size > 0) buf[n] = 0;
    return ended || any;
}
