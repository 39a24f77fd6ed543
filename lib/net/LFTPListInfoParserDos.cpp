// The DOS/Windows reader: date, time, size or "<DIR>", name ("03-15-21  02:30PM  <DIR>  name").
#include "net/LFTPListInfoParser.h"

#include "net/LFtpListText.h"

using namespace LFtpListText;

// Reads the columns from left to right through one shared position and fills info along the way. A
// false return can therefore leave a date or time behind, which GetFileInfo clears.
bool LFTPListInfoParser::ParseAsDos(const char* line, size_t length, FTPNativeFileInfo& info)
{
    size_t position = 0;
    Range date, clock, size;
    date.p = GetNextToken(line, length, date.n, position, false);
    // A first token that begins with a Unix type letter, or is a bare number, is refused before it
    // is tried as a date.
    if (!date.p || IsUnixTypeLetter(date.p[0]) || AllDigits(date))
        return false;
    if (!ParseShortDate(date.p, date.n, info.LastModified))
        return false;
    clock.p = GetNextToken(line, length, clock.n, position, false);
    if (!clock.p || !ParseTime(clock.p, clock.n, info.LastModified))
        return false;
    size.p = GetNextToken(line, length, size.n, position, false);
    if (!size.p)
        return false;
    if (Equals(size, "<DIR>")) {
        info.isDir = true;
        info.size = 0;
    } else {
        // Thousands separators: "1,234,567".
        char digits[kTextSize];
        // Only the commas are dropped, so "1,234,567" becomes the seven digits 1234567. The count
        // goes along with the digits, so no terminator is needed.
        size_t n = 0;
        for (size_t i = 0; i < size.n; ++i) {
            if (size.p[i] == ',')
                continue;
            if (n == kTextSize - 1)
                return false;
            digits[n++] = size.p[i];
        }
        if (!ReadNumber(digits, n, info.size))
            return false;
    }
    Range name;
    // Reading to the end of the line keeps the blanks inside a name such as "My File.txt".
    name.p = GetNextToken(line, length, name.n, position, true);
    if (!name.p)
        return false;
    // Only CR and LF are cut; spaces before them stay part of the name.
    while (name.n > 0 && (name.p[name.n - 1] == '\r' || name.p[name.n - 1] == '\n'))
        --name.n;
    if (name.n == 0)
        return false;
    SetName(info, name.p, name.n);
    return true;
}
