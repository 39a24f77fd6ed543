// How listing lines become items: facts, times, wildcards, and the names that are kept out.
#include "net/LFileTransferProtocolDirIterator.h"

#include "foundation/LLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

#include "support/TestFileTree.h"

namespace {

// LIST times carry no zone, so their expected instants hold only in a known one. The fixture
// switches the whole process to Berlin time, one hour ahead of UTC in winter and two in summer,
// and TearDown puts the old setting back for tests that run later in the same process.
class BerlinTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = getenv("TZ");
        // The value is copied because the pointer from getenv may refer to storage that the
        // following setenv changes. hadTz_ keeps an unset TZ apart from one that was set but
        // empty.
        saved_ = tz ? tz : "";
        hadTz_ = tz != nullptr;
        setenv("TZ", "Europe/Berlin", 1);
        // The C library holds its own zone data; tzset reloads it from TZ, here and again after
        // the restore.
        tzset();
    }
    void TearDown() override
    {
        if (hadTz_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string saved_;
    bool hadTz_ = false;
};

// Rows with kept false end at that field. Aggregate initialisation zeroes the rest, and the test
// returns before it would read them.
struct Row {
    const char* what;
    bool mlsd;
    const char* wildcard;  // lower-cased, as _LoadList passes it
    const char* line;
    bool kept;
    const char* name;
    // A symbolic link is expected as both folder and link from an MLSD slink fact, but as a link
    // alone from a LIST line, whose name is cut before the arrow.
    bool hasType, isDir, isLink;
    bool hasModified;
    // Seconds since 1970 in UTC. 2024-06-30 12:00 in an MLSD line is 1719748800; the same wall
    // clock in a LIST line is Berlin summer time, two hours earlier at 1719741600. For 15 January
    // the gap is one hour: 1705320000 against 1705316400.
    int64_t modified;
    bool hasSize;
    uint64_t size;
    const char* permissions;
    const char* owner;
};

// A fixed date instead of the clock lets lines such as "Jun 30 12:00", which name no year, resolve
// to 2024 on whatever day the tests run.
const LFTPListInfoParser::Today kToday = {2024, 8, 1};

class DirIteratorLines : public BerlinTime, public ::testing::WithParamInterface<Row> {};

TEST_P(DirIteratorLines, Item)
{
    const Row& r = GetParam();
    LFileTransferProtocolDirIterator list;
    LFtpListingReader reader(kToday, false);
    bool added = list.AddListingLine(reader, r.mlsd, r.wildcard, r.line, strlen(r.line));
    ASSERT_EQ(r.kept, added);
    ASSERT_EQ(r.kept ? 1u : 0u, list.count);
    // A rejected line must leave the list empty with a null head, so this return has to come
    // before head is dereferenced below.
    if (!r.kept) {
        EXPECT_EQ(nullptr, list.head);
        return;
    }
    const LFileTransferProtocolDirIterator::Item& item = *list.head;
    EXPECT_STREQ(r.name, item.name);
    EXPECT_EQ(r.hasType, item.hasType);
    EXPECT_EQ(r.isDir, item.isDir);
    EXPECT_EQ(r.isLink, item.isLink);
    EXPECT_EQ(r.hasModified, item.hasModified);
    // Compared even when hasModified is false: a missing or too short time must leave 0 behind,
    // not a guessed value. The size is held to the same rule.
    EXPECT_EQ(r.modified, item.modified);
    EXPECT_EQ(r.hasSize, item.hasSize);
    EXPECT_EQ(r.size, item.size);
    // Expected for every kept row, also for MLSD lines without such facts: the permissions are
    // then an empty text and the owner is "-".
    EXPECT_TRUE(item.hasPermissions);
    EXPECT_STREQ(r.permissions, item.permissions);
    EXPECT_TRUE(item.hasOwner && item.hasGroup);
    EXPECT_STREQ(r.owner, item.owner);
}

// MLSD times are UTC: summer and winter values each give their own true instant (a conversion by
// the current offset would be an hour off for one of them). LIST times are local wall clock.
const Row kRows[] = {
    {"MLSD file, summer", true, "*", "type=file;size=42;modify=20240630120000;UNIX.mode=0644; a.txt", true,
     "a.txt", true, false, false, true, 1719748800, true, 42, "0644", "-"},
    {"MLSD file, winter", true, "*", "type=file;size=1;modify=20240115120000; b.txt", true, "b.txt", true, false,
     false, true, 1705320000, true, 1, "", "-"},
    {"MLSD folder", true, "*", "type=dir;modify=20240115120000; sub", true, "sub", true, true, false, true,
     1705320000, false, 0, "", "-"},
    {"MLSD symbolic link", true, "*", "type=OS.unix=slink:/etc;modify=20240115120000; link", true, "link", true,
     true, true, true, 1705320000, false, 0, "", "-"},
    {"MLSD without modify or type", true, "*", "size=5; nofacts", true, "nofacts", false, false, false, false, 0,
     true, 5, "", "-"},
    {"MLSD name with blanks", true, "*", "type=file;size=3;  two  blanks ", true, " two  blanks ", true, false,
     false, false, 0, true, 3, "", "-"},
    {"MLSD media-type is not type", true, "*", "media-type=text/plain;size=3; m.txt", true, "m.txt", false, false,
     false, false, 0, true, 3, "", "-"},
    {"MLSD modify too short", true, "*", "type=file;modify=2024063012; short", true, "short", true, false, false,
     false, 0, false, 0, "", "-"},
    {"MLSD cdir left out", true, "*", "type=cdir;modify=20240115120000; /home/user", false},
    {"MLSD cdir named dot left out", true, "*", "type=cdir; .", false},
    {"MLSD pdir left out", true, "*", "type=pdir; ..", false},
    {"MLSD dot as a dir left out", true, "*", "type=dir; ..", false},
    {"MLSD name with a slash left out", true, "*", "type=file;size=1; ../../etc/passwd", false},
    {"MLSD wildcard in capitals", true, "*.txt", "type=file;size=1; NOTES.TXT", true, "NOTES.TXT", true, false,
     false, false, 0, true, 1, "", "-"},
    {"MLSD wildcard does not match", true, "*.txt", "type=file;size=1; notes.doc", false},
    {"LIST file, summer", false, "*", "-rw-r--r--    1 1000     1000           15 Jun 30 12:00 hello.txt", true,
     "hello.txt", true, false, false, true, 1719741600, true, 15, "-rw-r--r--", "1000"},
    {"LIST file, winter", false, "*", "-rw-r--r-- 1 ftp ftp 100000 Jan 15 12:00 data.bin", true, "data.bin", true,
     false, false, true, 1705316400, true, 100000, "-rw-r--r--", "ftp"},
    {"LIST old file with a year", false, "*", "-rw-r--r-- 1 u g 7 Mar  5  2019 old.txt", true, "old.txt", true,
     false, false, true, 1551740400, true, 7, "-rw-r--r--", "u"},
    {"LIST folder", false, "*", "drwxr-xr-x 2 u g 4096 Mar  5  2019 folder", true, "folder", true, true, false, true,
     1551740400, true, 4096, "drwxr-xr-x", "u"},
    {"LIST symbolic link", false, "*", "lrwxrwxrwx 1 u g 4 Mar  5  2019 out -> /tmp", true, "out", true, false, true,
     true, 1551740400, true, 4, "lrwxrwxrwx", "u"},
    {"LIST dot left out", false, "*", "drwxr-xr-x 2 u g 4096 Mar  5  2019 .", false},
    {"LIST dot-dot left out", false, "*", "drwxr-xr-x 2 u g 4096 Mar  5  2019 ..", false},
    {"LIST name with a slash left out", false, "*", "-rw-r--r-- 1 u g 1 Mar  5  2019 a/b", false},
    {"LIST line not understood", false, "*", "this is no listing line", false},
    {"LIST total line", false, "*", "total 24", false},
    {"LIST wildcard in small letters keeps capitals", false, "read*",
     "-rw-r--r-- 1 u g 1 Mar  5  2019 README", true, "README", true, false, false, true, 1551740400, true, 1,
     "-rw-r--r--", "u"},
};

INSTANTIATE_TEST_SUITE_P(Rows, DirIteratorLines, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // GoogleTest wants letters, digits and underscores in test names, so
                             // "MLSD file, summer" becomes "MLSD_file__summer". Two descriptions
                             // must still differ after this replacement.
                             std::string n = info.param.what;
                             // The cast to unsigned char is needed because isalnum is undefined
                             // for negative values other than EOF, which a plain char can hold.
                             for (char& c : n)
                                 if (!isalnum((unsigned char)c))
                                     c = '_';
                             return n;
                         });

// Unusable names are logged; "." and ".." (every folder has them) are not.
TEST(DirIteratorTest, UnusableNamesAreLogged)
{
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
    char folder[] = "/tmp/ftplist-log-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    gLLog.SetFolder(folder);
    {
        // The inner block destroys the list and the reader before the log file is closed and read
        // back.
        LFileTransferProtocolDirIterator list;
        LFtpListingReader reader(kToday, true);
        const char* lines[] = {"type=file;size=1; ../../x", "type=dir; ..", "type=file; ok"};
        for (const char* l : lines)
            list.AddListingLine(reader, true, "*", l, strlen(l));
        // The explicit length carries the NUL into the string; built from the pointer alone, it
        // would end at "a" and look like a usable name.
        std::string nul("-rw-r--r-- 1 u g 1 Mar  5  2019 a\0b", 34);
        list.AddListingLine(reader, false, "*", nul.data(), nul.size());
        EXPECT_EQ(1u, list.count);
        EXPECT_STREQ("ok", list.head->name);
    }
    gLLog.CloseFile();
    std::string log = TestReadFolderFiles(folder);
    gLLog.SetFolder("");
    EXPECT_NE(std::string::npos, log.find("unusable name (contains a slash): type=file;size=1; ../../x")) << log;
    EXPECT_NE(std::string::npos, log.find("unusable name (contains a NUL byte)")) << log;
    // The ".." line is dropped as well, but its reason must not reach the log, or listing an
    // ordinary folder would fill it with noise.
    EXPECT_EQ(std::string::npos, log.find("parent folder")) << log;
    EXPECT_TRUE(TestRemoveTree(folder)) << folder;
}

// The list keeps the server's order; Next asks the job and a stop ends the walk.
class StopAfter : public LProcessInterfaceVoid {
public:
    int calls = 0, stopAt;
    explicit StopAfter(int n) : stopAt(n) {}
    // Counts the questions: with stopAt 2 the first call answers false, the second and later ones
    // true.
    bool IsToStop() override { return ++calls >= stopAt; }
};

TEST(DirIteratorTest, IterationInOrderAndStop)
{
    LFileTransferProtocolDirIterator list;
    LFtpListingReader reader(kToday, false);
    for (const char* l : {"type=file; c", "type=file; a", "type=file; b"})
        list.AddListingLine(reader, true, nullptr, l, strlen(l));
    std::string order;
    // Adding lines already leaves the first item current, so the walk starts without Rewind; on an
    // empty list GetCurrent is null and the loop does not run.
    for (bool more = list.GetCurrent() != nullptr; more; more = list.Next())
        order += list.GetName();
    EXPECT_EQ("cab", order);
    // Running off the end also makes Next return false; stopped is what tells a finished walk from
    // an interrupted one.
    EXPECT_FALSE(list.stopped);

    StopAfter stop(2);
    list.job = &stop;
    // Back to "c". The first Next asks the job once and moves to "a"; the second gets the stop and
    // stays there, so the current item remains readable.
    list.Rewind();
    EXPECT_TRUE(list.Next());
    EXPECT_FALSE(list.Next());
    EXPECT_TRUE(list.stopped);
    EXPECT_STREQ("a", list.GetName());
}

// Without a connection a missing fact stays missing (no guess, no current time).
TEST(DirIteratorTest, MissingFactsWithoutAConnectionStayUnknown)
{
    LFileTransferProtocolDirIterator list;
    LFtpListingReader reader(kToday, false);
    const char* l = "size=5; nofacts";
    list.AddListingLine(reader, true, "*", l, strlen(l));
    EXPECT_EQ(0, list.GetModifiedTime());
    EXPECT_FALSE(list.IsDirectory());
    EXPECT_EQ(5u, list.GetSize());
}

// Code and text must both fit. "No files found" counts as an empty folder with 450 or 550 but not
// with 425 or 226, and a 550 that says something is missing or denied remains an error.
TEST(DirIteratorTest, EmptyFolderReplies)
{
    struct {
        unsigned code;
        const char* text;
        bool empty;
    } rows[] = {
        {550, "No files found.", true},
        {450, "No files found", true},
        {550, "File not found", false},
        {550, "Directory is empty", true},
        {550, "Directory not found", false},
        {550, "The system cannot find the file specified.", false},
        {450, "No files in this folder", true},
        {550, "Permission denied.", false},
        {450, "Internal error", false},
        {425, "No files found", false},
        {226, "No files found", false},
        {550, "Failed to open directory.", false},
    };
    // EXPECT lets the loop go on after a mismatch, so the code and text are printed to show which
    // row failed.
    for (const auto& r : rows)
        EXPECT_EQ(r.empty, LFtpIsEmptyFolderReply(r.code, r.text)) << r.code << " " << r.text;
}

}  // namespace
