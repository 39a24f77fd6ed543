// The loose Unix reader, for lines whose columns are missing, merged or reordered. It walks the
// tokens once: the type column, the names (owner and group words gathered in the group text),
// the size (a number, a unit size, or the digits at the end of a merged word), a date in one of
// several shapes, a time or a year, and the rest of the line as the name.
#include "net/LFTPListInfoParser.h"

#include "net/LFtpListText.h"

using namespace LFtpListText;

namespace {

typedef LFTPListInfoParser Parser;

// How many words the size search may pass before it gives up.
const int kMaxPassedWords = 8;

class Tokens {
public:
    Tokens(const char* line_, size_t length_) : line(line_), length(length_) {}

    bool Next(Range& token)
    {
        token.p = Parser::GetNextToken(line, length, token.n, position, false);
        return token.p != nullptr;
    }
    bool Peek(Range& token)
    {
        const size_t saved = position;
        const bool found = Next(token);
        position = saved;
        return found;
    }
    // The rest of the line after the blanks.
    Range Rest()
    {
        Range rest;
        rest.p = Parser::GetNextToken(line, length, rest.n, position, true);
        if (!rest.p)
            rest.n = 0;
        return rest;
    }

private:
    const char* line;
    size_t length;
    size_t position = 0;
};

bool EndsWithDigit(const Range& r)
{
    return r.n > 0 && IsDigit(r.p[r.n - 1]);
}

// A month token: a name of the table (not a bare number), or digits followed by a byte of 128 or
// more (a month sign of a double-byte set).
int MonthToken(const Range& r)
{
    if (r.n == 0 || AllDigits(r))
        return 0;
    if (const int month = MonthOf(r.p, r.n))
        return month;
    size_t digits = 0;
    while (digits < r.n && IsDigit(r.p[digits]))
        ++digits;
    int value = 0;
    if (digits > 0 && digits < r.n && (unsigned char)r.p[digits] >= 128 && ReadSmall(r.p, digits, value) &&
        value >= 1 && value <= 12)
        return value;
    return 0;
}

// A day token: digits, optionally followed by one "," or ".".
bool DayToken(const Range& r, int& value, bool& comma)
{
    Range digits = r;
    comma = false;
    if (digits.n > 1 && (digits.p[digits.n - 1] == ',' || digits.p[digits.n - 1] == '.')) {
        comma = digits.p[digits.n - 1] == ',';
        --digits.n;
    }
    return ReadSmall(digits, value);
}

bool HasNetworkSuffix(const char* permissions)
{
    const size_t n = strlen(permissions);
    if (n < 4)
        return false;
    const char* end = permissions + n - 3;
    return memcmp(end, "FTP", 3) == 0 || memcmp(end, "FTS", 3) == 0 || memcmp(end, "TCP", 3) == 0 ||
           memcmp(end, "SSH", 3) == 0;
}

// The number at the start of a text, 0 when there is none.
uint64_t LeadingNumber(const char* text)
{
    size_t n = 0;
    while (IsDigit(text[n]))
        ++n;
    uint64_t value = 0;
    return ReadNumber(text, n, value) ? value : 0;
}

// Splits the trailing digits of a word off as the size; the part before them goes to the group.
bool SplitTrailingSize(const Range& word, Parser::FTPNativeFileInfo& info)
{
    size_t start = word.n;
    while (start > 0 && IsDigit(word.p[start - 1]))
        --start;
    if (start == word.n || !ReadNumber(word.p + start, word.n - start, info.size))
        return false;
    if (start > 0)
        AppendWord(info.group, word.p, start);
    return true;
}

// A year as a listing writes it: two-digit years as in the short date (0-49: 2000s).
int FullYear(int year)
{
    if (year <= 49)
        return year + 2000;
    if (year <= 99)
        return year + 1900;
    return year;
}

// "2021-03-15", "03/15/2021", "15/03/21": a token with two "-" or two "/" separators.
bool ParseNumericDate(const Range& token, Parser::FTPNativeFileDate& date, bool& isNumericDate)
{
    isNumericDate = false;
    char separator = 0;
    static const char kSeparators[2] = {'-', '/'};
    for (char candidate : kSeparators) {
        int count = 0;
        for (size_t i = 0; i < token.n; ++i)
            count += token.p[i] == candidate;
        if (count == 2)
            separator = candidate;
    }
    if (!separator)
        return true;
    isNumericDate = true;
    Range fields[3];
    size_t field = 0;
    fields[0].p = token.p;
    for (size_t i = 0; i < token.n; ++i) {
        if (token.p[i] == separator) {
            ++field;
            fields[field].p = token.p + i + 1;
        } else {
            ++fields[field].n;
        }
    }
    int a = 0, b = 0, c = 0;
    if (fields[0].n == 4 && AllDigits(fields[0])) {
        ReadSmall(fields[0], a);
        if (!ReadSmall(fields[2], c))
            return false;
        if (ReadSmall(fields[1], b)) {
            date.year = a;
            date.month = b;
            date.day = c;
        } else {
            // A middle field that is not a number: a month name ("2021-Mar-15").
            date.year = a;
            date.month = MonthToken(fields[1]);
            date.day = c;
        }
    } else {
        if (separator == '/' && fields[0].n != 2 && fields[0].n != 4)
            return false;
        if (!ReadSmall(fields[0], a) || !ReadSmall(fields[1], b) || !ReadSmall(fields[2], c))
            return false;
        date.year = FullYear(c);
        date.month = a < 13 ? a : b;
        date.day = a < 13 ? b : a;
    }
    return date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31;
}

// Two digit groups joined by ":", "." or "-", as hour and minute.
bool TimeToken(const Range& r, int& hour, int& minute)
{
    size_t joint = 0;
    while (joint < r.n && IsDigit(r.p[joint]))
        ++joint;
    if (joint == 0 || joint >= r.n || (r.p[joint] != ':' && r.p[joint] != '.' && r.p[joint] != '-'))
        return false;
    return ReadSmall(r.p, joint, hour) && ReadSmall(r.p + joint + 1, r.n - joint - 1, minute) && hour <= 23 &&
           minute <= 59;
}

// Reads the size columns (steps 4 to 6) and leaves tokens at the first token of the date.
bool ReadSize(Tokens& tokens, Parser::FTPNativeFileInfo& info, bool folderForm, Range& dateStart)
{
    Range t;
    if (!tokens.Next(t))
        return false;
    bool sizeWasT = false;
    if (MonthToken(t) != 0) {
        // A month right after the first name: there is no size column.
        info.size = LeadingNumber(info.group);
        dateStart = t;
        return true;
    }
    if (Parser::ParseSize(t.p, t.n, info.size)) {
        sizeWasT = true;
    } else if (EndsWithDigit(t)) {
        // A name and a size run together ("staff12345").
        if (!SplitTrailingSize(t, info))
            return false;
        sizeWasT = true;
    } else {
        Range passed[kMaxPassedWords];
        int passedCount = 0;
        passed[passedCount++] = t;
        for (;;) {
            Range word;
            if (!tokens.Next(word))
                return false;
            const bool isSize = Parser::ParseSize(word.p, word.n, info.size);
            const bool isMonth = !isSize && MonthToken(word) != 0;
            if (isSize || isMonth || EndsWithDigit(word)) {
                for (int i = 0; i < passedCount; ++i)
                    AppendWord(info.group, passed[i].p, passed[i].n);
                if (isMonth) {
                    // Names and then a date: the line has no size column.
                    info.size = LeadingNumber(info.group);
                    dateStart = word;
                    return true;
                }
                if (!isSize && !SplitTrailingSize(word, info))
                    return false;
                break;
            }
            if (passedCount == kMaxPassedWords)
                return false;
            passed[passedCount++] = word;
        }
    }
    if (folderForm && sizeWasT && info.isDir && info.group[0]) {
        char folderGroup[Parser::kTextSize] = "folder";
        AppendWord(folderGroup, info.group, strlen(info.group));
        CopyText(info.group, folderGroup, strlen(folderGroup));
    }
    return tokens.Next(dateStart);
}

}  // namespace

bool LFTPListInfoParser::ParseAsUnix(const char* line, size_t length, FTPNativeFileInfo& info, const Today& today)
{
    Tokens tokens(line, length);
    FTPNativeFileDate& date = info.LastModified;

    // Step 1: the type column; a lone type letter takes the next token with it ("d [RWCEAFMS]").
    Range type;
    if (!tokens.Next(type) || !IsUnixTypeLetter(type.p[0]))
        return false;
    CopyText(info.permissions, type.p, type.n);
    info.isDir = type.p[0] == 'd';
    info.isLink = type.p[0] == 'l';
    bool folderForm = false;
    if (type.n == 1) {
        Range attributes;
        if (!tokens.Next(attributes))
            return false;
        AppendWord(info.permissions, attributes.p, attributes.n);
    } else {
        // Step 2: "folder", a link count (and perhaps a numeric owner), or a first name.
        Range second, next;
        if (!tokens.Next(second))
            return false;
        if (info.isDir && Equals(second, "folder")) {
            folderForm = true;
        } else if (AllDigits(second)) {
            if (tokens.Peek(next) && AllDigits(next)) {
                tokens.Next(next);
                CopyText(info.owner, next.p, next.n);
            }
        } else {
            AppendWord(info.group, second.p, second.n);
            if (HasNetworkSuffix(info.permissions) && tokens.Peek(next) && AllDigits(next)) {
                tokens.Next(next);
                CopyText(info.owner, next.p, next.n);
            }
        }
    }
    // Step 3: the next name.
    Range name;
    if (!tokens.Next(name))
        return false;
    AppendWord(info.group, name.p, name.n);

    // Steps 4 to 6: the size.
    Range first;
    if (!ReadSize(tokens, info, folderForm, first))
        return false;

    // Step 7: the date.
    bool yearRead = false;
    bool dayComma = false;
    bool numericDate = false;
    if (!ParseNumericDate(first, date, numericDate))
        return false;
    if (numericDate) {
        yearRead = true;
    } else {
        Range second;
        if (!tokens.Next(second))
            return false;
        int dayValue = 0;
        int monthValue = 0;
        bool comma = false;
        if (DayToken(first, dayValue, comma)) {
            // Day first: "5 Mar", "5. Mär"; or a month number and then a year ("3 2021").
            int yearValue = 0;
            if ((monthValue = MonthToken(second)) != 0) {
                date.day = dayValue;
                date.month = monthValue;
                dayComma = comma;
            } else if (ReadSmall(second, yearValue) && yearValue >= 1001) {
                date.year = yearValue;
                date.month = dayValue;
                yearRead = true;
            } else {
                return false;
            }
        } else if ((monthValue = MonthToken(first)) != 0) {
            // Month first: "Mar 5", "Mar 5,".
            if (!DayToken(second, dayValue, comma))
                return false;
            date.month = monthValue;
            date.day = dayValue;
            dayComma = comma;
        } else {
            return false;
        }
        if (date.month < 1 || date.month > 12 || (date.day != 0 && (date.day < 1 || date.day > 31)))
            return false;
    }

    // Step 8: a time, a year or the day.
    Range after;
    if (tokens.Peek(after)) {
        int hour = 0, minute = 0, value = 0;
        if (TimeToken(after, hour, minute)) {
            tokens.Next(after);
            date.hour = hour;
            date.minute = minute;
            date.hasTime = true;
        } else if (ReadSmall(after, value)) {
            if (!yearRead) {
                if (value > 9999)
                    return false;
                tokens.Next(after);
                date.year = FullYear(value);
                yearRead = true;
                // "Mar 5, 2021 14:07"
                Range clock;
                if (dayComma && tokens.Peek(clock) && clock.n == 5 && clock.p[2] == ':' &&
                    ReadSmall(clock.p, 2, hour) && ReadSmall(clock.p + 3, 2, minute) && hour <= 23 &&
                    minute <= 59) {
                    tokens.Next(clock);
                    date.hour = hour;
                    date.minute = minute;
                    date.hasTime = true;
                }
            } else if (date.day == 0) {
                if (value < 1 || value > 31)
                    return false;
                tokens.Next(after);
                date.day = value;
            }
        }
    }
    if (date.day == 0)
        return false;
    if (!yearRead && date.hasTime)
        date.year = RecentYear(today, date.month, date.day);
    // Step 9.
    if (date.year == 0)
        return false;

    // Step 10: the name, without " -> target" on a link line and without trailing type marks.
    Range rest = tokens.Rest();
    if (info.isLink) {
        if (const char* arrow = FindArrow(rest.p, rest.n)) {
            const size_t targetStart = (size_t)(arrow - rest.p) + 4;
            Range target = {rest.p + targetStart, rest.n - targetStart};
            while (target.n > 0 && (target.p[target.n - 1] == '\r' || target.p[target.n - 1] == '\n'))
                --target.n;
            CopyText(info.linkTarget, target.p, target.n);
            rest.n = (size_t)(arrow - rest.p);
        }
    }
    while (rest.n > 0) {
        const char c = rest.p[rest.n - 1];
        if (c != '\n' && c != '\r' && c != '*' && c != '/' && c != '|')
            break;
        --rest.n;
    }
    if (rest.n == 0)
        return false;
    SetName(info, rest.p, rest.n);
    date.hasDate = true;
    return true;
}
