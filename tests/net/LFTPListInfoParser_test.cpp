/*
 * Checks a parser for FTP directory listing lines against tables of expected results. Whole lines
 * go through GetFileInfo, which either fills a record or refuses the line and leaves the record
 * zeroed; the readers and helpers behind it (names, tokens, months, dates, times, sizes) then get
 * tables of their own. Nearly all whole lines are read with the fixed day kToday, because a line
 * without a year gets its year from the current date. The tests share constants only and build
 * their own records, so they can run in any order.
 */
#include "net/LFTPListInfoParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

typedef LFTPListInfoParser Parser;
typedef Parser::FTPNativeFileInfo Info;

// Every row is read on 1 February 2024.
const Parser::Today kToday = {2024, 2, 1};

// One line and the record it must give. Refused rows stop after accepted; the remaining members
// are then null or zero, and LineShapes must not reach them. A row for an accepted line has to
// fill in all of them, with "" for a text that stays empty.
struct Shape {
    const char* shape;
    std::string line;
    bool accepted;
    const char* name;
    const char* owner;
    const char* group;
    const char* permissions;
    uint64_t size;
    bool isDir, isLink;
    const char* linkTarget;
    int year, month, day, hour, minute;
    bool hasTime;
};

// Expected values follow a few rules. A time without a year takes 2024 up to 1 February and 2023
// after it: "Feb 1 23:59" is 2024, "Feb 2 00:00" is 2023. The strict form splits owner and group,
// while the loose one joins the words in group and puts a numeric id in owner, so "user 1000
// group" gives "1000" and "user group". A number stuck to the group is split off as the size:
// "staff12345" is "staff" and 12345. Only link lines are split at " -> "; a plain file keeps the
// arrow in its name.
const Shape kShapes[] = {
    // Strict Unix reader.
    {"numeric owner, time", "drwxr-xr-x 2 1000 1000 4096 Mar 05 14:07 name", true, "name", "1000", "1000",
     "drwxr-xr-x", 4096, true, false, "", 2023, 3, 5, 14, 7, true},
    {"time, month before today's", "-rw-r--r-- 1 user group 1234 Jan 10 09:15 recent.txt", true, "recent.txt",
     "user", "group", "-rw-r--r--", 1234, false, false, "", 2024, 1, 10, 9, 15, true},
    {"time, today", "-rw-r--r-- 1 user group 1 Feb  1 23:59 today", true, "today", "user", "group", "-rw-r--r--",
     1, false, false, "", 2024, 2, 1, 23, 59, true},
    {"time, tomorrow is last year", "-rw-r--r-- 1 user group 1 Feb  2 00:00 future", true, "future", "user",
     "group", "-rw-r--r--", 1, false, false, "", 2023, 2, 2, 0, 0, true},
    {"year", "-rw-r--r-- 1 user group 1234 Mar  5  2019 my file.txt", true, "my file.txt", "user", "group",
     "-rw-r--r--", 1234, false, false, "", 2019, 3, 5, 0, 0, false},
    {"above 4 GiB", "-rw-r--r--   1 webuser  www-data  5368709120 Dec 31  2023 big.iso\r\n", true, "big.iso",
     "webuser", "www-data", "-rw-r--r--", 5368709120ull, false, false, "", 2023, 12, 31, 0, 0, false},
    {"symbolic link", "lrwxrwxrwx 1 user group 11 Jan 10  2022 current -> releases/42", true, "current", "user",
     "group", "lrwxrwxrwx", 11, false, true, "releases/42", 2022, 1, 10, 0, 0, false},
    {"file whose name holds an arrow", "-rw-r--r-- 1 user group 3 Jan 10  2022 a -> b", true, "a -> b", "user",
     "group", "-rw-r--r--", 3, false, false, "", 2022, 1, 10, 0, 0, false},
    {"fifo", "prw-r--r-- 1 user group 0 Jan  1  2020 fifo", true, "fifo", "user", "group", "prw-r--r--", 0, false,
     false, "", 2020, 1, 1, 0, 0, false},
    {"socket", "srwxrwxrwx 1 user group 0 Jan  1  2020 sock", true, "sock", "user", "group", "srwxrwxrwx", 0,
     false, false, "", 2020, 1, 1, 0, 0, false},
    {"block device", "brw-rw---- 1 root disk 0 Jan  1  2020 sda", true, "sda", "root", "disk", "brw-rw----", 0,
     false, false, "", 2020, 1, 1, 0, 0, false},
    {"German, ISO 8859-1", "-rw-r--r-- 1 u g 1 M\xE4r  5  2019 de", true, "de", "u", "g", "-rw-r--r--", 1, false,
     false, "", 2019, 3, 5, 0, 0, false},
    {"German, UTF-8", "-rw-r--r-- 1 u g 1 M\xC3\xA4r  5  2019 de", true, "de", "u", "g", "-rw-r--r--", 1, false,
     false, "", 2019, 3, 5, 0, 0, false},
    {"French, ISO 8859-1", "-rw-r--r-- 1 u g 1 f\xE9vr  5  2019 fr", true, "fr", "u", "g", "-rw-r--r--", 1, false,
     false, "", 2019, 2, 5, 0, 0, false},
    {"French, UTF-8", "-rw-r--r-- 1 u g 1 ao\xC3\xBBt  5  2019 fr", true, "fr", "u", "g", "-rw-r--r--", 1, false,
     false, "", 2019, 8, 5, 0, 0, false},
    {"Russian, Windows-1251", "-rw-r--r-- 1 u g 1 \xEC\xE0\xF0  5  2019 ru", true, "ru", "u", "g", "-rw-r--r--", 1,
     false, false, "", 2019, 3, 5, 0, 0, false},
    {"Russian, UTF-8", "-rw-r--r-- 1 u g 1 \xD0\xBC\xD0\xB0\xD1\x80  5  2019 ru", true, "ru", "u", "g",
     "-rw-r--r--", 1, false, false, "", 2019, 3, 5, 0, 0, false},
    {"Finnish, ISO 8859-1", "-rw-r--r-- 1 u g 1 kes\xE4  5  2019 fi", true, "fi", "u", "g", "-rw-r--r--", 1, false,
     false, "", 2019, 6, 5, 0, 0, false},
    {"Japanese, Shift_JIS", "-rw-r--r-- 1 u g 1 3\x8C\x8E  5  2019 ja", true, "ja", "u", "g", "-rw-r--r--", 1, false,
     false, "", 2019, 3, 5, 0, 0, false},
    {"Japanese, UTF-8", "-rw-r--r-- 1 u g 1 11\xE6\x9C\x88  5  2019 ja", true, "ja", "u", "g", "-rw-r--r--", 1,
     false, false, "", 2019, 11, 5, 0, 0, false},
    {"Korean, EUC-KR", "-rw-r--r-- 1 u g 1 3\xBF\xF9  5  2019 ko", true, "ko", "u", "g", "-rw-r--r--", 1, false,
     false, "", 2019, 3, 5, 0, 0, false},
    {"Korean, UTF-8", "-rw-r--r-- 1 u g 1 3\xEC\x9B\x94  5  2019 ko", true, "ko", "u", "g", "-rw-r--r--", 1, false,
     false, "", 2019, 3, 5, 0, 0, false},
    {"double-byte month sign", "-rw-r--r-- 1 u g 1 12\xC6\xD4  5  2019 cn", true, "cn", "u", "g", "-rw-r--r--", 1,
     false, false, "", 2019, 12, 5, 0, 0, false},
    {"Catalan", "-rw-r--r-- 1 u g 1 obre  5  2019 ca", true, "ca", "u", "g", "-rw-r--r--", 1, false, false, "",
     2019, 10, 5, 0, 0, false},
    {"month and digit", "-rw-r--r-- 1 u g 1 Oct0  5  2019 x", true, "x", "u", "g", "-rw-r--r--", 1, false, false, "",
     2019, 10, 5, 0, 0, false},

    // Loose Unix reader.
    {"no link count", "-rw-r--r-- user group 1234 Mar  5  2019 nolinks", true, "nolinks", "", "user group",
     "-rw-r--r--", 1234, false, false, "", 2019, 3, 5, 0, 0, false},
    {"no group", "-rw-r--r-- 1 user 1234 Mar  5  2019 nogroup", true, "nogroup", "", "user", "-rw-r--r--", 1234,
     false, false, "", 2019, 3, 5, 0, 0, false},
    {"no size", "drwxr-xr-x 2 owner group Mar  5  2019 nosize", true, "nosize", "", "owner group", "drwxr-xr-x", 0,
     true, false, "", 2019, 3, 5, 0, 0, false},
    {"group and size merged", "-rw-r--r-- 1 owner staff12345 Mar 5 2019 merged", true, "merged", "", "owner staff",
     "-rw-r--r--", 12345, false, false, "", 2019, 3, 5, 0, 0, false},
    {"numeric owner, unit size", "-rw-r--r-- 1 1000 1000 1.5K Mar 5 2019 unit", true, "unit", "1000", "1000",
     "-rw-r--r--", 1536, false, false, "", 2019, 3, 5, 0, 0, false},
    {"unit size M, ISO date", "-rw-r--r-- 1 ftp ftp 2M 2021-03-15 14:07 iso", true, "iso", "", "ftp ftp",
     "-rw-r--r--", 2097152, false, false, "", 2021, 3, 15, 14, 7, true},
    {"unit size g, slash date", "-rw-r--r-- 1 ftp ftp 3g 03/15/2021 14:07 slash", true, "slash", "", "ftp ftp",
     "-rw-r--r--", 3221225472ull, false, false, "", 2021, 3, 15, 14, 7, true},
    {"slash date day first, dotted time", "-rw-r--r-- 1 ftp ftp 3 15/03/21 14.07 dmy", true, "dmy", "", "ftp ftp",
     "-rw-r--r--", 3, false, false, "", 2021, 3, 15, 14, 7, true},
    {"day before month", "-rw-r--r-- 1 ftp ftp 3 5 Mar 2019 daymonth", true, "daymonth", "", "ftp ftp",
     "-rw-r--r--", 3, false, false, "", 2019, 3, 5, 0, 0, false},
    {"day with a point before month", "-rw-r--r-- 1 ftp ftp 3 5. M\xE4r 2019 punkt", true, "punkt", "", "ftp ftp",
     "-rw-r--r--", 3, false, false, "", 2019, 3, 5, 0, 0, false},
    {"month, day with comma, year, time", "-rw-r--r-- 1 ftp ftp 3 Mar 5, 2021 14:07 comma", true, "comma", "",
     "ftp ftp", "-rw-r--r--", 3, false, false, "", 2021, 3, 5, 14, 7, true},
    {"time with a dash", "-rw-r--r-- 1 ftp ftp 3 Mar 5 14-07 dash", true, "dash", "", "ftp ftp", "-rw-r--r--", 3,
     false, false, "", 2023, 3, 5, 14, 7, true},
    {"day and a CJK month", "-rw-r--r-- 1 ftp ftp 3 15 3\xE6\x9C\x88 2021 cjk", true, "cjk", "", "ftp ftp",
     "-rw-r--r--", 3, false, false, "", 2021, 3, 15, 0, 0, false},
    {"month sign outside the table", "-rw-r--r-- 1 ftp ftp 3 4\xA4\xEB 15 2021 big5", true, "big5", "", "ftp ftp",
     "-rw-r--r--", 3, false, false, "", 2021, 4, 15, 0, 0, false},
    {"single type letter and rights", "d [RWCEAFMS] supervisor 512 Jan 16 18:53 login", true, "login", "",
     "supervisor", "d [RWCEAFMS]", 512, true, false, "", 2024, 1, 16, 18, 53, true},
    {"folder form", "drwxrwxrwx folder owner 0 Sep 10 2019 macfolder", true, "macfolder", "", "folder owner",
     "drwxrwxrwx", 0, true, false, "", 2019, 9, 10, 0, 0, false},
    {"FTP suffix and numeric owner", "-rwxrwxrwxFTP user 1000 group 1234 Mar 5 2019 x", true, "x", "1000",
     "user group", "-rwxrwxrwxFTP", 1234, false, false, "", 2019, 3, 5, 0, 0, false},
    {"link without size", "lrwxrwxrwx 1 user group Mar 5 2019 looselink -> there\r\n", true, "looselink", "",
     "user group", "lrwxrwxrwx", 0, false, true, "there", 2019, 3, 5, 0, 0, false},
    {"trailing type marks", "drwxr-xr-x user group 512 Mar 5 2019 dir/", true, "dir", "", "user group",
     "drwxr-xr-x", 512, true, false, "", 2019, 3, 5, 0, 0, false},
    {"executable mark", "-rwxr-xr-x user group 512 Mar 5 2019 run*", true, "run", "", "user group", "-rwxr-xr-x",
     512, false, false, "", 2019, 3, 5, 0, 0, false},

    // DOS reader.
    {"DOS folder, PM", "03-15-21  02:30PM       <DIR>          folder name", true, "folder name", "", "", "", 0,
     true, false, "", 2021, 3, 15, 14, 30, true},
    {"DOS 12 AM, thousands", "03-15-21  12:15AM           1,234,567 file.bin\r\n", true, "file.bin", "", "", "",
     1234567, false, false, "", 2021, 3, 15, 0, 15, true},
    {"DOS 12 pm lower case", "03-15-21  12:15pm  1234  noon.bin", true, "noon.bin", "", "", "", 1234, false, false,
     "", 2021, 3, 15, 12, 15, true},
    {"DOS 12 PM", "03-15-21  12:15PM  1234  noon.bin", true, "noon.bin", "", "", "", 1234, false, false, "", 2021, 3,
     15, 12, 15, true},
    {"DOS pm lower case", "03-15-21  02:30pm  1  lower.bin", true, "lower.bin", "", "", "", 1, false, false, "",
     2021, 3, 15, 14, 30, true},
    {"DOS am lower case", "03-15-21  12:05am  1  night.bin", true, "night.bin", "", "", "", 1, false, false, "", 2021,
     3, 15, 0, 5, true},
    {"DOS 24-hour", "03-15-2021  23:59  10  late", true, "late", "", "", "", 10, false, false, "", 2021, 3, 15, 23,
     59, true},
    {"DOS day first", "13/05/21  10:00  1  dm", true, "dm", "", "", "", 1, false, false, "", 2021, 5, 13, 10, 0,
     true},
    {"DOS month first", "05/13/21  10:00  1  md", true, "md", "", "", "", 1, false, false, "", 2021, 5, 13, 10, 0,
     true},
    {"DOS year first", "2021-03-15  10:00  1  ymd", true, "ymd", "", "", "", 1, false, false, "", 2021, 3, 15, 10,
     0, true},
    {"DOS dotted day first", "05.03.2021  10:00  1  dot", true, "dot", "", "", "", 1, false, false, "", 2021, 3, 5,
     10, 0, true},
    {"DOS month name", "Mar-15-99  10:00  1  name", true, "name", "", "", "", 1, false, false, "", 1999, 3, 15, 10, 0,
     true},

    // Lines no reader accepts.
    {"total line", "total 24", false},
    {"text", "this is not a listing line", false},
    {"empty", "", false},
    {"type column only", "-rw-r--r--", false},
    {"strict line without name", "drwxr-xr-x 2 u g 4096 Mar 05 14:07   ", false},
    {"DOS without size", "03-15-21  02:30PM", false},
    {"DOS without name", "03-15-21  02:30PM  <DIR>  \r\n", false},
    {"bad day", "-rw-r--r-- 1 u g 1 Mar 32 2019 x", false},
    {"month not known", "-rw-r--r-- 1 u g 1 Foo 5 2019 x", false},
    {"upper-case non-ASCII month", "-rw-r--r-- 1 u g 1 M\xC4R 5 2019 x", false},
    {"size beyond 64 bits", "-rw-r--r-- 1 u g 99999999999999999999 Mar 5 2019 x", false},
};

// Runs each row of kShapes through GetFileInfo with an explicit length and compares the complete
// record, so a value landing in the wrong column shows up as well as a wrong verdict.
TEST(LFTPListInfoParserTest, LineShapes)
{
    for (const Shape& row : kShapes) {
        // Adds the row's label to any failure below, since most of the checks do not print the
        // line themselves.
        SCOPED_TRACE(row.shape);
        Info info;
        memset(&info, 0x5a, sizeof info);  // whatever was there before must go
        const bool accepted = Parser::GetFileInfo(row.line.data(), row.line.size(), info, kToday);
        // An ASSERT, because with the wrong verdict the field checks would compare against members
        // that the row does not have. The later EXPECTs let the other rows run on.
        ASSERT_EQ(accepted, row.accepted) << row.line;
        if (!accepted) {
            Info cleared;
            // Zeroed with memset so that padding bytes are equal too; memcmp looks at the whole
            // object.
            memset(&cleared, 0, sizeof cleared);
            EXPECT_EQ(memcmp(&info, &cleared, sizeof info), 0) << "record not cleared";
            // Refused rows hold null text pointers, so the comparisons below are not for them.
            continue;
        }
        EXPECT_STREQ(info.name, row.name);
        EXPECT_STREQ(info.owner, row.owner);
        EXPECT_STREQ(info.group, row.group);
        EXPECT_STREQ(info.permissions, row.permissions);
        EXPECT_EQ(info.size, row.size);
        EXPECT_EQ(info.isDir, row.isDir);
        EXPECT_EQ(info.isLink, row.isLink);
        EXPECT_STREQ(info.linkTarget, row.linkTarget);
        EXPECT_TRUE(info.LastModified.hasDate);
        EXPECT_EQ(info.LastModified.year, row.year);
        EXPECT_EQ(info.LastModified.month, row.month);
        EXPECT_EQ(info.LastModified.day, row.day);
        // Separates midnight from no time at all: "Feb  2 00:00" and "Mar  5  2019" both give
        // 0:00, but hasTime is true for the first one only.
        EXPECT_EQ(info.LastModified.hasTime, row.hasTime);
        EXPECT_EQ(info.LastModified.hour, row.hour);
        EXPECT_EQ(info.LastModified.minute, row.minute);
        // Holds for all accepted rows here; names that must be flagged have their own test,
        // UnusableNamesAreFlagged.
        EXPECT_TRUE(info.IsNameSafe());
    }
}

// Covers the form without length and day, which takes a terminated string and the current date.
TEST(LFTPListInfoParserTest, TheTerminatedFormReadsTheClock)
{
    Info info;
    ASSERT_TRUE(Parser::GetFileInfo("-rw-r--r-- 1 user group 7 Jan  1 00:00 x", info));
    const Parser::Today today = Parser::GetToday();
    EXPECT_EQ(info.LastModified.year, today.year);  // 1 January is never after today
    // A null line is refused and not read.
    EXPECT_FALSE(Parser::GetFileInfo(nullptr, info));
}

TEST(LFTPListInfoParserTest, ReadersOnTheirOwn)
{
    // A symbolic link line that only the loose reader accepts is split there as well.
    const char* line = "lrwxrwxrwx 1 user group 3 5 Mar 2019 looselink -> there";
    Info info;
    // The day stands before the month, which the strict reader does not take. GetFileInfo can
    // therefore accept such a line only through the loose reader.
    EXPECT_FALSE(Parser::ParseAsUnixStrict(line, strlen(line), info, kToday));
    // Cleared between direct calls, so that nothing left by the previous reader can satisfy the
    // checks.
    info.Clear();
    EXPECT_TRUE(Parser::ParseAsUnix(line, strlen(line), info, kToday));
    EXPECT_STREQ(info.name, "looselink");
    EXPECT_STREQ(info.linkTarget, "there");

    const char* dos = "03-15-21  02:30PM  <DIR>  d";
    info.Clear();
    // The loose reader must refuse a DOS line, or it could claim one that belongs to ParseAsDos.
    EXPECT_FALSE(Parser::ParseAsUnix(dos, strlen(dos), info, kToday));
    info.Clear();
    EXPECT_TRUE(Parser::ParseAsDos(dos, strlen(dos), info));
}

// A line with a bad name is still accepted; the problem is reported in nameProblem, and IsNameSafe
// is true for kLFTPNameOk alone. Callers therefore have to check the name apart from the return
// value. The trailing mark goes before the check: "../" becomes ".." and is reported as
// kLFTPNameDotDot, not as a slash.
TEST(LFTPListInfoParserTest, UnusableNamesAreFlagged)
{
    struct Row {
        // A std::string, since one row has a NUL inside its name. The explicit length 3 keeps
        // "a\0b" whole; as a plain literal it would end at "a" and pass as a good name.
        std::string line;
        uint8_t problem;
        // The text expected in the record, or null where only the flag and the length limit are
        // checked. For the name with the NUL it is the part that a C string shows, "a".
        const char* stored;
    };
    const std::string prefix = "-rw-r--r-- 1 user group 1234 Mar  5  2019 ";
    // Well over the limit of 259 characters; the row with 259 times 'm' is the longest name that
    // still passes.
    const std::string longName(300, 'n');
    const Row rows[] = {
        {prefix + "/etc/passwd", kLFTPNameSlash, "/etc/passwd"},
        {prefix + "a/../../b", kLFTPNameSlash, "a/../../b"},
        {prefix + "..", kLFTPNameDotDot, ".."},
        {prefix + ".", kLFTPNameDot, "."},
        {prefix + std::string("a\0b", 3), kLFTPNameNul, "a"},
        {prefix + longName, kLFTPNameTooLong, nullptr},
        {"03-15-21  02:30PM  <DIR>  ..", kLFTPNameDotDot, ".."},
        {"drwxr-xr-x user group 512 Mar 5 2019 ../", kLFTPNameDotDot, ".."},
        {prefix + "plain", kLFTPNameOk, "plain"},
        {prefix + std::string(259, 'm'), kLFTPNameOk, nullptr},
    };
    for (const Row& row : rows) {
        Info info;
        ASSERT_TRUE(Parser::GetFileInfo(row.line.data(), row.line.size(), info, kToday)) << row.line;
        EXPECT_EQ(info.nameProblem, row.problem) << row.line;
        EXPECT_EQ(info.IsNameSafe(), row.problem == kLFTPNameOk);
        EXPECT_LE(strlen(info.name), 259u);
        if (row.stored)
            EXPECT_STREQ(info.name, row.stored);
    }
    // Asked directly, because a listing line without a name is refused before there is a record to
    // flag. Three dots are an ordinary name.
    EXPECT_EQ(LFtpCheckName("", 0), kLFTPNameEmpty);
    EXPECT_EQ(LFtpCheckName("...", 3), kLFTPNameOk);
}

// A long owner is shortened without the line being refused. Only the stored copy is cut, to 259
// characters and the terminator: the parser still steps over all 400, or the rest of the owner
// would be taken for the next column and the name would not be "x".
TEST(LFTPListInfoParserTest, LongFieldsAreCutAt259)
{
    const std::string owner(400, 'o');
    const std::string line = "-rw-r--r-- 1 " + owner + " group 1 Mar  5  2019 x";
    Info info;
    ASSERT_TRUE(Parser::GetFileInfo(line.data(), line.size(), info, kToday));
    EXPECT_EQ(std::string(info.owner), owner.substr(0, 259));
    EXPECT_STREQ(info.name, "x");
}

TEST(LFTPListInfoParserTest, MonthTable)
{
    int rows = 0;
    // The table ends with a row whose name is null.
    while (Parser::mMonths[rows].name)
        ++rows;
    // At least 169 rows, so the highest index used below, 167, lies inside the table.
    EXPECT_GT(rows, 168);
    // Rows in the table's order, at the edges of its groups.
    EXPECT_STREQ(Parser::mMonths[0].name, "jan");
    // Fifteen rows come before the digits start at 15, more than there are months, so an index
    // cannot be turned into a month number; the row has to carry it.
    EXPECT_STREQ(Parser::mMonths[14].name, "dec");
    EXPECT_STREQ(Parser::mMonths[15].name, "01");
    EXPECT_STREQ(Parser::mMonths[37].name, "m\xE4r");
    EXPECT_STREQ(Parser::mMonths[91].name, "\xFF\xED\xE2");
    EXPECT_STREQ(Parser::mMonths[106].name, "1\x8C\x8E");
    EXPECT_STREQ(Parser::mMonths[167].name, "avg");

    struct Row {
        const char* text;
        int month;
    };
    // GetMonth compares the complete text and gives 0 for no match, so "janx" and "13" fail. It
    // does not fold case either: "Jan" gives 0, although a listing with "Mar" is read, so its
    // callers lower ASCII letters first. Non-ASCII letters stay as they are, which is why "M\xC4R"
    // is refused in kShapes. Two literals are split before the "c" because c is a hex digit and
    // would otherwise become part of the escape.
    const Row lookups[] = {
        {"jan", 1},
        {"sept", 9},
        {"7", 7},
        {"07", 7},
        {"12", 12},
        {"13", 0},
        {"m\xE4rz", 3},
        {"m\xC3\xA4rz", 3},
        {"mrz", 3},
        {"j\xE4n", 1},
        {"j\xC3\xA4n", 1},
        {"d\xE9"
         "c",
         12},
        {"d\xC3\xA9"
         "c",
         12},
        {"ao\xFB", 8},
        {"\xED\xEE\xFF", 11},
        {"\xD0\xBD\xD0\xBE\xD1\x8F", 11},
        {"hein\xE4", 7},
        {"hein\xC3\xA4", 7},
        {"marras", 11},
        {"10\xBF\xF9", 10},
        {"10\xEC\x9B\x94", 10},
        {"12\xC6\xD4", 12},
        {"obre", 10},
        {"pa", 10},
        {"mrt", 3},
        {"out", 10},
        {"sept9", 9},
        {"avg", 8},
        {"Jan", 0},
        {"m\xC4r", 0},
        {"M\xC3\x84R", 0},
        {"", 0},
        {"janx", 0},
    };
    for (const Row& row : lookups)
        EXPECT_EQ(Parser::GetMonth(row.text), row.month) << row.text;
    // Reads "may" and ignores what follows, as for a token in the middle of a line.
    EXPECT_EQ(Parser::GetMonth("mayday", 3), 5);  // by length, no terminator needed
}

// Walks one line with a shared position: each call skips blanks and tabs, returns a pointer into
// the line, sets n to the token's length and moves position on. Nothing is copied or terminated,
// so a token is valid only together with n.
TEST(LFTPListInfoParserTest, NextToken)
{
    const char line[] = "  ab\tcd  rest of it\r\n";
    const size_t length = sizeof line - 1;
    size_t position = 0, n = 0;
    const char* t = Parser::GetNextToken(line, length, n, position, false);
    // Must stop the test here, as building a std::string from a null pointer is undefined.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::string(t, n), "ab");
    t = Parser::GetNextToken(line, length, n, position, false);
    EXPECT_EQ(std::string(t, n), "cd");
    // With true the token is the rest of the line, inner blanks and CR LF included. This is what a
    // file name with spaces needs, but the line end then has to be removed separately.
    t = Parser::GetNextToken(line, length, n, position, true);
    EXPECT_EQ(std::string(t, n), "rest of it\r\n");
    EXPECT_EQ(position, length);
    EXPECT_EQ(Parser::GetNextToken(line, length, n, position, false), nullptr);
    position = 0;
    // Blanks alone hold no token, so the result is null and not an empty token.
    EXPECT_EQ(Parser::GetNextToken(" \t ", 3, n, position, false), nullptr);
    // A position past the end must give null too, without reading at that offset.
    position = 7;
    EXPECT_EQ(Parser::GetNextToken("abc", 3, n, position, false), nullptr);
}

TEST(LFTPListInfoParserTest, ShortDates)
{
    // Rows that must fail leave out the numbers, which are then 0 and not compared.
    struct Row {
        const char* text;
        bool ok;
        int year, month, day;
    };
    // The order of the parts depends on the text. Four digits in front are a year; with dots the
    // day comes first, so "05.03.21" is 5 March. Otherwise the month comes first unless that
    // number is above 12, as in "13/05/21". Short years turn at 50: 49 gives 2049, 50 gives 1950,
    // and three digits also add 1900, so 999 gives 2899. Three parts with separators are required,
    // and "13-13-21" fails because neither number can be a month.
    const Row rows[] = {
        {"03-15-21", true, 2021, 3, 15},
        {"13/05/21", true, 2021, 5, 13},
        {"05/13/21", true, 2021, 5, 13},
        {"15.03.2021", true, 2021, 3, 15},
        {"05.03.21", true, 2021, 3, 5},
        {"2021-03-15", true, 2021, 3, 15},
        {"Mar-15-21", true, 2021, 3, 15},
        {"03-15-49", true, 2049, 3, 15},
        {"03-15-50", true, 1950, 3, 15},
        {"03-15-999", true, 2899, 3, 15},
        {"03-15-2021", true, 2021, 3, 15},
        {"1899-03-15", false},
        {"0-15-21", false},
        {"03-32-21", false},
        {"13-13-21", false},
        {"2021-13-01", false},
        {"2021-01-32", false},
        {"031521", false},
        {"-03-15", false},
        {"03-15-", false},
        {"03-15", false},
        {"123-01-01", false},
        {"Foo-15-21", false},
        {"03-x-21", false},
        {"", false},
    };
    for (const Row& row : rows) {
        // A new zeroed date for each row, so hasDate cannot be left over from the row before.
        Parser::FTPNativeFileDate date = {};
        EXPECT_EQ(Parser::ParseShortDate(row.text, strlen(row.text), date), row.ok) << row.text;
        if (row.ok) {
            EXPECT_TRUE(date.hasDate);
            EXPECT_EQ(date.year, row.year) << row.text;
            EXPECT_EQ(date.month, row.month) << row.text;
            EXPECT_EQ(date.day, row.day) << row.text;
        }
    }
}

TEST(LFTPListInfoParserTest, Times)
{
    struct Row {
        const char* text;
        bool ok;
        int hour, minute;
    };
    // PM adds 12 except to 12 itself, and AM turns 12 into 0: "02:30PM" is 14:30, "12:15PM" stays
    // 12:15 and "12:15AM" is 0:15. "24:00" passes with the hour left at 24, so code that uses the
    // hour must cope with 24. Digits are needed on both sides of the separator, hence "10:PM" and
    // ":10" fail.
    const Row rows[] = {
        {"14:30", true, 14, 30},
        {"02:30PM", true, 14, 30},
        {"02:30pm", true, 14, 30},
        {"12:15PM", true, 12, 15},
        {"12:15pm", true, 12, 15},
        {"12:15AM", true, 0, 15},
        {"12:15am", true, 0, 15},
        {"11:59AM", true, 11, 59},
        {"24:00", true, 24, 0},
        {"1:05", true, 1, 5},
        {"25:00", false},
        {"10:60", false},
        {":10", false},
        {"10:", false},
        {"1030", false},
        {"10:PM", false},
        {"x1:00", false},
        {"", false},
    };
    for (const Row& row : rows) {
        Parser::FTPNativeFileDate date = {};
        EXPECT_EQ(Parser::ParseTime(row.text, strlen(row.text), date), row.ok) << row.text;
        if (row.ok) {
            EXPECT_TRUE(date.hasTime);
            EXPECT_EQ(date.hour, row.hour) << row.text;
            EXPECT_EQ(date.minute, row.minute) << row.text;
        }
    }
}

TEST(LFTPListInfoParserTest, Sizes)
{
    struct Row {
        const char* text;
        bool ok;
        uint64_t size;
    };
    // Units count in steps of 1024 and may be in either case: "1.5K" is 1.5 * 1024 = 1536 and
    // "1.25t" is 1.25 * 2^40. A fraction needs a digit before the point, but not after it: "7.K"
    // is 7168, ".5K" fails. The largest 64-bit value passes and one more is refused rather than
    // wrapped. Commas are not read here, although a DOS line may have them in its size column.
    const Row rows[] = {
        {"0", true, 0},
        {"1234", true, 1234},
        {"18446744073709551615", true, UINT64_MAX},
        {"18446744073709551616", false, 0},
        {"1.5K", true, 1536},
        {"2M", true, 2097152},
        {"3g", true, 3221225472ull},
        {"1.25t", true, 1374389534720ull},
        {"0.5k", true, 512},
        {"7.K", true, 7168},
        {"20000000T", false, 0},  // beyond 64 bits
        {".5K", false, 0},
        {"1.2.3K", false, 0},
        {"12", true, 12},
        {"12X", false, 0},
        {"K", false, 0},
        {"1,5K", false, 0},
        {"", false, 0},
    };
    for (const Row& row : rows) {
        // Starts at a value that no row expects, so the "0" row passes only if ParseSize really
        // stores its result.
        uint64_t size = 99;
        EXPECT_EQ(Parser::ParseSize(row.text, strlen(row.text), size), row.ok) << row.text;
        // After a failure the content of size is left open, so it is not compared.
        if (row.ok)
            EXPECT_EQ(size, row.size) << row.text;
    }
}

}  // namespace
