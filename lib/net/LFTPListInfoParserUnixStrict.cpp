// The strict Unix reader: type and mode letters, link count, owner, group, size, month, day,
// year or time, name, each in its own column ("-rw-r--r-- 1 user group 1234 Mar  5 14:07 name").
#include "net/LFTPListInfoParser.h"

#include "net/LFtpListText.h"

using namespace LFtpListText;

namespace {

// The run of bytes above 32 from position, then the blanks after it skipped.
Range NextWord(const char* line, size_t length, size_t& position)
{
    Range word;
    size_t at = position;
    word.p = line + at;
    while (at < length && !IsBlank(line[at]))
        ++at;
    word.n = (size_t)(line + at - word.p);
    while (at < length && IsBlank(line[at]))
        ++at;
    position = at;
    return word;
}

}  // namespace

bool LFTPListInfoParser::ParseAsUnixStrict(const char* line, size_t length, FTPNativeFileInfo& info,
                                           const Today& today)
{
    size_t position = 0;
    const Range type = NextWord(line, length, position);
    if (type.n == 0 || !IsUnixTypeLetter(type.p[0]))
        return false;
    CopyText(info.permissions, type.p, type.n);
    info.isDir = type.p[0] == 'd';
    info.isLink = type.p[0] == 'l';

    const Range links = NextWord(line, length, position);
    if (!AllDigits(links))
        return false;
    const Range owner = NextWord(line, length, position);
    const Range group = NextWord(line, length, position);
    if (owner.n == 0 || group.n == 0)
        return false;
    CopyText(info.owner, owner.p, owner.n);
    CopyText(info.group, group.p, group.n);

    const Range size = NextWord(line, length, position);
    if (!ReadNumber(size.p, size.n, info.size))
        return false;

    const Range month = NextWord(line, length, position);
    if (month.n == 0 || AllDigits(month))
        return false;
    info.LastModified.month = MonthOf(month.p, month.n);
    if (info.LastModified.month == 0)
        return false;

    const Range day = NextWord(line, length, position);
    int dayValue = 0;
    if (!ReadSmall(day, dayValue) || dayValue < 1 || dayValue > 31)
        return false;
    info.LastModified.day = dayValue;
    info.LastModified.hasDate = true;

    const Range yearOrTime = NextWord(line, length, position);
    if (yearOrTime.n == 4 && AllDigits(yearOrTime)) {
        ReadSmall(yearOrTime, info.LastModified.year);
    } else {
        // "hh:mm": two digits, a colon, one or two digits.
        int hour = 0, minute = 0;
        if (yearOrTime.n < 4 || yearOrTime.n > 5 || yearOrTime.p[2] != ':' || !ReadSmall(yearOrTime.p, 2, hour) ||
            !ReadSmall(yearOrTime.p + 3, yearOrTime.n - 3, minute) || hour > 23 || minute > 59)
            return false;
        info.LastModified.hour = hour;
        info.LastModified.minute = minute;
        info.LastModified.hasTime = true;
        info.LastModified.year = RecentYear(today, info.LastModified.month, info.LastModified.day);
    }

    // The name: the rest of the line up to CR, LF or the end.
    const char* name = line + position;
    size_t nameLength = 0;
    while (position + nameLength < length && name[nameLength] != '\r' && name[nameLength] != '\n')
        ++nameLength;
    if (info.isLink) {
        // A link is listed as "name -> target": the entry is the name alone.
        if (const char* arrow = FindArrow(name, nameLength)) {
            const size_t targetStart = (size_t)(arrow - name) + 4;
            CopyText(info.linkTarget, name + targetStart, nameLength - targetStart);
            nameLength = (size_t)(arrow - name);
        }
    }
    if (nameLength == 0)
        return false;
    SetName(info, name, nameLength);
    return true;
}
