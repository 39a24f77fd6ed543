// Base64 (the RFC 4648 alphabet) encoder and decoder.
//
// Encoding: every 3 bytes give 4 characters, the most significant 6 bits first; unless
// LBASE64_NO_LINE_BREAKS, CR LF follows every 19th complete group (76 characters); a final 1 or
// 2 bytes give 2 or 3 characters, filled up to 4 with '=' unless LBASE64_NO_PADDING.
// Decoding: characters outside the alphabet ('=', CR, LF, blanks...) are skipped; the text ends
// at its length or at a zero byte; a final 2 or 3 characters give 1 or 2 bytes, a single final
// character nothing. Decoding never fails.
#pragma once

#include <stddef.h>

#include "foundation/LFixedLengthStringWriterTemplate.h"
#include "foundation/LStringLongTemplate.h"
#include "foundation/LVector.h"

enum {
    LBASE64_NO_PADDING = 1,      // leave out the '=' fill
    LBASE64_NO_LINE_BREAKS = 2,  // leave out the CR LF after every 76 characters
};

extern const char s_chBase64EncodingTable[65];

// An upper bound of the encoded length of length bytes (terminator not counted).
size_t Base64EncodeGetRequiredLength(size_t length, int flags);

// Writes the text onto writer, any type with Write(char) (a long-string writer or a fixed
// writer). Nothing for null data.
template <class TWriter>
void LBase64Encode(const void* data, size_t length, TWriter& writer, int flags)
{
    if (!data)
        return;
    const unsigned char* in = static_cast<const unsigned char*>(data);
    size_t groups = 0;
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        unsigned v = (unsigned(in[i]) << 16) | (unsigned(in[i + 1]) << 8) | in[i + 2];
        writer.Write(s_chBase64EncodingTable[(v >> 18) & 63]);
        writer.Write(s_chBase64EncodingTable[(v >> 12) & 63]);
        writer.Write(s_chBase64EncodingTable[(v >> 6) & 63]);
        writer.Write(s_chBase64EncodingTable[v & 63]);
        if (++groups == 19) {
            groups = 0;
            if (!(flags & LBASE64_NO_LINE_BREAKS)) {
                writer.Write('\r');
                writer.Write('\n');
            }
        }
    }
    size_t rest = length - i;
    if (rest) {
        unsigned v = unsigned(in[i]) << 16;
        if (rest == 2)
            v |= unsigned(in[i + 1]) << 8;
        writer.Write(s_chBase64EncodingTable[(v >> 18) & 63]);
        writer.Write(s_chBase64EncodingTable[(v >> 12) & 63]);
        if (rest == 2)
            writer.Write(s_chBase64EncodingTable[(v >> 6) & 63]);
        if (!(flags & LBASE64_NO_PADDING)) {
            if (rest == 1)
                writer.Write('=');
            writer.Write('=');
        }
    }
}

// out is cleared first and holds the whole text (stays "" for null data).
void LBase64Encode(const void* data, size_t length, LStringLongTemplate<char>& out, int flags);
// The same into a 260-byte buffer, cut at 259 characters, always terminated.
void LBase64Encode(const void* data, size_t length, char* out, int flags);

// The bytes of the text's first length characters (stopping early at a zero byte). out's size is 0
// for null or empty input or when its buffer of ((length + 3) / 4) * 3 bytes cannot be had.
void LBase64Decode(const char* text, size_t length, LSizedArray<unsigned char>& out);
