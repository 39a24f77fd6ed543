// Byte-range helpers shared by the listing readers. A range is (pointer, length); nothing here
// reads outside it or needs a terminator after it.
#pragma once

#include "net/LFTPListInfoParser.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace LFtpListText {

struct Range {
    const char* p = nullptr;
    size_t n = 0;
};

inline bool IsBlank(char c)
{
    return (unsigned char)c <= 32;
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool AllDigits(const char* p, size_t n)
{
    if (n == 0)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (!IsDigit(p[i]))
            return false;
    return true;
}
inline bool AllDigits(const Range& r)
{
    return AllDigits(r.p, r.n);
}

inline bool Equals(const Range& r, const char* text)
{
    const size_t n = strlen(text);
    return r.n == n && memcmp(r.p, text, n) == 0;
}

// Decimal digits only (at least one) as a 64-bit value; false on any other byte or overflow.
inline bool ReadNumber(const char* p, size_t n, uint64_t& value)
{
    if (n == 0)
        return false;
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!IsDigit(p[i]))
            return false;
        const unsigned digit = (unsigned)(p[i] - '0');
        if (v > (UINT64_MAX - digit) / 10)
            return false;
        v = v * 10 + digit;
    }
    value = v;
    return true;
}

// A small decimal field (a day, an hour, a year): digits only, at most 9 of them.
inline bool ReadSmall(const char* p, size_t n, int& value)
{
    if (n == 0 || n > 9)
        return false;
    int v = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!IsDigit(p[i]))
            return false;
        v = v * 10 + (p[i] - '0');
    }
    value = v;
    return true;
}
inline bool ReadSmall(const Range& r, int& value)
{
    return ReadSmall(r.p, r.n, value);
}

// Copies at most 259 bytes and terminates. Returns whether the text was cut.
inline bool CopyText(char* out, const char* p, size_t n)
{
    const bool cut = n > LFTPListInfoParser::kTextSize - 1;
    if (cut)
        n = LFTPListInfoParser::kTextSize - 1;
    if (n)
        memcpy(out, p, n);
    out[n] = 0;
    return cut;
}

// Appends a word to a text of words separated by single blanks, cut at 259 bytes.
inline void AppendWord(char* out, const char* p, size_t n)
{
    size_t used = strlen(out);
    const size_t room = LFTPListInfoParser::kTextSize - 1;
    if (used > 0 && used < room)
        out[used++] = ' ';
    size_t take = n < room - used ? n : room - used;
    if (take)
        memcpy(out + used, p, take);
    out[used + take] = 0;
}

// GetMonth of the range with ASCII letters lower-cased.
inline uint8_t MonthOf(const char* p, size_t n)
{
    char lower[16];
    if (n == 0 || n >= sizeof lower)
        return 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = p[i];
        lower[i] = (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
    }
    return LFTPListInfoParser::GetMonth(lower, n);
}

// The first " -> " in the range, or null.
inline const char* FindArrow(const char* p, size_t n)
{
    for (size_t i = 0; i + 4 <= n; ++i)
        if (p[i] == ' ' && p[i + 1] == '-' && p[i + 2] == '>' && p[i + 3] == ' ')
            return p + i;
    return nullptr;
}

// The name field: copies the bytes (cut at 259) and records why they may not be a local name.
inline void SetName(LFTPListInfoParser::FTPNativeFileInfo& info, const char* p, size_t n)
{
    CopyText(info.name, p, n);
    info.nameProblem = LFtpCheckName(p, n);
}

// The year of a Unix date listed with a time instead of a year: this year, or last year when the
// month and day lie after today.
inline int RecentYear(const LFTPListInfoParser::Today& today, int month, int day)
{
    if (month > today.month || (month == today.month && day > today.day))
        return today.year - 1;
    return today.year;
}

// The first character of a Unix permissions column: block or character device, folder, link,
// pipe, socket, plain file.
inline bool IsUnixTypeLetter(char c)
{
    return c == 'b' || c == 'c' || c == 'd' || c == 'l' || c == 'p' || c == 's' || c == '-';
}

}  // namespace LFtpListText
