// LSocketLineBuffer: the lines of a stream that is read in large pieces (a data connection,
// which belongs to one reader until the server closes it). A piece is read into Space(),
// Added() takes it in, and NextLine() hands out every complete line in place, without its LF or
// CR LF, until only the start of a line is left; that start moves to the front before the next
// piece, so a line end split across pieces (a CR at the end of one, its LF in the next) is seen
// whole. A line longer than maxLineBytes with its line end, or an unended rest that has reached
// maxLineBytes, makes IsLineTooLong() true and NextLine() hands out nothing more.
#pragma once

#include <cstddef>

class LSocketLineBuffer {
public:
    enum { kCapacity = 65536,       // bytes taken from the stream at most in one read
           kMaxLineBytes = 8192 };  // the largest maxLineBytes (a larger one is cut to it)

    explicit LSocketLineBuffer(size_t maxLineBytes);

    // Where the next piece goes and how much fits: never 0 while IsLineTooLong() is false and
    // NextLine() has handed out every complete line.
    char* Space() { return data + end; }
    size_t SpaceSize() const { return (size_t)kCapacity - end; }
    void Added(size_t n);

    // The next complete line (length without the line end; empty lines too). False when none
    // is complete yet or a line is too long.
    bool NextLine(const char*& line, size_t& length);
    bool IsLineTooLong() const { return tooLong; }

    // What is left after the last line end: a last line the stream ended without an end, as it
    // came (a CR at its end included).
    const char* Rest(size_t& length) const
    {
        length = end - start;
        return data + start;
    }

private:
    char data[kCapacity];
    size_t maxLine;
    size_t start = 0;    // the first byte not handed out
    size_t end = 0;      // one past the last byte taken in
    size_t scanned = 0;  // bytes before this one hold no LF after start
    bool tooLong = false;
};
