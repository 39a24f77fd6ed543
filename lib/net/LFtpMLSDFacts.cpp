/*
 * Turns one line of an MLSD listing into a filled record, and separately picks the mode out of a
 * lower-cased line. LFtpParseMLSDLine cuts the line at its first blank, copies and checks the
 * name, then walks the facts between semicolons and hands each value it knows to a reader. The
 * date and size readers set their flag last, so a value they reject leaves the rest of the entry
 * usable. The record is zeroed first, and the flags rely on that.
 */
#include "net/LFtpMLSDFacts.h"

#include <cstring>

namespace {

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

bool NameIs(const char* p, size_t n, const char* lowerName)
{
    if (strlen(lowerName) != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (Lower(p[i]) != lowerName[i])
            return false;
    return true;
}

bool StartsWith(const char* p, size_t n, const char* lowerPrefix)
{
    const size_t k = strlen(lowerPrefix);
    if (n < k)
        return false;
    for (size_t i = 0; i < k; ++i)
        if (Lower(p[i]) != lowerPrefix[i])
            return false;
    return true;
}

// Writes value after all n bytes have proved to be digits. n must stay small enough for an int;
// ReadModify passes at most 4.
bool Digits(const char* p, size_t n, int& value)
{
    if (n == 0)
        return false;
    int v = 0;
    for (size_t i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v = v * 10 + (p[i] - '0');
    }
    value = v;
    return true;
}

// out must hold 260 bytes: longer input is cut to 259 so that the terminator fits.
void Copy(char* out, const char* p, size_t n)
{
    if (n > 259)
        n = 259;
    memcpy(out, p, n);
    out[n] = 0;
}

void ReadModify(const char* v, size_t n, LFtpMLSDFacts& facts)
{
    // YYYYMMDDHHMMSS, then optionally ".sss".
    size_t secondsEnd = 12;
    // Finds where the seconds end. "20240131120000.123" stops at 14, on the dot; a value of 15
    // digits stops at 15 and is refused, since 15 - 12 is more than 2.
    while (secondsEnd < n && v[secondsEnd] >= '0' && v[secondsEnd] <= '9')
        ++secondsEnd;
    if (n < 14 || (secondsEnd < n && v[secondsEnd] != '.') || secondsEnd - 12 > 2)
        return;
    int f[6];
    if (!Digits(v, 4, f[0]) || !Digits(v + 4, 2, f[1]) || !Digits(v + 6, 2, f[2]) || !Digits(v + 8, 2, f[3]) ||
        !Digits(v + 10, 2, f[4]) || !Digits(v + 12, secondsEnd - 12, f[5]))
        return;
    // A second of 60 passes, because a leap second is written that way.
    if (f[1] < 1 || f[1] > 12 || f[2] < 1 || f[2] > 31 || f[3] > 23 || f[4] > 59 || f[5] > 60)
        return;
    // struct tm counts years from 1900 and months from 0, so January 2024 becomes 124 and 0.
    // timegm reads the fields as UTC, where mktime would apply the local time zone.
    struct tm utc = {};
    utc.tm_year = f[0] - 1900;
    utc.tm_mon = f[1] - 1;
    utc.tm_mday = f[2];
    utc.tm_hour = f[3];
    utc.tm_min = f[4];
    utc.tm_sec = f[5];
    facts.modified = timegm(&utc);
    facts.year = f[0];
    facts.month = f[1];
    facts.day = f[2];
    facts.hour = f[3];
    facts.minute = f[4];
    facts.second = f[5];
    facts.hasModified = true;
}

void ReadType(const char* v, size_t n, LFtpMLSDFacts& facts)
{
    if (StartsWith(v, n, "file")) {
        facts.type = kLFTPMLSDTypeFile;
    } else {
        if (NameIs(v, n, "cdir"))
            facts.type = kLFTPMLSDTypeCurrentDir;
        else if (NameIs(v, n, "pdir"))
            facts.type = kLFTPMLSDTypeParentDir;
        else if (NameIs(v, n, "dir"))
            facts.type = kLFTPMLSDTypeDir;
        else
            facts.type = kLFTPMLSDTypeOther;
        facts.isDir = true;
    }
    // The value still holds its own '=', because the caller split the fact at the first one. For
    // "OS.unix=slink:/a" n is 16 and equals stands at 7, so rest is 16 - 8 = 8 and covers
    // "slink:/a".
    if (StartsWith(v, n, "os.")) {
        const char* equals = (const char*)memchr(v, '=', n);
        // RFC 3659 names "OS.unix=slink"; some servers write "OS.unix=symlink".
        const size_t rest = equals ? n - (size_t)(equals + 1 - v) : 0;
        if (equals && (StartsWith(equals + 1, rest, "slink") || StartsWith(equals + 1, rest, "symlink")))
            facts.isLink = true;
    }
}

void ReadSize(const char* v, size_t n, LFtpMLSDFacts& facts)
{
    if (n == 0)
        return;
    uint64_t size = 0;
    for (size_t i = 0; i < n; ++i) {
        if (v[i] < '0' || v[i] > '9')
            return;
        const unsigned digit = (unsigned)(v[i] - '0');
        // Tests before multiplying, so size cannot wrap. With 1844674407370955161 read so far, a
        // digit 5 gives exactly UINT64_MAX and passes, while a 6 lowers the limit to ...160 and
        // the value is dropped.
        if (size > (UINT64_MAX - digit) / 10)
            return;
        size = size * 10 + digit;
    }
    facts.size = size;
    facts.hasSize = true;
}

}  // namespace

void LFtpMLSDFacts::Clear()
{
    memset(this, 0, sizeof *this);
}

bool LFTPGetMLSDAttributesFromLine(const char* line, char* out)
{
    out[0] = 0;
    if (!line)
        return false;
    const size_t factsEnd = strcspn(line, " ");  // a line without a blank is searched whole
    // The bound keeps the whole five-byte comparison inside the facts.
    for (size_t i = 0; i + 5 <= factsEnd; ++i) {
        if (memcmp(line + i, "mode=", 5) != 0)
            continue;
        const char* value = line + i + 5;
        size_t n = 0;
        while (value + n < line + factsEnd && value[n] != ';' && value[n] != '\r' && value[n] != '\n')
            ++n;
        if (n == 0)
            return false;
        Copy(out, value, n);
        return true;
    }
    return false;
}

bool LFtpParseMLSDLine(const char* line, size_t length, LFtpMLSDFacts& facts)
{
    facts.Clear();
    if (!line)
        return false;
    while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == '\n'))
        --length;
    if (length == 0)
        return false;
    const char* blank = (const char*)memchr(line, ' ', length);
    const char* name = line;
    size_t factsLength = 0;
    if (blank) {
        factsLength = (size_t)(blank - line);
        name = blank + 1;
    }
    const size_t nameLength = length - (size_t)(name - line);
    Copy(facts.name, name, nameLength);
    // Checks the full name, not the copy: a 300-byte name is stored as 259 bytes but reported as
    // too long. A bad name does not make the function return false, so callers must look at
    // nameProblem.
    facts.nameProblem = LFtpCheckName(name, nameLength);

    size_t at = 0;
    // For "type=file;size=120; a b" factsLength is 19. The first fact ends at 9 with a value of 9
    // - 4 - 1 = 4 bytes, the second runs from 10 to 18, and at = 19 ends the loop.
    while (at < factsLength) {
        size_t end = at;
        while (end < factsLength && line[end] != ';')
            ++end;
        const char* fact = line + at;
        const size_t factLength = end - at;
        at = end + 1;
        const char* equals = (const char*)memchr(fact, '=', factLength);
        if (!equals)
            continue;
        const size_t nameLen = (size_t)(equals - fact);
        const char* value = equals + 1;
        const size_t valueLength = factLength - nameLen - 1;
        if (NameIs(fact, nameLen, "modify"))
            ReadModify(value, valueLength, facts);
        else if (NameIs(fact, nameLen, "type"))
            ReadType(value, valueLength, facts);
        else if (NameIs(fact, nameLen, "size"))
            ReadSize(value, valueLength, facts);
        else if (!facts.hasPermissions && nameLen >= 4 && NameIs(fact + nameLen - 4, 4, "mode") && valueLength > 0) {
            // The nameLen >= 4 test keeps the suffix comparison from starting before the fact. The
            // first mode with a value is kept, whereas a later valid modify or size replaces an
            // earlier one.
            Copy(facts.permissions, value, valueLength);
            facts.hasPermissions = true;
        }
    }
    return true;
}
