/*
 * Checks the conversion between time_t and local-time text, month arithmetic, build and OS release
 * dates, and the field order of date formats. Text and Parse wrap the two directions of the
 * conversion, so expectations can be written as readable local times. Their results depend on the
 * time zone of the process, so a ScopedTimeZone must be in place before the first conversion and
 * stay until the last text is made. Zero stands for an unset time: it prints as empty text, and an
 * empty date gives it.
 */
#include "foundation/LDateTime.h"

#include "LPlatformOSVersion.h"

#include <gtest/gtest.h>

#include "support/TestTime.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Text(time_t t)
{
    char out[kLDateTimeTextSize];
    LDateTime(t).GetDateTime(out);
    return out;
}

time_t Parse(const char* date, const char* time)
{
    // A start value no test expects from a real date: 12345 coming back means SetDateTime wrote
    // nothing, while 0 means it stored the unset time.
    time_t t = 12345;
    LDateTime::SetDateTime(t, date, time);
    return t;
}

}  // namespace

TEST(LDateTimeTest, UnsetTimeGivesEmptyTextsAndWritesOnlyTheTerminator)
{
    char date[8], clock[8], dashes[8], joined[kLDateTimeTextSize];
    // The fill shows how much is written: byte 0 must become the terminator and byte 1 must still
    // be x. Eight bytes would be too few for a real date, which needs 11, but an unset time writes
    // just one.
    memset(date, 'x', sizeof date);
    memset(clock, 'x', sizeof clock);
    memset(dashes, 'x', sizeof dashes);
    memset(joined, 'x', sizeof joined);
    LDateTime::GetDateTime(0, date, clock);
    LDateTime::GetTimeHHHMMHSS(0, dashes);
    LDateTime().GetDateTimeInLocalFormat(joined);
    for (const char* out : {(const char*)date, (const char*)clock, (const char*)dashes, (const char*)joined}) {
        EXPECT_EQ(out[0], 0);
        EXPECT_EQ(out[1], 'x');
    }
}

TEST(LDateTimeTest, TextForms)
{
    ScopedTimeZone zone("Europe/Berlin");
    // Month, day, hour, minute and second are all single digits, so the texts also show the
    // padding to two digits.
    const time_t t = TestUtc(2024, 7, 1, 7, 5, 3);  // 09:05:03 summer time
    char date[kLDateTimeTextSize], clock[kLDateTimeTextSize], out[kLDateTimeTextSize];
    LDateTime::GetDateTime(t, date, clock);
    EXPECT_STREQ(date, "2024-07-01");
    EXPECT_STREQ(clock, "09:05:03");
    LDateTime::GetDateYYYYHMMHDD(t, out);
    EXPECT_STREQ(out, "2024-07-01");
    LDateTime::GetTimeHHHMMHSS(t, out);
    EXPECT_STREQ(out, "09-05-03");
    LDateTime(t).GetDateTimeInLocalFormat(out);
    EXPECT_STREQ(out, "2024-07-01 09:05:03");
}

TEST(LDateTimeTest, SetDateTimeFromTexts)
{
    ScopedTimeZone zone("UTC");
    struct Row {
        const char* date;
        const char* time;
        const char* expected;
    };
    // Missing months and days count as 1, missing clock fields as 0, and a fourth clock field is
    // ignored. Values out of range carry over: 2024 is a leap year, so February 30 is one day past
    // the 29th and becomes March 1. A year below 70 gets 2000 added, so 5 gives 2005, and 150
    // gives 1900 + 150 = 2050.
    const Row rows[] = {
        {"2024-02-30", "", "2024-03-01 00:00:00"},  // normalised
        {"99-12-31", "23:59:59", "1999-12-31 23:59:59"},
        {"5-1-2", "7", "2005-01-02 07:00:00"},   // two-digit year, hour only
        {"150-6-1", "", "2050-06-01 00:00:00"},  // 70 to 1899: 1900 + year
        {"2024-13-01", "", "2025-01-01 00:00:00"},
        {"abc", "", "2000-01-01 00:00:00"},  // no readable year
        {"2024", "10:20", "2024-01-01 10:20:00"},
        {"2024-05", "10:20:30:40", "2024-05-01 10:20:30"},
        {"2024-05-06", nullptr, "2024-05-06 00:00:00"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Text(Parse(row.date, row.time)), row.expected) << row.date << " " << (row.time ? row.time : "null");
    // An empty date wins over a readable time: the result is unset, not ten o'clock on some
    // default day.
    EXPECT_EQ(Parse("", "10:00:00"), 0);
    EXPECT_EQ(Parse(nullptr, nullptr), 0);
}

TEST(LDateTimeTest, SetDateTimeLeavesTheTimeWhenThePlatformCannotBuildIt)
{
    ScopedTimeZone zone("UTC");
    EXPECT_EQ(Parse("999999999999-1-1", ""), 12345);
    EXPECT_EQ(Parse("2024-1-1", "99999999999:00"), 12345);
    time_t t = 777;
    // The overload that takes numbers keeps the same rule, so the caller's 777 survives.
    LDateTime::SetDateTime(t, 2000000000, 1, 1, 0, 0, 0);
    EXPECT_EQ(t, 777);
}

// Wall-clock texts around the summer-time changes, in two zones, and the instants they give.
TEST(LDateTimeTest, DaylightSavingChanges)
{
    struct Row {
        const char* zone;
        const char* date;
        const char* time;
        time_t expected;
        const char* shownAs;  // the text the instant shows again
    };
    // Both odd cases use the offset in force before the change. Berlin's skipped 02:30 is read at
    // UTC+1, giving 01:30 UTC, which shows as 03:30 at UTC+2. Its repeated 02:30 is read at UTC+2,
    // giving 00:30 UTC, the earlier of the two. In New York the skipped 02:30 is read at UTC-5,
    // giving 07:30 UTC.
    const Row rows[] = {
        // Europe/Berlin: summer time from 2024-03-31 02:00 to 2024-10-27 03:00.
        {"Europe/Berlin", "2024-01-15", "12:00:00", TestUtc(2024, 1, 15, 11, 0, 0), "2024-01-15 12:00:00"},
        {"Europe/Berlin", "2024-07-15", "12:00:00", TestUtc(2024, 7, 15, 10, 0, 0), "2024-07-15 12:00:00"},
        {"Europe/Berlin", "2024-03-31", "01:59:59", TestUtc(2024, 3, 31, 0, 59, 59), "2024-03-31 01:59:59"},
        {"Europe/Berlin", "2024-03-31", "02:30:00", TestUtc(2024, 3, 31, 1, 30, 0), "2024-03-31 03:30:00"},  // skipped
        {"Europe/Berlin", "2024-03-31", "03:00:00", TestUtc(2024, 3, 31, 1, 0, 0), "2024-03-31 03:00:00"},
        {"Europe/Berlin", "2024-10-27", "01:59:59", TestUtc(2024, 10, 26, 23, 59, 59), "2024-10-27 01:59:59"},
        {"Europe/Berlin", "2024-10-27", "02:30:00", TestUtc(2024, 10, 27, 0, 30, 0), "2024-10-27 02:30:00"},  // twice: earlier
        {"Europe/Berlin", "2024-10-27", "03:00:00", TestUtc(2024, 10, 27, 2, 0, 0), "2024-10-27 03:00:00"},
        // America/New_York: summer time from 2024-03-10 02:00 to 2024-11-03 02:00.
        {"America/New_York", "2024-01-15", "12:00:00", TestUtc(2024, 1, 15, 17, 0, 0), "2024-01-15 12:00:00"},
        {"America/New_York", "2024-07-15", "12:00:00", TestUtc(2024, 7, 15, 16, 0, 0), "2024-07-15 12:00:00"},
        {"America/New_York", "2024-03-10", "02:30:00", TestUtc(2024, 3, 10, 7, 30, 0), "2024-03-10 03:30:00"},  // skipped
        {"America/New_York", "2024-03-10", "03:00:00", TestUtc(2024, 3, 10, 7, 0, 0), "2024-03-10 03:00:00"},
        {"America/New_York", "2024-11-03", "01:30:00", TestUtc(2024, 11, 3, 5, 30, 0), "2024-11-03 01:30:00"},  // twice: earlier
        {"America/New_York", "2024-11-03", "02:00:00", TestUtc(2024, 11, 3, 7, 0, 0), "2024-11-03 02:00:00"},
    };
    for (const Row& row : rows) {
        ScopedTimeZone zone(row.zone);
        // The result must not depend on what was converted before (winter, then summer, first).
        for (const char* before : {"2024-01-01", "2024-08-01"}) {
            // The result is dropped on purpose. A C library may keep the last offset as its first
            // guess, and that guess could otherwise decide an ambiguous hour.
            Parse(before, "12:00:00");
            const time_t t = Parse(row.date, row.time);
            EXPECT_EQ(t, row.expected) << row.zone << " " << row.date << " " << row.time << " after " << before;
            EXPECT_EQ(Text(t), row.shownAs) << row.zone << " " << row.date << " " << row.time;
        }
    }
}

TEST(LDateTimeTest, EveryHourRoundTripsAcrossTheChanges)
{
    for (const char* zoneName : {"Europe/Berlin", "America/New_York"}) {
        ScopedTimeZone zone(zoneName);
        // The range starts before New York's spring change and ends after its autumn one, so it
        // takes in Berlin's changes as well. For example, 01:30 UTC on 27 October shows in Berlin
        // as 02:30, which reads back as 00:30 UTC, 3600 seconds less.
        for (time_t t = TestUtc(2024, 3, 9, 0, 0, 0); t < TestUtc(2024, 11, 5, 0, 0, 0); t += 1800) {
            char date[kLDateTimeTextSize], clock[kLDateTimeTextSize];
            LDateTime::GetDateTime(t, date, clock);
            const time_t back = Parse(date, clock);
            // Only the second pass through a repeated hour maps to its earlier twin.
            if (back != t)
                EXPECT_EQ(back, t - 3600) << zoneName << " " << date << " " << clock;
        }
    }
}

TEST(LDateTimeTest, AdjustByMonths)
{
    struct Row {
        const char* zone;
        const char* from;
        int months;
        const char* expected;
    };
    // A day the target month lacks is cut to that month's last day, not carried into the next:
    // January 31 plus one month is February 28 or 29. Months also carry across years in both
    // directions: January 2023 minus 13 is December 2021.
    const Row rows[] = {
        {"UTC", "2023-01-31 10:00:00", 1, "2023-02-28 10:00:00"},
        {"UTC", "2024-01-31 10:00:00", 1, "2024-02-29 10:00:00"},
        {"UTC", "2023-01-15 00:00:00", -1, "2022-12-15 00:00:00"},
        {"UTC", "2023-01-15 00:00:00", -13, "2021-12-15 00:00:00"},
        {"UTC", "2023-11-30 08:00:00", 3, "2024-02-29 08:00:00"},
        {"UTC", "2023-05-31 08:00:00", 24, "2025-05-31 08:00:00"},
        // The local time of day stays when the move crosses a summer-time change.
        {"Europe/Berlin", "2024-03-15 10:00:00", 1, "2024-04-15 10:00:00"},
        {"Europe/Berlin", "2024-10-15 23:30:00", 1, "2024-11-15 23:30:00"},
        {"Europe/Berlin", "2024-04-30 00:30:00", -1, "2024-03-30 00:30:00"},
        {"America/New_York", "2024-10-31 22:00:00", 1, "2024-11-30 22:00:00"},
        {"America/New_York", "2024-02-29 12:00:00", 1, "2024-03-29 12:00:00"},
    };
    for (const Row& row : rows) {
        ScopedTimeZone zone(row.zone);
        char date[11], clock[9];
        // The text has a fixed width: 10 characters of date, a space, then 8 of clock time
        // starting at index 11. Parse needs two terminated strings, so each part is copied out.
        memcpy(date, row.from, 10);
        date[10] = 0;
        memcpy(clock, row.from + 11, 8);
        clock[8] = 0;
        const LDateTime from(Parse(date, clock));
        // Guards the row itself: a start time that a summer-time change skips would not print as
        // it was written, and the month result would then mean nothing.
        ASSERT_EQ(Text(from.time), row.from);
        EXPECT_EQ(Text(from.AdjustByMonths(row.months).time), row.expected) << row.zone << " " << row.from;
    }
    ScopedTimeZone zone("Europe/Berlin");
    const LDateTime march(Parse("2024-03-15", "10:00:00"));
    // Local time stays at 10:00 while the offset goes from UTC+1 to UTC+2, so the 31 days are one
    // hour short: 2678400 - 3600 = 2674800 seconds.
    EXPECT_EQ(march.AdjustByMonths(1).time - march.time, 31 * 86400 - 3600);
    EXPECT_EQ(LDateTime().AdjustByMonths(5).time, 0);  // unset stays unset
}

TEST(LDateTimeTest, DaysInMonth)
{
    struct Row {
        int year, month, days;
    };
    // 1900 and 2000 tell the century rule apart: only a century divisible by 400 is a leap year.
    // Months outside 1 to 12 give 0 days, so callers must not divide by the result unchecked.
    const Row rows[] = {{1900, 2, 28}, {2000, 2, 29}, {2024, 2, 29}, {2023, 2, 28}, {2024, 1, 31}, {2024, 4, 30}, {2024, 12, 31}, {2024, 13, 0}, {2024, 0, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(LDateTime::GetNumberOfDaysInMonth(row.year, row.month), row.days) << row.year << "-" << row.month;
}

TEST(LDateTimeTest, MonthNames)
{
    // The tables count from 0, so the month numbered 9 in a date is found at index 8.
    EXPECT_STREQ(LDateTime::szMonths[0], "Jan");
    EXPECT_STREQ(LDateTime::szMonths[11], "Dec");
    EXPECT_STREQ(LDateTime::szMonthsLong[8], "September");
}

TEST(LDateTimeTest, BuildDate)
{
    ScopedTimeZone zone("America/New_York");
    // The compiler's __DATE__ pads a one-digit day with a space, hence the two spaces before the
    // 5.
    EXPECT_EQ(Text(LDateTime::GetBuildDate("Mar  5 2024").time), "2024-03-05 00:00:00");
    EXPECT_EQ(Text(LDateTime::GetBuildDate("Dec 18 2026").time), "2026-12-18 00:00:00");
    // An unknown month name, a text that ends early and a null pointer all give the unset time.
    EXPECT_EQ(LDateTime::GetBuildDate("Foo 18 2026").time, 0);
    EXPECT_EQ(LDateTime::GetBuildDate("Dec").time, 0);
    EXPECT_EQ(LDateTime::GetBuildDate(nullptr).time, 0);
    const LDateTime built = LDateTime::GetBuildDate();
    EXPECT_NE(built.time, 0);
    // The text from index 11 on is the clock part, so this checks that the build date is midnight
    // in the current zone.
    EXPECT_EQ(Text(built.time).substr(11), "00:00:00");
    // The build ran before now in some zone, so its day is not after today in the zone furthest
    // ahead (UTC+14), whatever the hour and the zone of the build.
    const std::string builtDay = Text(built.time).substr(0, 10);
    // POSIX signs run the other way round, so Etc/GMT-14 is 14 hours ahead of UTC. The build day
    // was turned into text before this, because its midnight belongs to the New York zone.
    ScopedTimeZone ahead("Etc/GMT-14");
    // Year, month and day are padded and in that order, so comparing the texts compares the dates.
    EXPECT_LE(builtDay, Text(time(nullptr)).substr(0, 10));
}

TEST(LDateTimeTest, OSReleaseDates)
{
    ScopedTimeZone zone("Europe/Berlin");
    struct Row {
        unsigned major, minor;
        const char* expected;
    };
    const Row rows[] = {
        {14, 6, "2023-09-26 00:00:00"},
        {14, 0, "2023-09-26 00:00:00"},
        {13, 4, "2022-10-24 00:00:00"},
        {12, 0, "2021-10-25 00:00:00"},
        {11, 7, "2020-11-12 00:00:00"},
        {10, 15, "2019-10-07 00:00:00"},
        {10, 14, "2018-09-24 00:00:00"},
        {10, 13, "2017-09-25 00:00:00"},
        {10, 12, "2016-09-20 00:00:00"},
        {10, 11, "2015-09-30 00:00:00"},
        {10, 10, "2014-10-16 00:00:00"},
        {10, 9, "2013-10-22 00:00:00"},
        {10, 8, "2012-07-25 00:00:00"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Text(LDateTime::OSReleaseDate(row.major, row.minor).time), row.expected) << row.major << "." << row.minor;
    // The emulated version of this platform.
    EXPECT_EQ(LDateTime::OSReleaseDate().time,
              LDateTime::OSReleaseDate(kLPlatformOSVersionMajor, kLPlatformOSVersionMinor).time);
    // A version newer than the last known one gets the largest time, which compares later than any
    // real date. The minor number counts here: 14.6 still has a date, 14.7 does not.
    EXPECT_EQ(LDateTime::OSReleaseDate(14, 7).time, (time_t)INT64_MAX);
    EXPECT_EQ(LDateTime::OSReleaseDate(15, 0).time, (time_t)INT64_MAX);
}

TEST(LDateTimeTest, DateFormatOrder)
{
    struct Row {
        const char* format;
        int order;
    };
    // The result is 0 for month first, 1 for day first and 2 for year first. %D stands for
    // %m/%d/%y, so it means month first, and it decides even when a %d comes before it. Literal
    // characters between the fields do not matter, and an empty format falls back to 0.
    const Row rows[] = {
        {"%m/%d/%y", 0},
        {"%D", 0},
        {"%d.%m.%Y", 1},
        {"%d/%m/%y", 1},
        {"%Y-%m-%d", 2},
        {"%y/%m/%d", 2},
        {"%e %B %Y", 1},
        {"%b %d, %Y", 0},
        {"%h %e %y", 0},
        {"%Y年%m月%d日", 2},
        {"%d %b %Y", 1},
        {"%d.%m.%Y %D", 0},
        {"", 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(LGetDateFormatOrder(row.format), row.order) << row.format;
}

TEST(LDateTimeTest, LocaleDateFormatOrder)
{
    const char* old = setlocale(LC_TIME, nullptr);
    // A later setlocale call may overwrite the text behind the returned pointer, so it is copied
    // before the locale changes.
    const std::string saved = old ? old : "C";
    setlocale(LC_TIME, "C");
    EXPECT_EQ(LGetLocaleDateFormatOrder(), 0);
    // setlocale returns null and changes nothing when the locale is not installed, so the check is
    // then left out instead of failing.
    if (setlocale(LC_TIME, "de_DE.UTF-8"))
        EXPECT_EQ(LGetLocaleDateFormatOrder(), 1);
    if (setlocale(LC_TIME, "ja_JP.UTF-8"))
        EXPECT_EQ(LGetLocaleDateFormatOrder(), 2);
    // The locale belongs to the whole process, so it is put back for the tests that run later.
    setlocale(LC_TIME, saved.c_str());
}
