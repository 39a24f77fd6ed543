// Remote file facts: each query tries what FEAT announced in a fixed order (RFC 3659 MDTM, SIZE,
// MLST, MLSD) and falls back to a LIST. MLST/MLSD lines are read by their facts, and an entry is
// found by its exact name, never by a substring of the line.
#include "net/LFtpFileFacts.h"

#include "foundation/LDateTime.h"
#include "foundation/LStringListTemplate.h"
#include "net/LFtpListingReader.h"
#include "net/LFtpMLSDFacts.h"
#include "net/LFileTransferProtocol.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <strings.h>

namespace {

// Century years count only when 400 divides them: 2000 and 2024 are leap years, 1900 is not.
bool FactsIsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Reads exactly n digits and leaves value alone on failure. There is no check for the end of the
// text or for overflow: the caller must have n characters there, and the widths used here (2 and
// 4) fit an int.
bool FactsReadDigits(const char* p, size_t n, int& value)
{
    int v = 0;
    for (size_t i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v = v * 10 + (p[i] - '0');
    }
    value = v;
    return true;
}

// The facts of an MLST reply line (" facts name", RFC 3659 7.2) or an MLSD line.
bool FactsParseLine(const char* line, LFtpMLSDFacts& facts)
{
    // MLST puts a space before the facts and MLSD does not; skipping it lets one parser read both.
    while (*line == ' ')
        ++line;
    return LFtpParseMLSDLine(line, strlen(line), facts);
}

// The entry named name among MLSD lines.
const LFtpMLSDFacts* FactsFindMLSDEntry(const LStringListTemplate<char>& lines, const char* name, LFtpMLSDFacts& facts)
{
    // facts is the scratch space for each line tried, so it describes the wanted entry only when
    // the result is not null. The compare is case-sensitive.
    for (size_t i = 0; i < lines.GetCount(); ++i)
        if (FactsParseLine(lines[i], facts) && strcmp(facts.name, name) == 0)
            return &facts;
    return nullptr;
}

// The first entry of a LIST reply ("total" and empty lines skipped), or false.
bool FactsFirstListEntry(const LStringListTemplate<char>& lines, LFTPListInfoParser::FTPNativeFileInfo& info)
{
    LFtpListingReader reader;
    for (size_t i = 0; i < lines.GetCount(); ++i) {
        LFtpListingReader::LineResult r = reader.ParseLine(lines[i], strlen(lines[i]), info);
        if (r == LFtpListingReader::kEntry)
            return true;
        // A rejected line ends the search, so that a later line is not taken for the first entry.
        // Lines with other results are passed over.
        if (r == LFtpListingReader::kRejected)
            return false;
    }
    return false;
}

// "MLSD parent" (or "MLSD" for the current folder).
int FactsListParent(LProcessInterface& job, LFileTransferProtocol& p, const char* parent,
                    LStringListTemplate<char>& lines)
{
    char command[300];
    // LFtpSplitRemotePath gives an empty parent for a path without a separator, and the bare
    // command then lists the current folder.
    if (!*parent)
        strcpy(command, "MLSD\r\n");
    else if (!LFtpFormatCommand(command, sizeof command, "MLSD %s\r\n", parent))
        return 2;
    return ProcessFtpSendAndWaitForDataReply(job, p, command, lines);
}

bool FactsMlsdUsable(const LFileTransferProtocol& p) { return LFtpCanUseMLSD(p.flags); }

// The SYST question of the LIST fallback, once per connection. "site dirstyle" toggles a Windows
// server's listing style; when the toggle reports "off" it is sent again, so that the server ends
// in MSDOS style, which the DOS reader of the listing parser reads.
int FactsAskSystem(LProcessInterface& job, LFileTransferProtocol& p)
{
    if (p.flags & kLFtpSystAsked)
        return 0;
    uint16_t code = 0;
    char text[260] = "";
    int res = ProcessFtpSendAndWaitForReply(job, p, "SYST\r\n", &code, text);
    // A stop returns before kLFtpSystAsked is set, so the next query asks again. A failed SYST
    // goes on and is marked as asked, which keeps it from being repeated on every query.
    if (res == 1)
        return 1;
    if (code == 215) {
        if (strcasecmp(text, "Windows_NT") == 0)
            p.flags |= kLFtpSystWindowsNT;
        // Only the first 13 characters are compared, so a longer answer such as "UNIX Type: L8
        // Version: BSD" matches too.
        if (strncasecmp(text, "UNIX Type: L8", 13) == 0)
            p.flags |= kLFtpSystUnixL8;
    }
    p.flags |= kLFtpSystAsked;
    if (p.flags & kLFtpSystWindowsNT) {
        // Cleared so that the SYST text cannot be compared below as if it were the answer to the
        // toggle.
        text[0] = 0;
        res = ProcessFtpSendAndWaitForReply(job, p, "site dirstyle\r\n", &code, text);
        if (res == 1)
            return 1;
        if (strcasecmp(text, "MSDOS-like directory output is off") == 0 &&
            ProcessFtpSendAndWaitForReply(job, p, "site dirstyle\r\n") == 1)
            return 1;
    }
    return 0;
}

// True when name is the whole path or its last part: for "pub/a.txt" both "pub/a.txt" and "a.txt"
// match. The "LIST path*" form needs this check, since its first entry may be another file, such
// as "a.txt.bak".
bool FactsEndsWithName(const char* path, const char* name)
{
    char parent[260], base[260];
    return strcmp(path, name) == 0 || (LFtpSplitRemotePath(path, parent, base) && strcmp(base, name) == 0);
}

}  // namespace

// A recorded MLSD failure outweighs whatever was announced. Any one of the MLST fact flags is
// enough, because in RFC 3659 the MLST feature stands for both commands.
bool LFtpCanUseMLSD(uint32_t flags)
{
    if (flags & kLFtpMlsdFailed)
        return false;
    return (flags & (kLFtpMlsd | kLFtpMlstModify | kLFtpMlstSize | kLFtpMlstType)) != 0;
}

// Both outputs need room for 260 characters, hence the limit of 259 plus the terminator.
// "pub/x/a.txt" gives "pub/x" and "a.txt", "a.txt" gives an empty parent, and "pub/" gives "pub"
// with an empty base name. When false is returned both are empty.
bool LFtpSplitRemotePath(const char* path, char* parent, char* baseName)
{
    parent[0] = baseName[0] = 0;
    if (!path)
        return false;
    size_t n = strlen(path);
    if (n > 259)
        return false;
    const char* last = nullptr;
    for (const char* s = path; *s; ++s)
        if (*s == '/' || *s == '\\')
            last = s;
    if (!last) {
        strcpy(baseName, path);
        return true;
    }
    // For "/a.txt" the copy below would take 0 characters, and an empty parent means the current
    // folder to FactsListParent; the root has to be kept as "/".
    if (last == path) {
        strcpy(parent, "/");
    } else {
        memcpy(parent, path, (size_t)(last - path));
        parent[last - path] = 0;
    }
    strcpy(baseName, last + 1);
    return true;
}

// Takes YYYYMMDDHHMMSS with an optional fraction, which is checked for digits and then dropped:
// "20240229120000.123" gives 12:00:00. Anything else after the 14 digits refuses the value. time
// is written only on success.
bool LFtpParseUTCTimeValue(const char* text, size_t length, int64_t& time)
{
    if (!text || length < 14)
        return false;
    if (length > 14) {
        if (text[14] != '.')
            return false;
        for (size_t i = 15; i < length; ++i)
            if (text[i] < '0' || text[i] > '9')
                return false;
    }
    int year, month, day, hour, minute, second;
    if (!FactsReadDigits(text, 4, year) || !FactsReadDigits(text + 4, 2, month) || !FactsReadDigits(text + 6, 2, day) ||
        !FactsReadDigits(text + 8, 2, hour) || !FactsReadDigits(text + 10, 2, minute) || !FactsReadDigits(text + 12, 2, second))
        return false;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Second 60 is let through for leap seconds; timegm carries it into the next minute. The month
    // must be checked before it indexes kDays below.
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 60)
        return false;
    // 20240229 passes as 29 <= 28 + 1, while 20230229 is refused as 29 > 28 + 0. Without this
    // check timegm would quietly turn it into 1 March.
    if (day > kDays[month - 1] + (month == 2 && FactsIsLeapYear(year) ? 1 : 0))
        return false;
    struct tm utc = {};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    // timegm reads the fields as UTC; mktime would shift the result by the local time zone.
    time = (int64_t)timegm(&utc);
    return true;
}

// Tries MDTM, MLST, MLSD of the parent folder and LIST in turn. A step that is refused or gives no
// usable time falls through to the next, while a stop ends the query at once with 1. Returns 0
// with time set, or 2 with time 0 when no step had an answer.
int ProcessFtpGetFileModifiedTime(LProcessInterface& job, LFileTransferProtocol& p, const char* path,
                                  int64_t& time)
{
    time = 0;
    if (job.IsToStop())
        return 1;
    char parent[260], base[260], command[300];
    if (!path || !*path || !LFtpSplitRemotePath(path, parent, base))
        return 2;
    // Fills p.flags, which choose the steps below, so it must come first. Only a stop ends the
    // query here; after a failure the flags decide as they stand.
    if (ProcessFtpCheckFeatures(job, p) == 1)
        return 1;

    if (p.flags & kLFtpMdtm) {
        if (!LFtpFormatCommand(command, sizeof command, "MDTM %s\r\n", path))
            return 2;
        char text[260] = "";
        int res = ProcessFtpSendAndWaitForReply(job, p, command, nullptr, text);
        if (res == 1)
            return 1;
        // "213 YYYYMMDDHHMMSS": RFC 3659 3, always UTC.
        if (res == 0 && LFtpParseUTCTimeValue(text, strlen(text), time))
            return 0;
    }
    LStringListTemplate<char> lines;
    LFtpMLSDFacts facts;
    if (p.flags & kLFtpMlstModify) {
        if (!LFtpFormatCommand(command, sizeof command, "MLST %s\r\n", path))
            return 2;
        int res = ProcessFtpSendAndWaitForReply(job, p, command, lines);
        if (res == 1)
            return 1;
        if (res == 0)
            for (size_t i = 1; i < lines.GetCount(); ++i)
                if (FactsParseLine(lines[i], facts) && facts.hasModified) {
                    time = (int64_t)facts.modified;
                    return 0;
                }
    }
    if (FactsMlsdUsable(p)) {
        int res = FactsListParent(job, p, parent, lines);
        if (res == 1)
            return 1;
        if (res == 0 && FactsFindMLSDEntry(lines, base, facts) && facts.hasModified) {
            time = (int64_t)facts.modified;
            return 0;
        }
    }

    // Must run before the command is built: it sets the kLFtpSystUnixL8 flag that decides whether
    // the path is sent plain or with a "*" after it.
    if (FactsAskSystem(job, p) == 1)
        return 1;
    if (!LFtpFormatCommand(command, sizeof command, (p.flags & kLFtpSystUnixL8) ? "LIST %s\r\n" : "LIST %s*\r\n",
                           path))
        return 2;
    int res = ProcessFtpSendAndWaitForDataReply(job, p, command, lines);
    if (res == 1)
        return 1;
    LFTPListInfoParser::FTPNativeFileInfo info;
    if (res == 0 && FactsFirstListEntry(lines, info) && FactsEndsWithName(path, info.name) && info.LastModified.hasDate) {
        const LFTPListInfoParser::FTPNativeFileDate& d = info.LastModified;
        // The server's wall clock, read as local time.
        time_t t = 0;
        // t starts at 0, and a 0 after the call counts as no date, so the query then ends as
        // unknown. Seconds are given as 0.
        LDateTime::SetDateTime(t, d.year, d.month, d.day, d.hour, d.minute, 0);
        if (t != 0) {
            time = (int64_t)t;
            return 0;
        }
    }
    time = 0;  // unknown: never the current time
    return 2;
}

// Tries MLST, SIZE, MLSD of the parent folder and LIST in turn, falling through like the time
// query. A 0 with size 0 can mean an empty file or, after a 550 to MLST, a missing one; 2 means
// the size is unknown.
int ProcessFtpGetFileSize(LProcessInterface& job, LFileTransferProtocol& p, const char* path, uint64_t& size)
{
    size = 0;
    if (job.IsToStop())
        return 1;
    char parent[260], base[260], command[300];
    if (!path || !*path || !LFtpSplitRemotePath(path, parent, base))
        return 2;
    if (ProcessFtpCheckFeatures(job, p) == 1)
        return 1;

    LStringListTemplate<char> lines;
    LFtpMLSDFacts facts;
    if (p.flags & kLFtpMlstSize) {
        if (!LFtpFormatCommand(command, sizeof command, "MLST %s\r\n", path))
            return 2;
        int res = ProcessFtpSendAndWaitForReply(job, p, command, lines);
        if (res == 1)
            return 1;
        if (res != 0) {
            // The lines of a failed reply still carry their code here. The space after 550 picks
            // the closing line of a reply, not a "550-" continuation.
            for (size_t i = 0; i < lines.GetCount(); ++i)
                if (strncmp(lines[i], "550 ", 4) == 0)
                    return 0;  // the file does not exist: size 0
        } else {
            for (size_t i = 1; i < lines.GetCount(); ++i)
                if (FactsParseLine(lines[i], facts) && facts.hasSize) {
                    size = facts.size;
                    return 0;
                }
        }
    }
    if (p.flags & kLFtpSize) {
        uint16_t code = 0;
        int res = ProcessFtpSetTransferType(job, p, 'I', &code);
        if (res == 1)
            return 1;
        if (code == 200) {
            if (!LFtpFormatCommand(command, sizeof command, "SIZE %s\r\n", path))
                return 2;
            char text[260] = "";
            res = ProcessFtpSendAndWaitForReply(job, p, command, &code, text);
            if (res == 1)
                return 1;
            if (code == 213) {
                const char* s = text;
                uint64_t v = 0;
                bool digits = *s >= '0' && *s <= '9';
                for (; *s >= '0' && *s <= '9'; ++s) {
                    unsigned d = (unsigned)(*s - '0');
                    // Tests before multiplying, so v cannot wrap. With v = 1844674407370955161 a
                    // digit 5 still fits and gives UINT64_MAX; for a digit 6 the limit drops to
                    // 1844674407370955160 and the number is refused.
                    if (v > (UINT64_MAX - d) / 10) {
                        digits = false;
                        break;
                    }
                    v = v * 10 + d;
                }
                // The number must have at least one digit and end cleanly: "1234" is taken,
                // "12abc" goes on to the next step.
                if (digits && (*s == 0 || *s == ' ' || *s == '\r')) {
                    size = v;
                    return 0;
                }
            }
        }
    }
    if (FactsMlsdUsable(p)) {
        int res = FactsListParent(job, p, parent, lines);
        if (res == 1)
            return 1;
        if (res == 0 && FactsFindMLSDEntry(lines, base, facts) && facts.hasSize) {
            size = facts.size;
            return 0;
        }
    }
    if (!LFtpFormatCommand(command, sizeof command, "LIST %s\r\n", path))
        return 2;
    int res = ProcessFtpSendAndWaitForDataReply(job, p, command, lines);
    if (res == 1)
        return 1;
    LFTPListInfoParser::FTPNativeFileInfo info;
    // LIST of a folder shows its contents, so the first entry counts only if it is not a folder
    // and bears the name asked for. Unlike the MLSD search, this compare ignores case.
    if (res == 0 && FactsFirstListEntry(lines, info) && !info.isDir &&
        (strcasecmp(info.name, path) == 0 || strcasecmp(info.name, base) == 0)) {
        size = info.size;
        return 0;
    }
    return 2;
}

// Asks MLST for the type, then whether MLSD can list the path, then looks for the name in a LIST
// of the current folder. Returns 0 with result set, 1 on a stop, or 2 with result left unknown.
int ProcessFtpIsDirectory(LProcessInterface& job, LFileTransferProtocol& p, const char* path, signed char& result)
{
    result = kLFTPIsDirectoryUnknown;
    if (!path)
        return 2;
    if (job.IsToStop())
        return 1;
    if (ProcessFtpCheckFeatures(job, p) == 1)
        return 1;
    char command[300];
    LStringListTemplate<char> lines;

    // True only when the type fact was announced and MLST has not failed in this query before:
    // both bits are masked, and the failed bit must be clear.
    if ((p.flags & (kLFtpMlstType | kLFtpMlstFailed)) == kLFtpMlstType) {
        if (!LFtpFormatCommand(command, sizeof command, "MLST %s\r\n", path))
            return 2;
        int res = ProcessFtpSendAndWaitForReply(job, p, command, lines);
        if (res == 1)
            return 1;
        if (res != 0 || lines.GetCount() < 2) {
            p.flags |= kLFtpMlstFailed;
        } else {
            LFtpMLSDFacts facts;
            for (size_t i = 1; i < lines.GetCount(); ++i)
                if (FactsParseLine(lines[i], facts) && facts.type != kLFTPMLSDTypeNone) {
                    // Any type other than file counts as a link or a folder, so the link flag has
                    // to be tested before folder is assumed.
                    if (facts.type == kLFTPMLSDTypeFile)
                        result = kLFTPIsDirectoryFile;
                    else if (facts.isLink)
                        result = kLFTPIsDirectoryLink;
                    else
                        result = kLFTPIsDirectoryFolder;
                    return 0;
                }
        }
    }
    if (FactsMlsdUsable(p)) {
        if (!LFtpFormatCommand(command, sizeof command, "MLSD %s\r\n", path))
            return 2;
        int res = ProcessFtpSendAndWaitForDataReply(job, p, command, lines);
        if (res == 1)
            return 1;
        if (res == 0) {
            result = kLFTPIsDirectoryFolder;  // it can be listed
            return 0;
        }
        // The flag stays with the connection: LFtpCanUseMLSD answers false from now on, so the
        // time and size queries skip their MLSD step too.
        p.flags |= kLFtpMlsdFailed;
    }
    if (job.IsToStop())
        return 1;
    int res = ProcessFtpSendAndWaitForDataReply(job, p, "LIST .\r\n", lines);
    // An empty listing is asked for once more without the dot, as a server may take "." for a name
    // pattern.
    if (res == 0 && lines.GetCount() == 0)
        res = ProcessFtpSendAndWaitForDataReply(job, p, "LIST \r\n", lines);
    if (res == 1)
        return 1;
    if (res != 0)
        return 2;
    LFtpListingReader reader(false);
    LFTPListInfoParser::FTPNativeFileInfo info;
    // The names are those of the current folder, so a path with a folder part finds no match
    // unless the server lists it that way. The loop does not stop at a match; if a name appears
    // twice, the last one decides.
    for (size_t i = 0; i < lines.GetCount(); ++i)
        if (reader.ParseLine(lines[i], strlen(lines[i]), info) == LFtpListingReader::kEntry &&
            strcmp(info.name, path) == 0)
            result = info.isLink ? kLFTPIsDirectoryLink : info.isDir ? kLFTPIsDirectoryFolder
                                                                     : kLFTPIsDirectoryFile;
    return result == kLFTPIsDirectoryUnknown ? 2 : 0;
}
