// The field readers of the DOS reader and the loose Unix reader: short dates, times and sizes.
#include "net/LFTPListInfoParser.h"

#include "net/LFtpListText.h"

using namespace LFtpListText;

namespace {

bool IsDateSeparator(char c)
{
    return c == '-' || c == '.' || c == '/';
}

// Bytes from 128 up count as letters so that month names in other encodings reach the month
// lookup. The cast is needed because char may be signed, which would make such bytes negative.
bool HasLetter(const char* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if ((p[i] >= 'a' && p[i] <= 'z') || (p[i] >= 'A' && p[i] <= 'Z') || (unsigned char)p[i] >= 128)
            return true;
    return false;
}

}  // namespace

// The first field decides the order of the other two. The date is written only after all three
// fields pass, so a failed call leaves it as it was. Days are checked against 31 whatever the
// month, so "02-31-21" is accepted.
bool LFTPListInfoParser::ParseShortDate(const char* token, size_t length, FTPNativeFileDate& date)
{
    enum Order { kMonthDayYear,
                 kDayMonthYear,
                 kYearMonthDay };
    // First field.
    size_t end1 = 0;
    while (end1 < length && !IsDateSeparator(token[end1]))
        ++end1;
    // A token without a separator, or one that starts with a separator, is no date.
    if (end1 == length || end1 == 0)
        return false;
    // Only the first separator influences the order; the second may differ from it, as in
    // "03-15/21".
    const char separator1 = token[end1];
    Order order;
    int first = 0;
    if (HasLetter(token, end1)) {
        first = MonthOf(token, end1);
        if (first == 0)
            return false;
        order = kMonthDayYear;
    } else if (end1 == 4) {
        // Four leading digits can only be a year, and years before 1900 are refused.
        if (!ReadSmall(token, end1, first) || first < 1900)
            return false;
        order = kYearMonthDay;
    } else if (end1 <= 2) {
        if (!ReadSmall(token, end1, first))
            return false;
        // A point means day first: "03.04.2021" is 3 April, while "03-04-2021" is 4 March.
        if (separator1 == '.') {
            if (first < 1 || first > 31)
                return false;
            order = kDayMonthYear;
        } else if (first == 0) {
            return false;
        } else {
            // With "-" or "/" the month is assumed to come first unless the number is too large
            // for one: "03/04/21" is 4 March, "15/03/21" is 15 March.
            order = first <= 12 ? kMonthDayYear : kDayMonthYear;
            if (first > 31)
                return false;
        }
    } else {
        return false;
    }
    // Second field.
    const size_t start2 = end1 + 1;
    size_t end2 = start2;
    while (end2 < length && !IsDateSeparator(token[end2]))
        ++end2;
    if (end2 >= length || end2 + 1 >= length)  // no second separator, or nothing after it
        return false;
    int second = 0;
    if (!ReadSmall(token + start2, end2 - start2, second))
        return false;
    // The month stands second in both other orders, so the second field is then limited to 12
    // instead of 31.
    const bool secondIsDay = order == kMonthDayYear;
    if (secondIsDay ? (second < 1 || second > 31) : (second < 1 || second > 12))
        return false;
    // Third field, to the next separator or the end.
    const size_t start3 = end2 + 1;
    // Text after a third separator is ignored.
    size_t end3 = start3;
    while (end3 < length && !IsDateSeparator(token[end3]))
        ++end3;
    int third = 0;
    if (!ReadSmall(token + start3, end3 - start3, third))
        return false;
    if (order == kYearMonthDay) {
        if (third < 1 || third > 31)
            return false;
        date.year = first;
        date.month = second;
        date.day = third;
    } else {
        // Short years are widened: 21 becomes 2021, 49 becomes 2049 and 85 becomes 1985. Three
        // digits count from 1900, so 121 is also 2021. Years from 1000 up are kept.
        int year = third;
        if (year <= 49)
            year += 2000;
        else if (year <= 999)
            year += 1900;
        date.year = year;
        date.month = order == kMonthDayYear ? first : second;
        date.day = order == kMonthDayYear ? second : first;
    }
    date.hasDate = true;
    return true;
}

// Takes digits, a colon and digits, then looks at just one byte after the minutes. Seconds are
// therefore accepted and dropped: "14:30:59" gives 14:30. The date is changed only on success.
bool LFTPListInfoParser::ParseTime(const char* token, size_t length, FTPNativeFileDate& date)
{
    size_t colon = 0;
    while (colon < length && IsDigit(token[colon]))
        ++colon;
    if (colon == 0 || colon >= length || token[colon] != ':' || colon + 1 >= length)
        return false;
    int hour = 0;
    if (!ReadSmall(token, colon, hour) || hour > 24)
        return false;
    size_t end = colon + 1;
    while (end < length && IsDigit(token[end]))
        ++end;
    int minute = 0;
    if (!ReadSmall(token + colon + 1, end - colon - 1, minute) || minute > 59)
        return false;
    if (end < length) {
        const char c = token[end];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // "PM" in either letter case is afternoon; "AM" (or any other letter) makes 12 midnight.
        if (letter && (c == 'P' || c == 'p')) {
            // "02:30PM" becomes 14:30, while "12:15PM" and "14:30PM" keep their hour.
            if (hour <= 11)
                hour += 12;
        } else if (letter && hour == 12) {
            hour = 0;
        }
    }
    date.hour = hour;
    date.minute = minute;
    date.hasTime = true;
    return true;
}

// A plain number is taken as bytes. With a unit letter, the digits are gathered as one integer,
// scaled by the unit and then divided by ten for each decimal place.
bool LFTPListInfoParser::ParseSize(const char* token, size_t length, uint64_t& size)
{
    if (length == 0 || length > kTextSize - 1)
        return false;
    if (AllDigits(token, length))
        return ReadNumber(token, length, size);
    // Digits with at most one point, then one unit letter.
    int shift = 0;
    // Units are powers of 1024, applied as shifts: K is 10 bits, M 20, G 30 and T 40.
    switch (token[length - 1]) {
    case 'K':
    case 'k': shift = 10; break;
    case 'M':
    case 'm': shift = 20; break;
    case 'G':
    case 'g': shift = 30; break;
    case 'T':
    case 't': shift = 40; break;
    default: return false;
    }
    const size_t digitsEnd = length - 1;
    // A unit letter alone, or a value with no digit before the point such as ".5K", is refused.
    if (digitsEnd == 0 || token[0] == '.')
        return false;
    uint64_t number = 0;
    int decimals = 0;
    bool point = false;
    for (size_t i = 0; i < digitsEnd; ++i) {
        const char c = token[i];
        if (c == '.') {
            if (point)
                return false;
            point = true;
            continue;
        }
        if (!IsDigit(c))
            return false;
        const unsigned digit = (unsigned)(c - '0');
        // Tested before multiplying, since unsigned arithmetic would wrap silently and yield a
        // small, plausible size.
        if (number > (UINT64_MAX - digit) / 10)
            return false;
        number = number * 10 + digit;
        if (point)
            ++decimals;
    }
    // The shift would silently drop high bits, so the number must fit first.
    if (number > (UINT64_MAX >> shift))
        return false;
    number <<= shift;
    // Dividing after the shift keeps the fraction: "1.5K" is 15, shifted to 15360, then 1536.
    // Dividing first would give 1024. Remainders are cut off, so "1.3K" is 1331.
    for (int i = 0; i < decimals; ++i)
        number /= 10;
    size = number;
    return true;
}
