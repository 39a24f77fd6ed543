// Local time conversions: a wall-clock time w (the calendar fields counted as if they were UTC)
// is the instant t with t + offset(t) = w. The offsets in force a day either side of w are the
// only candidates; the earliest candidate that holds wins, and when none holds (the skipped hour)
// the offset from before the change is used. This never depends on tm_isdst or on earlier calls.
#include "foundation/LDateTime.h"

#include "LPlatformOSVersion.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <langinfo.h>

const char* const LDateTime::szMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const LDateTime::szMonthsLong[12] = {"January", "February", "March", "April",
                                                 "May", "June", "July", "August",
                                                 "September", "October", "November", "December"};

namespace {

// A field beyond this cannot be built (and the arithmetic below never overflows).
const int64_t kFieldLimit = 1000000000;

bool InRange(int64_t v)
{
    return v >= -kFieldLimit && v <= kFieldLimit;
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Days from 1970-01-01 to the given proleptic Gregorian date (month 1-12).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The calendar fields as seconds, counted as if UTC; out-of-range fields carry over.
// Every field must be InRange.
int64_t WallSeconds(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second)
{
    month -= 1;
    year += FloorDiv(month, 12);
    month -= FloorDiv(month, 12) * 12;
    const int64_t days = DaysFromCivil(year, month + 1, 1) + day - 1;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

bool OffsetAt(int64_t instant, long& offset)
{
    const time_t t = (time_t)instant;
    struct tm fields;
    if (!localtime_r(&t, &fields))
        return false;
    offset = fields.tm_gmtoff;
    return true;
}

bool LocalTimeFromFields(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second,
                         time_t& out)
{
    for (int64_t field : {year, month, day, hour, minute, second})
        if (!InRange(field))
            return false;
    const int64_t wall = WallSeconds(year, month, day, hour, minute, second);
    long offsets[3];
    if (!OffsetAt(wall - 86400, offsets[0]) || !OffsetAt(wall, offsets[1]) || !OffsetAt(wall + 86400, offsets[2]))
        return false;
    bool found = false;
    int64_t best = 0;
    for (long offset : offsets) {
        const int64_t candidate = wall - offset;
        long actual;
        if (OffsetAt(candidate, actual) && actual == offset && (!found || candidate < best)) {
            best = candidate;
            found = true;
        }
    }
    if (!found)
        best = wall - offsets[0];  // the skipped hour: moved forward by the gap
    out = (time_t)best;
    return true;
}

bool SplitLocal(time_t t, struct tm& fields)
{
    return localtime_r(&t, &fields) != nullptr;
}

int TwoDigitYear(int year)
{
    if (year < 70)
        return 2000 + year;
    if (year < 1900)
        return 1900 + year;
    return year;
}

// Reads an int the way "%d" of scanf does (blanks skipped, optional sign); a number beyond the
// field limit is read as just beyond it (never overflowing), so that it cannot be built.
// False when no digit follows.
bool ReadInt(const char*& p, int& value)
{
    const char* s = p;
    while (*s == ' ' || (*s >= '\t' && *s <= '\r'))
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    if (*s < '0' || *s > '9')
        return false;
    int64_t v = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        if (v <= kFieldLimit)
            v = v * 10 + (*s - '0');
    if (v > kFieldLimit)
        v = kFieldLimit + 1;
    value = (int)(negative ? -v : v);
    p = s;
    return true;
}

// Reads up to three ints separated by sep, stopping at the first one that cannot be read.
void ReadFields(const char* text, char sep, int* fields)
{
    const char* p = text;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (*p != sep)
                return;
            ++p;
        }
        if (!ReadInt(p, fields[i]))
            return;
    }
}

void FormatDate(const struct tm& f, char* out)
{
    snprintf(out, kLDateTimeTextSize, "%.4d-%.2d-%.2d", f.tm_year + 1900, f.tm_mon + 1, f.tm_mday);
}

}  // namespace

void LDateTime::GetDateTime(time_t t, char* dateOut, char* timeOut)
{
    if (dateOut)
        dateOut[0] = 0;
    if (timeOut)
        timeOut[0] = 0;
    struct tm f;
    if (t == 0 || !SplitLocal(t, f))
        return;
    if (dateOut)
        FormatDate(f, dateOut);
    if (timeOut)
        snprintf(timeOut, kLDateTimeTextSize, "%.2d:%.2d:%.2d", f.tm_hour, f.tm_min, f.tm_sec);
}

void LDateTime::GetDateYYYYHMMHDD(time_t t, char* out)
{
    GetDateTime(t, out, nullptr);
}

void LDateTime::GetTimeHHHMMHSS(time_t t, char* out)
{
    out[0] = 0;
    struct tm f;
    if (t == 0 || !SplitLocal(t, f))
        return;
    snprintf(out, kLDateTimeTextSize, "%.2d-%.2d-%.2d", f.tm_hour, f.tm_min, f.tm_sec);
}

void LDateTime::GetDateTime(char* out) const
{
    out[0] = 0;
    struct tm f;
    if (time == 0 || !SplitLocal(time, f))
        return;
    snprintf(out, kLDateTimeTextSize, "%.4d-%.2d-%.2d %.2d:%.2d:%.2d", f.tm_year + 1900, f.tm_mon + 1, f.tm_mday,
             f.tm_hour, f.tm_min, f.tm_sec);
}

void LDateTime::GetDateTimeInLocalFormat(char* out) const
{
    GetDateTime(out);
}

void LDateTime::SetDateTime(time_t& t, const char* dateText, const char* timeText)
{
    if (!dateText || !*dateText) {
        t = 0;
        return;
    }
    int date[3] = {0, 1, 1};
    int clock[3] = {0, 0, 0};
    ReadFields(dateText, '-', date);
    if (timeText)
        ReadFields(timeText, ':', clock);
    SetDateTime(t, date[0], date[1], date[2], clock[0], clock[1], clock[2]);
}

void LDateTime::SetDateTime(time_t& t, int year, int month, int day, int hour, int minute, int second)
{
    time_t built;
    if (LocalTimeFromFields(TwoDigitYear(year), month, day, hour, minute, second, built))
        t = built;
}

int LDateTime::GetNumberOfDaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return kDays[month - 1];
}

LDateTime LDateTime::AdjustByMonths(int n) const
{
    struct tm f;
    // An unset time stays unset.
    if (time == 0 || !SplitLocal(time, f))
        return *this;
    const int64_t total = ((int64_t)f.tm_year + 1900) * 12 + f.tm_mon + n;
    const int64_t year = FloorDiv(total, 12);
    const int month = (int)(total - year * 12) + 1;
    int day = f.tm_mday;
    if (!InRange(year))
        return *this;
    const int length = GetNumberOfDaysInMonth((int)year, month);
    if (day > length)
        day = length;
    time_t built;
    if (!LocalTimeFromFields(year, month, day, f.tm_hour, f.tm_min, f.tm_sec, built))
        return *this;
    return LDateTime(built);
}

LDateTime LDateTime::GetBuildDate()
{
    return GetBuildDate(__DATE__);
}

LDateTime LDateTime::GetBuildDate(const char* text)
{
    if (!text || strlen(text) < 3)
        return LDateTime();
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (strncmp(text, szMonths[i], 3) == 0)
            month = i + 1;
    const char* p = text + 3;
    int day = 0, year = 0;
    if (month == 0 || !ReadInt(p, day) || !ReadInt(p, year))
        return LDateTime();
    time_t t = 0;
    SetDateTime(t, year, month, day, 0, 0, 0);
    return LDateTime(t);
}

LDateTime LDateTime::OSReleaseDate()
{
    unsigned char major = 0, minor = 0, patch = 0;
    LGetOSVersion(major, minor, patch);
    return OSReleaseDate(major, minor);
}

LDateTime LDateTime::OSReleaseDate(unsigned major, unsigned minor)
{
    struct Row {
        unsigned major, minor;  // this version and later (down to the row below)
        int year, month, day;
    };
    static const Row kRows[] = {
        {14, 0, 2023, 9, 26},
        {13, 0, 2022, 10, 24},
        {12, 0, 2021, 10, 25},
        {11, 0, 2020, 11, 12},
        {10, 15, 2019, 10, 7},
        {10, 14, 2018, 9, 24},
        {10, 13, 2017, 9, 25},
        {10, 12, 2016, 9, 20},
        {10, 11, 2015, 9, 30},
        {10, 10, 2014, 10, 16},
        {10, 9, 2013, 10, 22},
    };
    if (major >= 15 || (major == 14 && minor >= 7))
        return LDateTime((time_t)INT64_MAX);
    int year = 2012, month = 7, day = 25;  // older
    for (const Row& row : kRows) {
        // Versions 11 and later match on the major number alone.
        const bool match = row.major >= 11 ? major == row.major : (major == row.major && minor == row.minor);
        if (match) {
            year = row.year;
            month = row.month;
            day = row.day;
            break;
        }
    }
    time_t t = 0;
    SetDateTime(t, year, month, day, 0, 0, 0);
    return LDateTime(t);
}

int LGetDateFormatOrder(const char* format)
{
    if (!format)
        return 0;
    if (strstr(format, "%D"))
        return 0;
    auto find = [format](const char* a, const char* b) -> const char* {
        const char* pa = a ? strstr(format, a) : nullptr;
        const char* pb = b ? strstr(format, b) : nullptr;
        if (pa && pb)
            return pa < pb ? pa : pb;
        return pa ? pa : pb;
    };
    const char* month = strstr(format, "%m");
    if (!month)
        month = find("%b", "%B");
    if (!month)
        month = strstr(format, "%h");
    const char* day = strstr(format, "%d");
    if (!day)
        day = strstr(format, "%e");
    const char* year = find("%y", "%Y");
    // A field the format lacks stands after every other.
    const char* end = format + strlen(format) + 1;
    if (!month)
        month = end;
    if (!day)
        day = end;
    if (!year)
        year = end;
    if (year < month && year < day)
        return 2;
    return day < month ? 1 : 0;
}

int LGetLocaleDateFormatOrder()
{
    return LGetDateFormatOrder(nl_langinfo(D_FMT));
}
