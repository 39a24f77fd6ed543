// Percent-encoding of URI and query texts, onto any writer (a type with Write(char) and GetLength()).
// The long-string writers grow by the writer rule; a fixed writer drops what does not fit (its owner
// terminates). Each function returns the number of input characters consumed.
//
// Decoding: '+' gives a blank; '%' and two characters give the byte of the two hexadecimal digits
// (either case; a character that is not a hexadecimal digit counts as 0); a decoded 0 byte is
// dropped; a '%' with fewer than two characters left before the end ends decoding without output.
// For the delimited forms the delimiter is the end: it is not consumed and never read as a digit.
#pragma once

#include "foundation/LFixedLengthStringWriterTemplate.h"
#include "foundation/LStringLongTemplate.h"

#include <cstddef>

namespace LURICodingDetail {
inline int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// Decodes text up to the first byte for which isEnd(byte) is true (the terminator always ends).
template <class TWriter, class TIsEnd>
size_t Decode(TWriter& writer, const char* text, TIsEnd isEnd)
{
    if (!text)
        return 0;
    size_t i = 0;
    while (text[i] && !isEnd(text[i])) {
        const char c = text[i];
        if (c == '+') {
            writer.Write(' ');
            ++i;
        } else if (c == '%') {
            if (!text[i + 1] || isEnd(text[i + 1]) || !text[i + 2] || isEnd(text[i + 2])) {
                // a cut escape: consume it, write nothing, stop
                ++i;
                while (text[i] && !isEnd(text[i]))
                    ++i;
                break;
            }
            const char byte = (char)(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            if (byte)
                writer.Write(byte);
            i += 3;
        } else {
            writer.Write(c);
            ++i;
        }
    }
    return i;
}
}  // namespace LURICodingDetail

// Writes byte unchanged when it is A-Z, a-z, 0-9, '!', '-', '.', '_' or '~', else '%' and two
// upper-case hexadecimal digits. Returns 1.
template <class TWriter>
size_t LURIEncodeToWriterDirect(TWriter& writer, char byte)
{
    const unsigned char b = (unsigned char)byte;
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '!' ||
        b == '-' || b == '.' || b == '_' || b == '~') {
        writer.Write((char)b);
    } else {
        static const char hex[] = "0123456789ABCDEF";
        writer.Write('%');
        writer.Write(hex[b >> 4]);
        writer.Write(hex[b & 15]);
    }
    return 1;
}

// Decodes a whole text.
template <class TWriter>
size_t LURIDecodeToWriterDirect(TWriter& writer, const char* text)
{
    return LURICodingDetail::Decode(writer, text, [](char) { return false; });
}
// Decodes up to the byte c (not consumed).
template <class TWriter>
size_t LURIDecodeToWriterDirect(TWriter& writer, const char* text, char c)
{
    return LURICodingDetail::Decode(writer, text, [c](char b) { return b == c; });
}
// Decodes up to any byte of set (not consumed). A text that starts with such a byte gives nothing.
template <class TWriter>
size_t LURIDecodeToWriterDirect(TWriter& writer, const char* text, const char* set)
{
    return LURICodingDetail::Decode(writer, text, [set](char b) {
        for (const char* s = set; s && *s; ++s)
            if (*s == b)
                return true;
        return false;
    });
}

// Decodes a whole text into a caller's buffer of size bytes (at most size - 1 kept, always
// terminated when size >= 1). Returns the number of input characters consumed.
inline size_t LURIDecodeToWriterDirect(char* out, size_t size, const char* text)
{
    if (!out || size == 0)
        return 0;
    LFixedLengthStringWriterTemplate<char> writer(out, size - 1);
    const size_t n = LURIDecodeToWriterDirect(writer, text);
    out[writer.length] = 0;
    return n;
}
