/*
 * Keeps the text and a type for each byte in two parallel arrays. Append makes room first, then
 * formats the line and writes both arrays over the same range, so TypeAt works for any stored
 * byte.
 */
#include "gui/LStatusTextBuffer.h"

#include <stdio.h>
#include <string.h>

#include "foundation/LUnicode.h"

size_t LStatusTextBuffer::FormatLine(char* out, const char* when, const char* lineText)
{
    char joined[2 * (kLineMaximum + 1) + 2];
    snprintf(joined, sizeof joined, "%s\t%s", when ? when : "", lineText ? lineText : "");
    // Room for the line feed; utf8strlcpy cuts between characters.
    size_t n = utf8strlcpy(out, joined, kLineMaximum);
    // Measured from out itself, so the line feed directly follows the text even when it was cut.
    n = strlen(out);
    out[n++] = '\n';
    out[n] = 0;
    return n;
}

void LStatusTextBuffer::DropFront()
{
    size_t cut = kSize / 2;
    if (cut >= length) {
        length = 0;
        return;
    }
    const void* feed = memchr(text + cut, '\n', length - cut);
    if (feed)
        cut = (size_t)((const char*)feed - text) + 1;
    else
        while (cut < length && ((unsigned char)text[cut] & 0xC0) == 0x80)
            cut++;
    // Both arrays shift by the same cut; otherwise the kept lines would take on the types of
    // dropped ones.
    memmove(text, text + cut, length - cut);
    memmove(types, types + cut, length - cut);
    length -= cut;
}

void LStatusTextBuffer::Append(const char* when, const char* lineText, unsigned char type)
{
    // Drops text from length 3836 on, as 3836 + 259 + 1 reaches 4096.
    if (length + kLineMaximum + 1 >= kSize) DropFront();
    char line[kLineMaximum + 1];
    size_t n = FormatLine(line, when, lineText);
    if (length + n > kSize) return;  // not reached: DropFront leaves room for a longest line
    memcpy(text + length, line, n);
    memset(types + length, type, n);
    length += n;
}
