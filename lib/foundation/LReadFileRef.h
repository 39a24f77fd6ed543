// LReadFileRef: a line reader over a borrowed descriptor that reads one byte at a time, for short
// files and pipes.
//
// A line ends at '\r' or '\n'; the byte after it is read too, and "\r\n" or "\n\r" count as one
// line end. Any other byte read that way is given back: on a seekable file by moving the position
// back one byte (so the descriptor stands just after the line), on a pipe or socket, where that is
// impossible, by a one-byte push-back kept in the reader, so that no byte is lost. Use one reader
// per pipe for the whole read (a new reader would not see the pushed-back byte); hence no copies.
#pragma once

#include <stddef.h>

#include "foundation/LStringLongTemplate.h"

class LReadFileRef {
public:
    int fd = -1;  // borrowed; -1 means none

    LReadFileRef() {}
    explicit LReadFileRef(int descriptor) : fd(descriptor) {}
    LReadFileRef(const LReadFileRef&) = delete;
    LReadFileRef& operator=(const LReadFileRef&) = delete;

    // Reads the next line into buf (at most size - 1 bytes, terminated; the rest of a longer line is
    // read and dropped). True when a line ended, or at the end of the data when the last line had
    // characters; false at the end (or on a read error) with nothing left.
    bool ReadLine(char* buf, size_t size);
    // The same with no length limit: line is reset, grown to 260 bytes and then by the writer rule.
    bool ReadLine(LStringLongTemplate<char>& line);

private:
    int pushedBack = -1;  // a byte read past a line end that could not be sought back, or -1
    // The next byte (0..255), or -1 at the end or on error.
    int GetByte();
    // Gives back the byte c just read.
    void UngetByte(int c);
    // Reads the line; each byte goes to put. Returns whether a line was read.
    template <typename Put>
    bool ReadLineTo(Put put);
};
