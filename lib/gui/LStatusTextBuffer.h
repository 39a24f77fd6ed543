// LStatusTextBuffer: the text of a status pane, 4096 bytes of UTF-8 lines, each line with the
// log type it was written with. Plain data; its owner guards it.
#pragma once

#include <stddef.h>

class LStatusTextBuffer {
public:
    static constexpr size_t kSize = 4096;
    static constexpr size_t kLineMaximum = 259;  // bytes of one line, its line feed included

    // Appends "when\ttext\n" (cut between characters to kLineMaximum bytes, always ending in
    // the line feed) of the type. When the text and a longest line would reach kSize, the
    // first 2048 bytes go first, up to the end of the line they end in (or, in a line longer
    // than what is left, up to the next character), so the kept text starts on a whole line.
    void Append(const char* when, const char* text, unsigned char type);
    void Clear() { length = 0; }

    const char* Text() const { return text; }  // not NUL-terminated; Length() bytes
    size_t Length() const { return length; }
    // The type of the line that byte index belongs to.
    unsigned char TypeAt(size_t index) const { return types[index]; }

    // The line as Append stores it, into out (at least kLineMaximum + 1 bytes, NUL-terminated).
    // Its length in bytes.
    static size_t FormatLine(char* out, const char* when, const char* text);

private:
    void DropFront();

    char text[kSize] = {};
    unsigned char types[kSize] = {};
    size_t length = 0;
};
