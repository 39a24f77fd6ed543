/*
 * Turns raw LIST lines into entries and counts the lines given, the entries, the rejected lines
 * and the unusable names. In ParseLine, blank and "total" lines are skipped, lines that
 * LFTPListInfoParser cannot read are rejected, and the rest become entries, where a problem with
 * the name is counted but does not drop the entry. Text for the log goes through
 * LFtpListingLineForLog first, so control bytes sent by the server do not reach it raw. The
 * counters are never reset, so one reader serves one listing.
 */
#include "net/LFtpListingReader.h"

#include "foundation/LLog.h"
#include "net/LFtpListText.h"

#include <cstdio>

using namespace LFtpListText;

namespace {

// "total 1234" (also "total 12K"), the first line of ls -l.
bool IsTotalLine(const char* line, size_t length)
{
    size_t position = 0;
    Range word, number, more;
    word.p = LFTPListInfoParser::GetNextToken(line, length, word.n, position, false);
    if (!word.p || !Equals(word, "total"))
        return false;
    number.p = LFTPListInfoParser::GetNextToken(line, length, number.n, position, false);
    uint64_t size = 0;
    if (!number.p || !LFTPListInfoParser::ParseSize(number.p, number.n, size))
        return false;
    // A third word means the line is not the summary: "total 12K" is skipped, while "total 12
    // notes" goes on to the parser.
    return LFTPListInfoParser::GetNextToken(line, length, more.n, position, false) == nullptr;
}

bool IsBlankLine(const char* line, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (!IsBlank(line[i]))
            return false;
    return true;
}

}  // namespace

void LFtpListingLineForLog(char* out, size_t size, const char* line, size_t length)
{
    static const char kHex[] = "0123456789abcdef";
    auto width = [](unsigned char c) -> size_t { return (c < 32 || c == 127) ? 4 : 1; };
    // size must be at least 1, since 0 would wrap around to a huge room.
    const size_t room = size - 1;
    size_t total = 0;
    for (size_t i = 0; i < length && total <= room; ++i)
        total += width((unsigned char)line[i]);
    const bool cut = total > room;
    // Bytes for the dots are set aside only when the whole text does not fit: size 240 gives room
    // 239 and, when cut, limit 236.
    const size_t limit = cut ? (room >= 3 ? room - 3 : 0) : room;
    size_t used = 0;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = (unsigned char)line[i];
        // Stops before an escape that would not fit whole, so no half "\x" is written.
        if (used + width(c) > limit)
            break;
        if (width(c) == 4) {
            out[used++] = '\\';
            out[used++] = 'x';
            out[used++] = kHex[c >> 4];
            out[used++] = kHex[c & 15];
        } else {
            out[used++] = (char)c;
        }
    }
    if (cut)
        while (used < room && used < limit + 3)
            out[used++] = '.';
    out[used] = 0;
}

LFtpListingReader::LFtpListingReader(bool logProblems_)
    : today(LFTPListInfoParser::GetToday()), logProblems(logProblems_)
{
}

LFtpListingReader::LFtpListingReader(const LFTPListInfoParser::Today& today_, bool logProblems_)
    : today(today_), logProblems(logProblems_)
{
}

LFtpListingReader::LineResult LFtpListingReader::ParseLine(const char* line, size_t length,
                                                           LFTPListInfoParser::FTPNativeFileInfo& info)
{
    // Counted before any test, so the skipped lines number lines - entries - rejected.
    ++lines;
    info.Clear();
    if (!line || IsBlankLine(line, length) || IsTotalLine(line, length))
        return kSkipped;
    if (!LFTPListInfoParser::GetFileInfo(line, length, info, today)) {
        ++rejected;
        if (logProblems) {
            char shown[240];
            LFtpListingLineForLog(shown, sizeof shown, line, length);
            LOGWARNF("Listing line not understood, entry left out: %s", shown);
        }
        return kRejected;
    }
    ++entries;
    if (!info.IsNameSafe()) {
        ++unsafeNames;
        if (logProblems && info.nameProblem != kLFTPNameDot && info.nameProblem != kLFTPNameDotDot) {
            char shown[240];
            LFtpListingLineForLog(shown, sizeof shown, line, length);
            LOGWARNF("Listing entry with an unusable name (%s): %s", LFtpNameProblemText(info.nameProblem), shown);
        }
    }
    return kEntry;
}
