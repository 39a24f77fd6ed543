// LDateTime: the system's one time value, a calendar time in seconds since the epoch, always
// shown and parsed in the local time zone (TZ). 0 means "not set"; every text operation gives
// "" for it.
//
// Local calendar fields become a time by the wall clock of the zone, whatever the daylight-saving
// state of the clock or of earlier calls: a wall-clock time that occurs twice (the hour repeated
// when summer time ends) gives the earlier of the two instants; one that does not occur (the hour
// skipped when summer time starts) is moved forward by the length of the gap (02:30 becomes 03:30).
//
// Text outputs are written into caller buffers of at least kLDateTimeTextSize bytes (any
// 260-byte buffer will do); the texts always fit, for any year.
#pragma once

#include <cstdint>
#include <ctime>

enum : unsigned { kLDateTimeTextSize = 32 };

class LDateTime {
public:
    time_t time = 0;

    LDateTime() {}
    explicit LDateTime(time_t t) : time(t) {}

    // "Jan" to "Dec", and "January" to "December".
    static const char* const szMonths[12];
    static const char* const szMonthsLong[12];

    // dateOut "YYYY-MM-DD", timeOut "HH:MM:SS"; both "" for 0 (or a time the platform cannot
    // split). Either output may be null.
    static void GetDateTime(time_t t, char* dateOut, char* timeOut);
    // The date alone, "YYYY-MM-DD".
    static void GetDateYYYYHMMHDD(time_t t, char* out);
    // The time with dashes, "HH-MM-SS", for file names.
    static void GetTimeHHHMMHSS(time_t t, char* out);
    // "YYYY-MM-DD HH:MM:SS".
    void GetDateTime(char* out) const;
    void GetDateTimeInLocalFormat(char* out) const;

    // Parses dateText "%d-%d-%d" (year, month, day) and timeText "%d:%d:%d" (hour, minute,
    // second); fields that cannot be read keep 0000-01-01 00:00:00 (so a date without a readable
    // year is in 2000). An empty or null dateText sets t = 0. The two-digit year rule applies
    // (below 70: 2000 + year; 70 to 1899: 1900 + year). When the platform cannot build the time,
    // t is left unchanged. A null timeText is read as "".
    static void SetDateTime(time_t& t, const char* dateText, const char* timeText);
    // Builds a time from local calendar fields (month 1-12) with the two-digit year rule; fields out
    // of range are normalised (month 13 is January of the next year, 30 February is 1 or 2 March).
    // When the platform cannot build the time, t is left unchanged.
    static void SetDateTime(time_t& t, int year, int month, int day, int hour, int minute, int second);

    // 31, 30, or 28/29 for February by the Gregorian rule; 0 for a month outside 1-12.
    static int GetNumberOfDaysInMonth(int year, int month);

    // This time moved by n months (either direction), the day clamped to the new month's length
    // and the local time of day kept. A time that cannot be split is returned unchanged.
    LDateTime AdjustByMonths(int n) const;

    // Midnight local time of the day this library was built.
    static LDateTime GetBuildDate();
    // The same from a build-date text "Mmm dd yyyy" (the form of __DATE__); 0 when it cannot be
    // read.
    static LDateTime GetBuildDate(const char* buildDateText);

    // Midnight local time of the release day of the running OS version; the largest time value
    // (INT64_MAX) for versions without a date (14.7 and later).
    static LDateTime OSReleaseDate();
    // The same for a given major and minor version.
    static LDateTime OSReleaseDate(unsigned major, unsigned minor);
};

// The order in which the current locale (LC_TIME) writes dates: 0 month before day, 1 day
// before month, 2 year first. Callers show "%.4d/%.2d/%.2d" for 2, "%.2d/%.2d/%.4d" with the
// day first for 1 and with the month first for 0.
int LGetLocaleDateFormatOrder();
// The same for a date format in strftime form ("%m/%d/%y", "%d.%m.%Y", ...).
int LGetDateFormatOrder(const char* format);
