// LFTPListInfoParser: turns one LIST line into an FTPNativeFileInfo. Three readers are tried in
// turn (a strict Unix reader, a loose Unix reader for the many variants servers produce, and a
// DOS/Windows reader); the first that accepts the line wins.
//
// The parser is pure: no I/O and no state between lines. Every function reads at most `length`
// bytes of its input and never needs a terminator after them; a NUL inside the line is a blank
// between words and part of the name when it stands in the name. The only outside input is the
// local date, used to place "recent" Unix dates (a time instead of a year) in a year; the
// overloads without a Today read the clock.
//
// Names that no later step may turn into a local file name (empty, ".", "..", containing "/" or
// NUL, or longer than 259 bytes and therefore cut) are accepted but flagged in nameProblem; see
// IsNameSafe(). Counting and logging the lines no reader accepts is LFtpListingReader's job.
#pragma once

#include "net/LFtpNameCheck.h"

#include <cstddef>
#include <cstdint>

class LFTPListInfoParser {
public:
    enum : size_t { kTextSize = 260 };  // every text field: at most 259 bytes and a terminator

    // The wall-clock values as listed, in no particular time zone.
    struct FTPNativeFileDate {
        int year;   // four digits
        int month;  // 1 to 12
        int day;
        int hour;
        int minute;
        bool hasDate;
        bool hasTime;
    };

    struct FTPNativeFileInfo {
        char name[kTextSize];
        char owner[kTextSize];
        char group[kTextSize];
        char permissions[kTextSize];  // the first column as the server wrote it
        uint64_t size;                // bytes
        bool isDir;
        bool isLink;
        char linkTarget[kTextSize];  // the text after " -> " of a link line
        FTPNativeFileDate LastModified;
        uint8_t nameProblem;  // LFtpNameProblem; kLFTPNameOk for a name that is safe to use

        // All texts empty, numbers 0, flags false.
        void Clear();
        bool IsNameSafe() const { return nameProblem == kLFTPNameOk; }
    };

    // The local date against which a Unix date without a year is placed: the current year, or the
    // year before when the listed month and day lie after today.
    struct Today {
        int year, month, day;
    };
    static Today GetToday();

    struct MonthRow {
        const char* name;  // lower case, in the bytes a server sends; null ends the table
        uint8_t month;
    };
    // Searched from the first row; the first row whose name equals the text byte for byte wins.
    // Rows 1 to 168 are the legacy code-page spellings; the UTF-8 spellings of the non-ASCII rows
    // follow them.
    static const MonthRow mMonths[];

    // Clears info and tries ParseAsUnixStrict, ParseAsUnix and ParseAsDos (clearing info before
    // each). True with the first success; false, with info cleared, when all fail. A line is the
    // bytes of one listing line, without or with its CR LF.
    static bool GetFileInfo(const char* line, FTPNativeFileInfo& info);  // a terminated line
    static bool GetFileInfo(const char* line, size_t length, FTPNativeFileInfo& info);
    static bool GetFileInfo(const char* line, size_t length, FTPNativeFileInfo& info, const Today& today);

    static bool ParseAsUnixStrict(const char* line, size_t length, FTPNativeFileInfo& info, const Today& today);
    static bool ParseAsUnix(const char* line, size_t length, FTPNativeFileInfo& info, const Today& today);
    static bool ParseAsDos(const char* line, size_t length, FTPNativeFileInfo& info);

    // The month of the first table row equal to text, 0 when none. Callers lower-case the text
    // first (ASCII letters only).
    static uint8_t GetMonth(const char* text);
    static uint8_t GetMonth(const char* text, size_t length);

    // Skips the blanks (bytes 0 to 32) from position and returns the start of the token there,
    // or null when no token starts before length. The token ends before the next blank, or runs
    // to length when toEnd is set; position moves to the token's end.
    static const char* GetNextToken(const char* line, size_t length, size_t& tokenLength, size_t& position,
                                    bool toEnd);

    // "03-15-21", "15.03.2021", "2021/03/15", "Mar-15-21": sets year, month, day and hasDate.
    static bool ParseShortDate(const char* token, size_t length, FTPNativeFileDate& date);
    // "14:30", "02:30PM", "12:15am": sets hour, minute and hasTime.
    static bool ParseTime(const char* token, size_t length, FTPNativeFileDate& date);
    // "1234", "1.5K", "2M", "3g": bytes. False for anything else, and for values beyond 64 bits.
    static bool ParseSize(const char* token, size_t length, uint64_t& size);
};
