// LReadFileBuffered: a line reader over a borrowed descriptor with an 8192-byte buffer, for long
// files such as import files.
//
// A line ends at '\n', at '\r', or at "\r\n" (one line end, also across a refill of the buffer).
#pragma once

#include <stddef.h>

class LReadFileBuffered {
public:
    int fd = -1;  // borrowed; -1 means none
    char buffer[8192];
    size_t count = 0;     // bytes in buffer
    size_t position = 0;  // read position in buffer

    LReadFileBuffered() {}
    explicit LReadFileBuffered(int descriptor) : fd(descriptor) {}

    // Reads the next line into buf (at most size - 1 bytes, terminated; the rest of a longer line is
    // read and dropped). True when a line ended, or at the end of the data when the last line had
    // characters; false at the end (or on a read error) with nothing left.
    bool ReadLine(char* buf, size_t size);

private:
    // The next byte (0..255) without consuming it, refilling as needed; -1 at the end or on error.
    int Peek();
};
