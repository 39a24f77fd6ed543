// Random, mutated and truncated listing lines through every reader. Each line is copied into a
// heap buffer of exactly its length (no terminator), so that an address-sanitizer build catches
// any read past the line. The seed is fixed and the count bounded.
#include "net/LFTPListInfoParser.h"
#include "net/LFtpListingReader.h"
#include "net/LFtpMLSDFacts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

typedef LFTPListInfoParser Parser;

// A fixed day keeps lines without a year from giving other results when the clock moves on.
const Parser::Today kToday = {2024, 2, 1};

// Starting points for the cuts and mutations, taken from the Unix, DOS and type=...; fact forms,
// so that damaged lines still get deep into the readers instead of failing at the first column.
const char* const kSamples[] = {
    "drwxr-xr-x 2 1000 1000 4096 Mar 05 14:07 name",
    "-rw-r--r-- 1 user group 1234 Mar  5  2019 my file.txt\r\n",
    "lrwxrwxrwx 1 user group 11 Jan 10  2022 current -> releases/42",
    "-rw-r--r-- 1 owner staff12345 Mar 5 2019 merged",
    "-rw-r--r-- 1 ftp ftp 1.5K 2021-03-15 14:07 iso",
    "-rw-r--r-- 1 ftp ftp 3 15/03/21 14.07 dmy",
    "-rw-r--r-- 1 ftp ftp 3 Mar 5, 2021 14:07 comma",
    "-rw-r--r-- 1 ftp ftp 3 15 3\xE6\x9C\x88 2021 cjk",
    "d [RWCEAFMS] supervisor 512 Jan 16 18:53 login",
    "drwxrwxrwx folder owner 0 Sep 10 2019 macfolder",
    "-rwxrwxrwxFTP user 1000 group 1234 Mar 5 2019 x",
    "lrwxrwxrwx 1 user group Mar 5 2019 looselink -> there",
    "03-15-21  02:30PM       <DIR>          folder name",
    "03-15-21  12:15AM           1,234,567 file.bin\r\n",
    "Mar-15-99  10:00  1  name",
    "type=file;size=1234;modify=20240715120000;UNIX.mode=0644; summer.txt",
    "type=OS.unix=slink:/srv/data;modify=20230301101010; data",
};

// Checks what every accepted or rejected record must satisfy.
void CheckRecord(bool accepted, const Parser::FTPNativeFileInfo& info, const std::string& line)
{
    // strnlen stops at 260, so a result below 260 proves that the terminator lies within the first
    // 260 bytes.
    const char* texts[] = {info.name, info.owner, info.group, info.permissions, info.linkTarget};
    for (const char* text : texts)
        ASSERT_LT(strnlen(text, 260), 260u) << line;
    // A refused line must leave a record of zero bytes throughout. The comparison covers the whole
    // object, padding included, hence the memset on the reference record.
    if (!accepted) {
        Parser::FTPNativeFileInfo cleared;
        memset(&cleared, 0, sizeof cleared);
        ASSERT_EQ(memcmp(&info, &cleared, sizeof info), 0) << "record not cleared: " << line;
        return;
    }
    const Parser::FTPNativeFileDate& d = info.LastModified;
    ASSERT_TRUE(d.hasDate) << line;
    ASSERT_GE(d.month, 1) << line;
    ASSERT_LE(d.month, 12) << line;
    ASSERT_GE(d.day, 1) << line;
    ASSERT_LE(d.day, 31) << line;
    ASSERT_NE(d.year, 0) << line;
    // 24 is in range: the time reader takes "24:00" and leaves the hour at 24.
    ASSERT_LE(d.hour, 24) << line;
    ASSERT_LE(d.minute, 59) << line;
    ASSERT_LE(info.nameProblem, kLFTPNameTooLong) << line;
    // What a caller may rely on before using the name as a single path component: not empty, no
    // slash, and neither "." nor "..".
    if (info.IsNameSafe()) {
        ASSERT_NE(info.name[0], 0) << line;
        ASSERT_EQ(strchr(info.name, '/'), nullptr) << line;
        ASSERT_STRNE(info.name, ".") << line;
        ASSERT_STRNE(info.name, "..") << line;
    }
}

// Runs one line through the whole parser, then through its readers one by one. Except for
// GetFileInfo and the MLSD texts the results are ignored; those calls are there for the memory
// they touch.
void Exercise(const std::string& line)
{
    const size_t n = line.size();
    // At least one byte is allocated, so an empty line still has a real buffer; its length stays 0
    // and nothing in it may be read.
    std::unique_ptr<char[]> exact(new char[n ? n : 1]);
    char* buffer = exact.get();
    if (n)
        memcpy(buffer, line.data(), n);

    // Passed in without being set, so the zero check on a refused line depends on GetFileInfo
    // clearing the record itself.
    Parser::FTPNativeFileInfo info;
    const bool accepted = Parser::GetFileInfo(buffer, n, info, kToday);
    CheckRecord(accepted, info, line);

    // The three readers are also called directly, so each gets the line whatever GetFileInfo made
    // of it.
    info.Clear();
    Parser::ParseAsUnixStrict(buffer, n, info, kToday);
    info.Clear();
    Parser::ParseAsUnix(buffer, n, info, kToday);
    info.Clear();
    Parser::ParseAsDos(buffer, n, info);

    // The field readers on every token, and on the whole line.
    size_t position = 0, length = 0;
    // GetNextToken moves position forward and returns null at the end of the line, which ends the
    // loop.
    while (const char* token = Parser::GetNextToken(buffer, n, length, position, false)) {
        Parser::FTPNativeFileDate date = {};
        uint64_t size = 0;
        Parser::ParseShortDate(token, length, date);
        Parser::ParseTime(token, length, date);
        Parser::ParseSize(token, length, size);
        Parser::GetMonth(token, length);
    }
    Parser::FTPNativeFileDate date = {};
    uint64_t size = 0;
    Parser::ParseShortDate(buffer, n, date);
    Parser::ParseTime(buffer, n, date);
    Parser::ParseSize(buffer, n, size);

    LFtpMLSDFacts facts;
    LFtpParseMLSDLine(buffer, n, facts);
    ASSERT_LT(strnlen(facts.name, 260), 260u);
    ASSERT_LT(strnlen(facts.permissions, 260), 260u);

    LFtpListingReader reader(kToday, false);
    reader.ParseLine(buffer, n, info);
    // Smaller than many of the lines, as mutations insert runs of up to 300 characters, so the log
    // text has to be cut to fit.
    char shown[64];
    LFtpListingLineForLog(shown, sizeof shown, buffer, n);
}

// Each cut gives a front part and a rest. Cut 0 and the last cut add the empty line and the whole
// one.
TEST(LFTPListInfoParserFuzzTest, EveryTruncationOfTheSamples)
{
    for (const char* sample : kSamples) {
        const std::string line(sample);
        for (size_t cut = 0; cut <= line.size(); ++cut) {
            Exercise(line.substr(0, cut));
            Exercise(line.substr(cut));
        }
    }
}

TEST(LFTPListInfoParserFuzzTest, MutatedSamples)
{
    // The standard fixes the output of mt19937 for a given seed, and plain % keeps it that way, so
    // a failing round comes back on the next run. The library's distributions may differ between
    // implementations.
    std::mt19937 random(20240201);
    // The array holds a NUL in the middle, so its length must come from sizeof; the - 1 below
    // leaves out the closing terminator only.
    const char alphabet[] = " \t\r\n\0/.,:-<>*|0123456789abcdlpsAMPKMGTmrz\xE4\x8C\x8E\xBF\xF9\xC3\xA4\xFF";
    for (int round = 0; round < 40000; ++round) {
        std::string line = kSamples[random() % (sizeof kSamples / sizeof kSamples[0])];
        const int edits = 1 + (int)(random() % 6);
        for (int e = 0; e < edits; ++e) {
            // The test for an empty line avoids a division by zero; erasing can use up all
            // characters before the last edit.
            const size_t at = line.empty() ? 0 : random() % line.size();
            const char c = alphabet[random() % (sizeof alphabet - 1)];
            switch (random() % 4) {
            case 0:
                // An empty string has no character to overwrite.
                if (!line.empty())
                    line[at] = c;
                break;
            case 1:
                line.insert(line.begin() + (long)at, c);
                break;
            case 2:
                if (!line.empty())
                    line.erase(at, 1 + random() % 4);
                break;
            default:
                line.insert(at, std::string(1 + random() % 300, c));  // long runs: cuts at 259
                break;
            }
        }
        Exercise(line);
        // A failed ASSERT leaves just the function it stands in, so the loop has to look for it
        // here or it would go on through the remaining rounds.
        if (HasFatalFailure())
            return;
    }
}

TEST(LFTPListInfoParserFuzzTest, RandomBytes)
{
    std::mt19937 random(7);
    for (int round = 0; round < 40000; ++round) {
        std::string line(random() % 160, '\0');
        for (char& c : line) {
            // Mostly printable text with blanks, now and then any byte.
            const unsigned r = random();
            // The low three bits choose the kind and the bits from 8 up the character: 0x4108
            // gives the raw byte 0x41, 0x0501 gives index 5, '0'. The 33 is the length of the
            // literal and must change with it.
            c = (r % 8 == 0) ? (char)(r >> 8) : " -:/.0123456789drwxMarJanPMK<DIR>"[(r >> 8) % 33];
        }
        Exercise(line);
        if (HasFatalFailure())
            return;
    }
}

}  // namespace
