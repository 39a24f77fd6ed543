/*
 * Cuts lines out of one fixed array by moving offsets over it; bytes already searched for a line
 * feed are not searched again.
 */
#include "net/LSocketLineBuffer.h"

#include <cstring>

LSocketLineBuffer::LSocketLineBuffer(size_t maxLineBytes)
    : maxLine(maxLineBytes == 0 || maxLineBytes > (size_t)kMaxLineBytes ? (size_t)kMaxLineBytes : maxLineBytes)
{
}

void LSocketLineBuffer::Added(size_t n)
{
    // A count above the free space is cut to it, so end never passes kCapacity.
    const size_t room = SpaceSize();
    end += n < room ? n : room;
}

bool LSocketLineBuffer::NextLine(const char*& line, size_t& length)
{
    if (tooLong)
        return false;
    const size_t from = scanned > start ? scanned : start;
    const char* lf = from < end ? static_cast<const char*>(memchr(data + from, '\n', end - from)) : nullptr;
    if (!lf) {
        // With maxLine 8192, an unended rest of 8191 bytes may still grow; 8192 is too long.
        if (end - start >= maxLine) {
            tooLong = true;
            return false;
        }
        // Only the start of a line is left: it moves to the front, where the next piece follows it.
        const size_t rest = end - start;
        // Overwrites lines handed out earlier: their pointers hold only until this call returns
        // false.
        if (start > 0 && rest > 0)
            memmove(data, data + start, rest);
        start = 0;
        end = rest;
        scanned = rest;
        return false;
    }
    const size_t at = (size_t)(lf - data);
    if (at - start + 1 > maxLine) {
        tooLong = true;
        return false;
    }
    size_t n = at - start;
    if (n > 0 && data[at - 1] == '\r')
        --n;
    line = data + start;
    length = n;
    start = at + 1;
    scanned = start;
    return true;
}
