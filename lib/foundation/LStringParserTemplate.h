// Scanners over borrowed terminated texts. Outputs of char* form are 260-byte buffers: at most 259
// characters are copied and the output is always terminated. Long-string outputs are replaced
// (not appended to) and have no limit.
#pragma once

#include "foundation/LStringLongTemplate.h"
#include "foundation/LStringShortTemplate.h"  // kLStringShortSize

#include <cstddef>

namespace LStringParserDetail {
template <class T>
const T* Find(const T* text, const T* pattern)
{
    if (!pattern || !*pattern)
        return text;
    for (; *text; ++text) {
        size_t i = 0;
        while (pattern[i] && text[i] == pattern[i])
            ++i;
        if (!pattern[i])
            return text;
        if (!text[i])
            return nullptr;
    }
    return nullptr;
}
template <class T>
void CopyCut(T* out, const T* from, size_t n)
{
    if (n > kLStringShortSize - 1)
        n = kLStringShortSize - 1;
    for (size_t i = 0; i < n; ++i)
        out[i] = from[i];
    out[n] = 0;
}
template <class T>
bool InSet(T c, const T* set)
{
    for (; set && *set; ++set)
        if (*set == c)
            return true;
    return false;
}
}  // namespace LStringParserDetail

// A read position in a borrowed text (the text must outlive the parser).
template <class T>
class LStringParserTemplate {
public:
    const T* position;

    explicit LStringParserTemplate(const T* text)
    {
        static const T empty[1] = {0};
        position = text ? text : empty;
    }

    // Moves past the next occurrence of pattern and returns true; when there is none, moves to the
    // end and returns false. An empty pattern is found where the parser stands.
    bool SkipToStringAndSkip(const T* pattern)
    {
        const T* hit = LStringParserDetail::Find(position, pattern);
        if (!hit) {
            while (*position)
                ++position;
            return false;
        }
        position = hit + tstrlenLocal(pattern);
        return true;
    }
    // Copies the text up to the next occurrence of pattern into out (260 elements, cut at 259) and
    // moves to the pattern itself; when there is none, copies the rest and moves to the end.
    // Returns true when the pattern was found.
    bool GetToString(const T* pattern, T* out)
    {
        const T* hit = LStringParserDetail::Find(position, pattern);
        const T* end = hit;
        if (!end) {
            end = position;
            while (*end)
                ++end;
        }
        LStringParserDetail::CopyCut(out, position, (size_t)(end - position));
        position = end;
        return hit != nullptr;
    }
    const T* GetPosition() const { return position; }
    bool IsAtEnd() const { return *position == 0; }

private:
    static size_t tstrlenLocal(const T* s)
    {
        size_t n = 0;
        while (s && s[n])
            ++n;
        return n;
    }
};

// Copies characters until one in set or the end: at most 259 into out (260 elements, terminated),
// but all are counted. Returns the number of characters consumed (the set character is not).
size_t LParseGetToCharacters(const char* text, const char* set, char* out);
// The same with no limit; out is replaced.
size_t LParseGetToCharacters(const char* text, const char* set, LStringLongTemplate<char>& out);
// Copies up to c or the end. Returns the characters consumed (c is not).
size_t LParseGetToCharacter(const char* text, char c, LStringLongTemplate<char>& out);
// Copies up to CR, LF or the end; the line end is not consumed.
size_t LParseGetToEndOfLine(const char* text, LStringLongTemplate<char>& out);
// Copies the run of bytes above 32 (at most 259 kept in out, 260 elements), then skips the bytes
// from 1 to 32 after it. Returns the offset of the next other byte.
size_t LParseGetToWhiteSpaceAndSkipIt(const char* text, char* out);
