/*
 * Checks how one line of an MLSD listing is split into facts and a name, and how the mode is read
 * from such a line on its own. Table rows pair a raw line with the expected fields, and each is
 * parsed into a fresh result, so nothing carries over between rows. Malformed facts are expected
 * to be dropped singly while the rest of the line still counts. The mode reader is tested apart,
 * because it takes a lower-cased line and writes to a fixed buffer.
 */
#include "net/LFtpMLSDFacts.h"

#include <gtest/gtest.h>

#include "support/TestTime.h"

#include <cstring>
#include <ctime>
#include <string>

namespace {

// The size and modified values are compared only when their flags are set, so the zeros in other
// rows are fillers and not expectations.
struct FactsRow {
    const char* what;
    const char* line;
    const char* name;
    uint8_t type;
    bool isDir, isLink;
    bool hasSize;
    uint64_t size;
    bool hasModified;
    time_t modified;
    const char* permissions;  // "" when absent
    uint8_t nameProblem;
};

TEST(LFtpMLSDFactsTest, Lines)
{
    // The first blank ends the facts, so two blanks give the name " lead", and semicolons after it
    // belong to the name. An OS type counts as a folder, even a socket, and slink or symlink also
    // sets isLink. Values that don't parse leave their fact absent: "12x", a ten-digit time, month
    // 13, or 18446744073709551616, which is one more than 64 bits can hold.
    const FactsRow rows[] = {
        {"file", "type=file;size=1234;modify=20240715120000;UNIX.mode=0644; summer.txt", "summer.txt",
         kLFTPMLSDTypeFile, false, false, true, 1234, true, TestUtc(2024, 7, 15, 12, 0, 0), "0644", kLFTPNameOk},
        {"upper-case facts, fractional seconds", "Type=File;Size=99;Modify=20240115120000.123;UNIX.mode=0600; a b.txt\r\n",
         "a b.txt", kLFTPMLSDTypeFile, false, false, true, 99, true, TestUtc(2024, 1, 15, 12, 0, 0), "0600", kLFTPNameOk},
        {"folder", "type=dir;modify=20241027013000;perm=flcdmpe; pub", "pub", kLFTPMLSDTypeDir, true, false, false, 0,
         true, TestUtc(2024, 10, 27, 1, 30, 0), "", kLFTPNameOk},
        {"current folder by its full path", "type=cdir;modify=20240101000000;UNIX.mode=0755; /srv/ftp/pub",
         "/srv/ftp/pub", kLFTPMLSDTypeCurrentDir, true, false, false, 0, true, TestUtc(2024, 1, 1, 0, 0, 0), "0755",
         kLFTPNameSlash},
        {"parent folder", "type=pdir;modify=20240101000000; ..", "..", kLFTPMLSDTypeParentDir, true, false, false, 0,
         true, TestUtc(2024, 1, 1, 0, 0, 0), "", kLFTPNameDotDot},
        {"symbolic link", "type=OS.unix=slink:/srv/data;modify=20230301101010; data", "data", kLFTPMLSDTypeOther, true,
         true, false, 0, true, TestUtc(2023, 3, 1, 10, 10, 10), "", kLFTPNameOk},
        {"symbolic link written symlink", "type=OS.unix=symlink;size=1;modify=20230301101010; loop", "loop",
         kLFTPMLSDTypeOther, true, true, true, 1, true, TestUtc(2023, 3, 1, 10, 10, 10), "", kLFTPNameOk},
        {"other OS type", "type=OS.unix=socket; sock", "sock", kLFTPMLSDTypeOther, true, false, false, 0, false, 0, "",
         kLFTPNameOk},
        {"media-type is not type", "media-type=text/plain;type=file;size=5; typed.txt", "typed.txt", kLFTPMLSDTypeFile,
         false, false, true, 5, false, 0, "", kLFTPNameOk},
        {"no type", "size=5; untyped", "untyped", kLFTPMLSDTypeNone, false, false, true, 5, false, 0, "", kLFTPNameOk},
        {"name with a leading blank", "type=file;size=1;  lead", " lead", kLFTPMLSDTypeFile, false, false, true, 1,
         false, 0, "", kLFTPNameOk},
        {"name with semicolons and equals", "type=file; a=b;c", "a=b;c", kLFTPMLSDTypeFile, false, false, false, 0,
         false, 0, "", kLFTPNameOk},
        {"empty facts", " bare", "bare", kLFTPMLSDTypeNone, false, false, false, 0, false, 0, "", kLFTPNameOk},
        {"no blank: all name", "justaname", "justaname", kLFTPMLSDTypeNone, false, false, false, 0, false, 0, "",
         kLFTPNameOk},
        {"bad modify and size ignored", "type=file;size=12x;modify=2024071512;UNIX.mode=; bad", "bad",
         kLFTPMLSDTypeFile, false, false, false, 0, false, 0, "", kLFTPNameOk},
        {"modify out of range", "type=file;modify=20241332250000; late", "late", kLFTPMLSDTypeFile, false, false,
         false, 0, false, 0, "", kLFTPNameOk},
        {"size beyond 64 bits", "type=file;size=18446744073709551616; huge", "huge", kLFTPMLSDTypeFile, false, false,
         false, 0, false, 0, "", kLFTPNameOk},
        {"empty name", "type=file;size=1; ", "", kLFTPMLSDTypeFile, false, false, true, 1, false, 0, "",
         kLFTPNameEmpty},
    };
    for (const FactsRow& row : rows) {
        SCOPED_TRACE(row.what);
        LFtpMLSDFacts facts;
        // A line with a doubtful name still parses. The empty name, ".." and the full path return
        // true and are told apart by nameProblem, so a caller has to look at that field as well as
        // the result.
        ASSERT_TRUE(LFtpParseMLSDLine(row.line, strlen(row.line), facts));
        EXPECT_STREQ(facts.name, row.name);
        EXPECT_EQ(facts.type, row.type);
        EXPECT_EQ(facts.isDir, row.isDir);
        EXPECT_EQ(facts.isLink, row.isLink);
        EXPECT_EQ(facts.hasSize, row.hasSize);
        if (row.hasSize)
            EXPECT_EQ(facts.size, row.size);
        EXPECT_EQ(facts.hasModified, row.hasModified);
        if (row.hasModified)
            EXPECT_EQ(facts.modified, row.modified);
        // The flag has no column of its own: it must be set exactly when the row expects a text.
        EXPECT_EQ(facts.hasPermissions, row.permissions[0] != 0);
        EXPECT_STREQ(facts.permissions, row.permissions);
        EXPECT_EQ(facts.nameProblem, row.nameProblem);
    }
    // Lines with nothing left once the line end is taken off are refused, and so is a null pointer
    // with length 0.
    LFtpMLSDFacts facts;
    EXPECT_FALSE(LFtpParseMLSDLine("", 0, facts));
    EXPECT_FALSE(LFtpParseMLSDLine("\r\n", 2, facts));
    EXPECT_FALSE(LFtpParseMLSDLine(nullptr, 0, facts));
}

TEST(LFtpMLSDFactsTest, ModifyFieldsAreKept)
{
    LFtpMLSDFacts facts;
    const char line[] = "modify=19991231235959; y2k";
    // The length leaves out the terminating zero, which sizeof counts.
    ASSERT_TRUE(LFtpParseMLSDLine(line, sizeof line - 1, facts));
    // The separate fields hold the numbers as written, with months counted from 1, unlike the
    // zero-based tm_mon of the C library.
    EXPECT_EQ(facts.year, 1999);
    EXPECT_EQ(facts.month, 12);
    EXPECT_EQ(facts.day, 31);
    EXPECT_EQ(facts.hour, 23);
    EXPECT_EQ(facts.minute, 59);
    EXPECT_EQ(facts.second, 59);
    EXPECT_EQ(facts.modified, TestUtc(1999, 12, 31, 23, 59, 59));
}

TEST(LFtpMLSDFactsTest, ModeFact)
{
    struct Row {
        const char* line;  // as callers pass it: lower-cased
        bool found;
        const char* value;
    };
    // With 300 digits the value outgrows the 260-byte buffer, so it must be cut to 259 characters
    // and a terminating zero and still be reported as found.
    const std::string longValue(300, '7');
    const std::string longLine = "unix.mode=" + longValue + "; x";
    const Row rows[] = {
        {"type=file;unix.mode=0644;size=1; name", true, "0644"},
        {"unix.mode=0755; name", true, "0755"},
        {"type=file;unix.mode=0600", true, "0600"},  // a line of facts only
        {"type=file;unix.mode=0600\r\n", true, "0600"},
        {"type=file;size=1; mode=0777 in the name", false, ""},  // names are never searched
        {"type=file;unix.mode=; name", false, ""},
        {"type=file;size=1; name", false, ""},
        {"", false, ""},
        {longLine.c_str(), true, nullptr},
    };
    for (const Row& row : rows) {
        char out[260];
        // Filling the buffer first shows whether the call wrote to it: rows without a mode expect
        // an empty string, so a buffer left alone would fail.
        memset(out, 'x', sizeof out);
        EXPECT_EQ(LFTPGetMLSDAttributesFromLine(row.line, out), row.found) << row.line;
        // A null value marks the one row with the overlong mode, whose expected text is cut from
        // longValue.
        if (row.value)
            EXPECT_STREQ(out, row.value) << row.line;
        else
            EXPECT_EQ(std::string(out), longValue.substr(0, 259));
    }
    char out[260];
    EXPECT_FALSE(LFTPGetMLSDAttributesFromLine(nullptr, out));
    // The buffer starts uninitialised here, so the call itself must end it at the first byte, even
    // for a null line.
    EXPECT_EQ(out[0], 0);
}

}  // namespace
