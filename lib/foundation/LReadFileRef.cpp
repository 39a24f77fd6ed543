// Byte-wise line reading. The byte read after a line end is given back by a seek where the
// descriptor allows one, else kept in a one-byte push-back (pipes, sockets).
#include "foundation/LReadFileRef.h"

#include <errno.h>
#include <unistd.h>

// Takes bytes from the descriptor with one read call each, while both ReadLine overloads share one
// loop that hands the characters to a lambda. A byte kept in pushedBack is served before the
// descriptor is read again.
int LReadFileRef::GetByte()
{
    if (pushedBack >= 0) {
        int c = pushedBack;
        pushedBack = -1;
        return c;
    }
    if (fd < 0) return -1;
    unsigned char c;
    for (;;) {
        ssize_t n = read(fd, &c, 1);
        if (n == 1) return c;
        if (n < 0 && errno == EINTR) continue;
        return -1;
    }
}

void LReadFileRef::UngetByte(int c)
{
    // One slot is enough: ReadLineTo gives back at most one byte per line, and the next GetByte
    // empties the slot first.
    if (lseek(fd, -1, SEEK_CUR) < 0) pushedBack = c;
}

template <typename Put>
bool LReadFileRef::ReadLineTo(Put put)
{
    bool any = false;
    for (;;) {
        int c = GetByte();
        if (c < 0) return any;
        if (c == '\r' || c == '\n') {
            int next = GetByte();
            // Two equal characters are no pair: for "\n\n" the second is given back and ends an
            // empty line on the next call.
            bool pair = (c == '\r' && next == '\n') || (c == '\n' && next == '\r');
            if (!pair && next >= 0) UngetByte(next);
            return true;
        }
        any = true;
        put((char)c);
    }
}

bool LReadFileRef::ReadLine(char* buf, size_t size)
{
    size_t n = 0;
    bool ok = ReadLineTo([&](char c) {
        if (buf && n + 1 < size) buf[n++] = c;
    });
    if (buf && size > 0) buf[n] = 0;
    return ok;
}

bool LReadFileRef::ReadLine(LStringLongTemplate<char>& line)
{
    line.Clear();
    line.GrowToSize(kLStringFormatMinimum);
    LStringLongTemplateWriter<char> writer(line);
    bool ok = ReadLineTo([&](char c) { writer.Write(c); });
    if (line.data) line.data[line.length] = 0;
    return ok;
}
