/*
 * Reduces typed server text to a bare address inside the caller's buffer. Text that starts with a
 * digit is first tried as a dotted number; if that fails, the host characters around the last dot
 * are cut out. The fallback still uses a pointer into the buffer, so ScrubIpV4Address must leave
 * the text untouched whenever it returns false.
 */
#include "ScrubIpOrHostName.h"

#include <string.h>

#include <string>

#include "foundation/LStringHelpers.h"

namespace {

const size_t kTextSize = 260;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The decimal value of the digits at the front of piece is below 256.
bool BelowByteLimit(const std::string& piece)
{
    unsigned value = 0;
    for (char c : piece) {
        if (!IsDigit(c))
            break;
        value = value * 10 + (c - '0');
        // Leaving at once also bounds the value: it is at most 255 * 10 + 9 before this test, so a
        // long run of digits cannot overflow.
        if (value >= 256)
            return false;
    }
    return true;
}

}  // namespace

bool IsUnreservedURLChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '-' || c == '.' ||
           c == ':' || c == '_' || c == '~';
}

bool ScrubIpV4Address(char* text)
{
    std::string parts[4];
    int filled = 0;
    const char* p = text;
    while (filled < 4) {
        const char* dot = strchr(p, '.');
        std::string piece = dot ? std::string(p, dot - p) : std::string(p);
        if (piece.size() > kTextSize - 1)
            piece.resize(kTextSize - 1);
        if (!piece.empty() && IsDigit(piece[0])) {
            if (!BelowByteLimit(piece))
                return false;
            parts[filled++] = piece;
        }
        if (!dot)
            break;
        p = dot + 1;
    }
    // "3com.example.org" fills only the first part, fails here and is then handled as a host name.
    if (parts[3].empty())
        return false;
    std::string joined = parts[0] + "." + parts[1] + "." + parts[2] + "." + parts[3];
    if (joined.size() > kTextSize - 1)
        return false;
    memcpy(text, joined.c_str(), joined.size() + 1);
    return true;
}

bool ScrubIpOrHostName(char* text)
{
    LStringTrim(text);
    const char* last = strrchr(text, '.');
    if (!last || last == text)
        return false;
    if (IsDigit(text[0]) && ScrubIpV4Address(text))
        return true;

    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    size_t dot = last - text;
    size_t end = dot + 1;
    while (end < lower.size() && IsUnreservedURLChar(lower[end]))
        end++;
    size_t begin = dot;
    while (begin > 0 && IsUnreservedURLChar(lower[begin - 1]))
        begin--;
    if (end == dot + 1 || begin == dot)
        return false;
    std::string host = lower.substr(begin, end - begin);
    memcpy(text, host.c_str(), host.size() + 1);
    return true;
}
