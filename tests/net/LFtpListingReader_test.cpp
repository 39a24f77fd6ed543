/*
 * Feeds single listing lines to a reader and checks which of three results each one gets, what the
 * counters hold afterwards and what reaches the log. A reader takes several lines in a row, so its
 * counters add up over its life. Its date is a shared constant, which keeps the results
 * independent of the day the tests run. The helper that makes a line fit for the log is checked by
 * itself at the end.
 */
#include "net/LFtpListingReader.h"

#include "foundation/LLog.h"
#include "support/TestFileTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const LFTPListInfoParser::Today kToday = {2024, 2, 1};

LFtpListingReader::LineResult Parse(LFtpListingReader& reader, const std::string& line)
{
    LFTPListInfoParser::FTPNativeFileInfo info;
    return reader.ParseLine(line.data(), line.size(), info);
}

TEST(LFtpListingReaderTest, CountsWhatItCannotUse)
{
    LFtpListingReader reader(kToday, false);
    EXPECT_EQ(Parse(reader, "total 24\r\n"), LFtpListingReader::kSkipped);
    EXPECT_EQ(Parse(reader, ""), LFtpListingReader::kSkipped);
    EXPECT_EQ(Parse(reader, " \r\n"), LFtpListingReader::kSkipped);
    EXPECT_EQ(Parse(reader, "-rw-r--r-- 1 u g 1 Mar  5  2019 good"), LFtpListingReader::kEntry);
    EXPECT_EQ(Parse(reader, "total"), LFtpListingReader::kRejected);
    EXPECT_EQ(Parse(reader, "total 24 more"), LFtpListingReader::kRejected);
    EXPECT_EQ(Parse(reader, "no reader knows this"), LFtpListingReader::kRejected);
    EXPECT_EQ(Parse(reader, "-rw-r--r-- 1 u g 1 Mar  5  2019 a/b"), LFtpListingReader::kEntry);
    EXPECT_EQ(Parse(reader, "drwxr-xr-x 1 u g 1 Mar  5  2019 .."), LFtpListingReader::kEntry);
    // Nine lines make three skipped, three entries and three rejected. Unusable names are counted
    // on top: a/b and .. are among the entries too, so the result kEntry alone does not mean that
    // a name can be used.
    EXPECT_EQ(reader.GetLineCount(), 9u);
    EXPECT_EQ(reader.GetEntryCount(), 3u);
    EXPECT_EQ(reader.GetRejectedCount(), 3u);
    EXPECT_EQ(reader.GetUnsafeNameCount(), 2u);
}

TEST(LFtpListingReaderTest, EntryRecordsAreFilled)
{
    LFtpListingReader reader(kToday, false);
    LFTPListInfoParser::FTPNativeFileInfo info;
    // A clock time stands where the year would be. February 2 is one day after the reader's date,
    // so the entry belongs to the year before.
    const char line[] = "-rw-r--r-- 1 u g 1 Feb  2 10:00 last-year";
    ASSERT_EQ(reader.ParseLine(line, sizeof line - 1, info), LFtpListingReader::kEntry);
    EXPECT_STREQ(info.name, "last-year");
    EXPECT_EQ(info.LastModified.year, 2023);  // placed against the reader's date
}

TEST(LFtpListingReaderTest, RejectedLinesAndUnusableNamesAreLogged)
{
    char folder[] = "/tmp/listing-log-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    gLLog.SetFolder(folder);
    {
        LFtpListingReader reader(kToday, true);
        Parse(reader, std::string("garbage\x01line", 12));
        Parse(reader, "-rw-r--r-- 1 u g 1 Mar  5  2019 ../../etc/x");
        Parse(reader, "drwxr-xr-x 1 u g 1 Mar  5  2019 ..");
        Parse(reader, "-rw-r--r-- 1 u g 1 Mar  5  2019 fine");
    }
    // The log is closed before it is read back, so that the files hold what was written.
    gLLog.CloseFile();
    const std::string log = TestReadFolderFiles(folder);
    EXPECT_NE(log.find("Listing line not understood, entry left out: garbage\\x01line"), std::string::npos) << log;
    EXPECT_NE(log.find("unusable name (contains a slash): -rw-r--r-- 1 u g 1 Mar  5  2019 ../../etc/x"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("1 Mar  5  2019 ..\r"), std::string::npos) << "the parent folder is not worth a warning";
    EXPECT_EQ(log.find("fine"), std::string::npos);
    EXPECT_TRUE(TestRemoveTree(folder));
}

TEST(LFtpListingReaderTest, LineForLog)
{
    struct Row {
        std::string line;
        size_t size;
        const char* expected;
    };
    const Row rows[] = {
        {"plain", 64, "plain"},
        {std::string("a\0b\r\x7f", 5), 64, "a\\x00b\\x0d\\x7f"},
        {"0123456789", 11, "0123456789"},
        {"0123456789", 10, "012345..."},
        {"0123456789", 3, ".."},
        {"ab\x01", 6, "ab..."},
        {"", 4, ""},
        {"\xC3\xA4", 8, "\xC3\xA4"},
    };
    for (const Row& row : rows) {
        char out[64];
        // The size includes the closing zero. Ten characters fit into 11 bytes; 10 bytes have room
        // for nine, so six stay and three dots follow. An escape is not cut in half: it needs four
        // places, so in 6 bytes the dots replace it.
        LFtpListingLineForLog(out, row.size, row.line.data(), row.line.size());
        EXPECT_STREQ(out, row.expected) << row.line << " into " << row.size;
        EXPECT_LT(strlen(out), row.size);
    }
}

}  // namespace
