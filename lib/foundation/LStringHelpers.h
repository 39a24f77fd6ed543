// Small in-place helpers over terminated UTF-8 texts: length, trimming, case, search, numbers,
// and the rand() seed. Every helper accepts a null text and then does nothing (returns null or 0).
#pragma once

#include <cstddef>
#include <cstdint>

// The length, as strlen.
template <class T>
size_t tstrlen(const T* text)
{
    size_t n = 0;
    if (text)
        while (text[n])
            ++n;
    return n;
}

namespace LStringHelpersDetail {
// Removes, at both ends, every character for which strip(c) is true. Returns text.
template <class T, class TPredicate>
T* TrimIf(T* text, TPredicate strip)
{
    if (!text)
        return text;
    size_t n = tstrlen(text);
    while (n > 0 && strip(text[n - 1]))
        --n;
    text[n] = 0;
    size_t start = 0;
    while (start < n && strip(text[start]))
        ++start;
    if (start > 0)
        for (size_t i = 0; i <= n - start; ++i)
            text[i] = text[i + start];
    return text;
}
}  // namespace LStringHelpersDetail

// Removes blanks (' ' only) at both ends. Returns text.
template <class T>
T* LStringTrim(T* text)
{
    return LStringHelpersDetail::TrimIf(text, [](T c) { return c == ' '; });
}
// Removes every character from 1 to 32 at both ends. Returns text.
template <class T>
T* LStringTrimWhiteSpace(T* text)
{
    return LStringHelpersDetail::TrimIf(text, [](T c) { return c >= 1 && c <= 32; });
}
// Removes control characters from 1 to 31 at both ends; blanks stay. Returns text.
template <class T>
T* LStringTrimFormatting(T* text)
{
    return LStringHelpersDetail::TrimIf(text, [](T c) { return c >= 1 && c <= 31; });
}

// Replaces every occurrence of from (never 0) by to. Returns text.
template <class T>
T* LStringReplaceChar(T* text, T from, T to)
{
    if (text && from)
        for (T* p = text; *p; ++p)
            if (*p == from)
                *p = to;
    return text;
}

// Lower-cases each byte with the platform's tolower (bytes from 0x80 up are left alone in the C
// locale; locale-aware Unicode lower-casing is LCharsetsLowerCase). Returns text.
char* strlwr(char* text);

// The first occurrence of needle in haystack, ASCII letters compared without case; null when there is
// none, when the needle is empty or longer than the haystack.
template <class T>
const T* stristrTemplate(const T* haystack, const T* needle)
{
    if (!haystack || !needle || !*needle)
        return nullptr;
    auto upper = [](T c) { return (c >= 'a' && c <= 'z') ? (T)(c - 'a' + 'A') : c; };
    for (const T* h = haystack; *h; ++h) {
        size_t i = 0;
        while (needle[i] && h[i] && upper(h[i]) == upper(needle[i]))
            ++i;
        if (!needle[i])
            return h;
        if (!h[i])
            return nullptr;  // the rest of the haystack is shorter than the needle
    }
    return nullptr;
}
template <class T>
T* stristrTemplate(T* haystack, const T* needle)
{
    return const_cast<T*>(stristrTemplate((const T*)haystack, needle));
}

// Hexadecimal digits 0-9 a-f A-F up to the first other byte, as a 32-bit value that wraps on
// overflow. No prefix handling: "0x1f" gives 0.
int atoh(const char* text);

// Skips leading bytes 1-32, takes an optional '+' or '-', then decimal digits up to the first other
// byte. On overflow: INT64_MAX, or -INT64_MAX when the sign was '-'. No digits gives 0.
template <class T>
int64_t ttoi64template(const T* text)
{
    if (!text)
        return 0;
    while (*text >= 1 && *text <= 32)
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const int digit = (int)(*text - '0');
        if (value > (INT64_MAX - digit) / 10)
            return negative ? -INT64_MAX : INT64_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// Seeds rand() with pid ^ time(seconds) ^ (seconds * 1000 + microseconds / 1000), in 32-bit
// arithmetic, and sets gbLRandomizeCalled. Users of rand() call it first when the flag is clear.
// rand() is for shuffles and jitter only, never for keys, identifiers or anything secret.
void randomize();
extern bool gbLRandomizeCalled;
