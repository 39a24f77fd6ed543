/*
 * Splits borrowed text at stop characters: each scanner counts the characters before the stop,
 * copies that run to out and returns an offset from which the caller can go on. The offset comes
 * from the text alone, so a cut copy does not change it.
 */
#include "foundation/LStringParserTemplate.h"

#include <cstring>

namespace LStringParserImpl {
// Replaces out's text with n characters of from. False when memory runs out.
bool Assign(LStringLongTemplate<char>& out, const char* from, size_t n)
{
    out.Clear();
    if (!out.Append(from, n))
        return false;
    // Append allocates nothing for an empty run, so a fresh string gets one byte here to make data
    // non-null.
    if (!out.data)
        out.GrowToSize(1);
    return true;
}
}  // namespace LStringParserImpl

size_t LParseGetToCharacters(const char* text, const char* set, char* out)
{
    size_t n = 0;
    if (text)
        while (text[n] && !LStringParserDetail::InSet(text[n], set))
            ++n;
    if (out)
        LStringParserDetail::CopyCut(out, text ? text : "", n);
    return n;
}

size_t LParseGetToCharacters(const char* text, const char* set, LStringLongTemplate<char>& out)
{
    size_t n = 0;
    if (text)
        while (text[n] && !LStringParserDetail::InSet(text[n], set))
            ++n;
    LStringParserImpl::Assign(out, text, n);
    return n;
}

size_t LParseGetToCharacter(const char* text, char c, LStringLongTemplate<char>& out)
{
    size_t n = 0;
    if (text)
        while (text[n] && text[n] != c)
            ++n;
    LStringParserImpl::Assign(out, text, n);
    return n;
}

size_t LParseGetToEndOfLine(const char* text, LStringLongTemplate<char>& out)
{
    return LParseGetToCharacters(text, "\r\n", out);
}

size_t LParseGetToWhiteSpaceAndSkipIt(const char* text, char* out)
{
    size_t n = 0;
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and would
    // end the word.
    if (text)
        while ((unsigned char)text[n] > 32)
            ++n;
    if (out)
        LStringParserDetail::CopyCut(out, text ? text : "", n);
    // For "ab  cd" n is 2 and next becomes 4, the offset of the c.
    size_t next = n;
    if (text)
        while (text[next] >= 1 && text[next] <= 32)
            ++next;
    return next;
}
