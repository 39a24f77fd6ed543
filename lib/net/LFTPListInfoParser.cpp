/*
 * Runs the readers over one listing line and holds the tokenizer and month lookup. The shorter
 * GetFileInfo forms supply the length and today's date, then pass on to the full form, which keeps
 * the result of the first reader to accept the line. Callers step through a line by handing
 * GetNextToken the same position again and again, so the columns must be read from left to right.
 */
#include "net/LFTPListInfoParser.h"

#include "net/LFtpListText.h"

#include <cstring>
#include <ctime>

// Zeroing raw bytes works because the record holds only character arrays, numbers and flags; a
// member with a constructor would rule it out.
void LFTPListInfoParser::FTPNativeFileInfo::Clear()
{
    memset(this, 0, sizeof *this);
}

LFTPListInfoParser::Today LFTPListInfoParser::GetToday()
{
    // This date stands if the local time can't be obtained.
    Today today = {1970, 1, 1};
    const time_t now = time(nullptr);
    struct tm fields;
    if (localtime_r(&now, &fields)) {
        // struct tm counts years from 1900 and months from 0, so 121 and 2 become 2021 and 3.
        today.year = fields.tm_year + 1900;
        today.month = fields.tm_mon + 1;
        today.day = fields.tm_mday;
    }
    return today;
}

bool LFTPListInfoParser::GetFileInfo(const char* line, FTPNativeFileInfo& info)
{
    return GetFileInfo(line, line ? strlen(line) : 0, info, GetToday());
}

bool LFTPListInfoParser::GetFileInfo(const char* line, size_t length, FTPNativeFileInfo& info)
{
    return GetFileInfo(line, length, info, GetToday());
}

bool LFTPListInfoParser::GetFileInfo(const char* line, size_t length, FTPNativeFileInfo& info, const Today& today)
{
    info.Clear();
    if (!line || length == 0)
        return false;
    if (ParseAsUnixStrict(line, length, info, today))
        return true;
    // A reader that fails may leave fields half filled, and ParseAsUnix appends words to the group
    // text, so each reader must start from an empty record.
    info.Clear();
    if (ParseAsUnix(line, length, info, today))
        return true;
    info.Clear();
    if (ParseAsDos(line, length, info))
        return true;
    info.Clear();
    return false;
}

uint8_t LFTPListInfoParser::GetMonth(const char* text)
{
    return text ? GetMonth(text, strlen(text)) : 0;
}

uint8_t LFTPListInfoParser::GetMonth(const char* text, size_t length)
{
    if (!text || length == 0)
        return 0;
    // Lengths must match before the bytes are compared, so "sept" passes over the "sep" row and
    // matches its own.
    for (const MonthRow* row = mMonths; row->name; ++row)
        if (row->name[0] == text[0] && strlen(row->name) == length && memcmp(row->name, text, length) == 0)
            return row->month;
    return 0;
}

const char* LFTPListInfoParser::GetNextToken(const char* line, size_t length, size_t& tokenLength, size_t& position,
                                             bool toEnd)
{
    tokenLength = 0;
    size_t at = position;
    while (at < length && LFtpListText::IsBlank(line[at]))
        ++at;
    if (at >= length) {
        // Parking position at the end makes further calls return null as well.
        position = length;
        return nullptr;
    }
    size_t end = at;
    // The rest of the line is taken whole, with inner and trailing blanks and any CR LF; trimming
    // is left to the caller.
    if (toEnd)
        end = length;
    else
        while (end < length && !LFtpListText::IsBlank(line[end]))
            ++end;
    tokenLength = end - at;
    position = end;
    return line + at;
}
