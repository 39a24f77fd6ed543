// The line readers over a regular file and over a pipe, and the string writer.
#include "foundation/LReadFileBuffered.h"
#include "foundation/LReadFileRef.h"
#include "foundation/LWriteFileRef.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/support/LFileTestFolder.h"

namespace {

// The parameter of the line tests; each of them runs once per source.
enum Source { kFile,
              kPipe };

// A descriptor that delivers content, from a file or from a pipe fed one byte per write (so the
// reader sees the worst case of short reads).
class Feed {
public:
    // Both branches leave fd ready to read from the start of the content. The file is written
    // through one descriptor and opened again through another, so reading begins at offset 0.
    Feed(Source source, const std::string& content, const std::string& folder)
    {
        if (source == kFile) {
            std::string path = folder + "/lines";
            int w = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            EXPECT_EQ((ssize_t)content.size(), write(w, content.data(), content.size()));
            close(w);
            fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        } else {
            int p[2];
            EXPECT_EQ(0, pipe2(p, O_CLOEXEC));
            fd = p[0];
            int w = p[1];
            // The thread has its own copies of the descriptor and the content. Writing from a
            // thread lets the reader start before everything has arrived, so it has to cope with
            // lines that come in pieces.
            writer = std::thread([w, content] {
                for (char c : content) {
                    if (write(w, &c, 1) != 1)
                        break;
                }
                // Closing the write end is what gives the reader its end of file; without it the
                // last ReadLine would block.
                close(w);
            });
        }
    }
    ~Feed()
    {
        // The join comes before the close, because a write to a pipe whose read end is gone would
        // raise SIGPIPE. A feed from a file has no thread to join.
        if (writer.joinable())
            writer.join();
        close(fd);
    }
    int fd = -1;

private:
    std::thread writer;
};

// One content with two expected results, because the readers disagree on LF followed by CR: for
// "a\n\rb" one gives "a", "b" and the other "a", "", "b".
struct LinesCase {
    const char* content;
    std::vector<std::string> ref;       // LReadFileRef: CR, LF, CR LF and LF CR end a line
    std::vector<std::string> buffered;  // LReadFileBuffered: CR, LF and CR LF
};

// A line end closes a line and does not open another, so "x\ny\n" has two lines, "\n" has a single
// empty one and "" has none. In "one\r\r\ntwo" the first CR ends "one" and the CR LF after it ends
// an empty line.
const LinesCase kCases[] = {
    {"a\n\nb", {"a", "", "b"}, {"a", "", "b"}},
    {"a\n\rb", {"a", "b"}, {"a", "", "b"}},
    {"a\r\nb\r\n", {"a", "b"}, {"a", "b"}},
    {"a\rb\rc", {"a", "b", "c"}, {"a", "b", "c"}},
    {"one\r\r\ntwo", {"one", "", "two"}, {"one", "", "two"}},
    {"x\ny\n", {"x", "y"}, {"x", "y"}},
    {"\n", {""}, {""}},
    {"", {}, {}},
    {"last", {"last"}, {"last"}},
    {"ab\ncd\nef", {"ab", "cd", "ef"}, {"ab", "cd", "ef"}},
};

class LReadFileLinesTest : public LFileTestFolder, public ::testing::WithParamInterface<Source> {};

TEST_P(LReadFileLinesTest, ReadFileRefTable)
{
    for (const LinesCase& c : kCases) {
        // A new feed for each row, so no unread bytes carry over. The reader is declared after it
        // and so is destroyed before the descriptor closes.
        Feed feed(GetParam(), c.content, root);
        LReadFileRef reader(feed.fd);
        std::vector<std::string> lines;
        char buf[260];
        // The loop ends at end of file, but text without a final line end is still returned first,
        // as in the row "last".
        while (reader.ReadLine(buf, sizeof buf))
            lines.push_back(buf);
        EXPECT_EQ(c.ref, lines) << "content: " << ::testing::PrintToString(std::string(c.content));
    }
}

TEST_P(LReadFileLinesTest, ReadFileRefIntoLongString)
{
    for (const LinesCase& c : kCases) {
        Feed feed(GetParam(), c.content, root);
        LReadFileRef reader(feed.fd);
        std::vector<std::string> lines;
        LStringLongTemplate<char> line;
        while (reader.ReadLine(line))
            lines.push_back(line.c_str());
        EXPECT_EQ(c.ref, lines) << "content: " << ::testing::PrintToString(std::string(c.content));
    }
}

TEST_P(LReadFileLinesTest, ReadFileBufferedTable)
{
    for (const LinesCase& c : kCases) {
        Feed feed(GetParam(), c.content, root);
        LReadFileBuffered reader(feed.fd);
        std::vector<std::string> lines;
        char buf[260];
        while (reader.ReadLine(buf, sizeof buf))
            lines.push_back(buf);
        EXPECT_EQ(c.buffered, lines) << "content: " << ::testing::PrintToString(std::string(c.content));
    }
}

TEST_P(LReadFileLinesTest, LongLinesAreCutButConsumed)
{
    // With a 260-byte buffer the first line keeps 259 characters and a terminator. The other 41
    // are read and thrown away, so the next call returns "next" and not the rest of the x's.
    std::string content = std::string(300, 'x') + "\nnext\n";
    {
        Feed feed(GetParam(), content, root);
        LReadFileRef reader(feed.fd);
        char buf[260];
        ASSERT_TRUE(reader.ReadLine(buf, sizeof buf));
        EXPECT_EQ(std::string(259, 'x'), buf);
        ASSERT_TRUE(reader.ReadLine(buf, sizeof buf));
        EXPECT_STREQ("next", buf);
    }
    {
        Feed feed(GetParam(), content, root);
        LReadFileBuffered reader(feed.fd);
        char buf[260];
        ASSERT_TRUE(reader.ReadLine(buf, sizeof buf));
        EXPECT_EQ(std::string(259, 'x'), buf);
        ASSERT_TRUE(reader.ReadLine(buf, sizeof buf));
        EXPECT_STREQ("next", buf);
    }
    {
        Feed feed(GetParam(), content, root);
        LReadFileRef reader(feed.fd);
        // A growing string has no fixed size to respect, so the line arrives with its full 300
        // characters.
        LStringLongTemplate<char> line;
        ASSERT_TRUE(reader.ReadLine(line));
        EXPECT_EQ(std::string(300, 'x'), line.c_str());
        EXPECT_EQ(300u, line.length);
    }
}

INSTANTIATE_TEST_SUITE_P(FileAndPipe, LReadFileLinesTest, ::testing::Values(kFile, kPipe),
                         [](const ::testing::TestParamInfo<Source>& info) {
                             // Gives the two runs readable names in the test output in place of
                             // index numbers.
                             return std::string(info.param == kFile ? "File" : "Pipe");
                         });

class LReadFileRefPositionTest : public LFileTestFolder {};

TEST_F(LReadFileRefPositionTest, OnAFileTheDescriptorStandsJustAfterTheLine)
{
    Write("f", "head\nbody");
    int fd = open(Path("f").c_str(), O_RDONLY | O_CLOEXEC);
    {
        // The reader must not take more from the file than its line, since other code goes on
        // reading from the same descriptor. Its destruction leaves the descriptor open, as the
        // read below needs.
        LReadFileRef reader(fd);
        char buf[16];
        ASSERT_TRUE(reader.ReadLine(buf, sizeof buf));
        EXPECT_STREQ("head", buf);
    }
    char rest[16] = {0};
    // Four bytes means the offset was 5, just after "head" and its LF. A reader that had read
    // ahead would leave fewer bytes, or none.
    EXPECT_EQ(4, read(fd, rest, sizeof rest));  // nothing was kept back in the reader
    EXPECT_STREQ("body", rest);
    close(fd);
}

class LReadFileBufferedRefillTest : public LFileTestFolder {};

TEST_F(LReadFileBufferedRefillTest, CrLfAcrossARefillIsOneLineEnd)
{
    // The CR is the last byte of the first 8192-byte read, the LF the first of the next.
    std::string content = std::string(8191, 'a') + "\r\nb";
    Write("f", content);
    int fd = open(Path("f").c_str(), O_RDONLY | O_CLOEXEC);
    LReadFileBuffered reader(fd);
    std::vector<std::string> lines;
    // Large enough for the 8191 characters and the terminator, so the line is not cut and its
    // length can be checked.
    static char buf[9000];
    while (reader.ReadLine(buf, sizeof buf))
        lines.push_back(buf);
    close(fd);
    // A CR and LF treated as two line ends would give a third, empty line between these two.
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(8191u, lines[0].size());
    EXPECT_EQ("b", lines[1]);
}

TEST(LWriteFileRefTest, WritesEveryByteOrReportsFailure)
{
    int p[2];
    ASSERT_EQ(0, pipe2(p, O_CLOEXEC));
    LWriteFileRef writer(p[1]);
    EXPECT_TRUE(writer.WriteString("abc"));
    // An empty string succeeds and adds nothing, so the read below still finds exactly three
    // bytes.
    EXPECT_TRUE(writer.WriteString(""));
    close(p[1]);
    char buf[8] = {0};
    EXPECT_EQ(3, read(p[0], buf, sizeof buf));
    EXPECT_STREQ("abc", buf);
    close(p[0]);
    // A writer without a file succeeds as long as there is nothing to write, for an empty string
    // and for null alike, and fails on the first real byte.
    LWriteFileRef none;
    EXPECT_TRUE(none.WriteString(""));
    EXPECT_TRUE(none.WriteString(nullptr));
    EXPECT_FALSE(none.WriteString("x"));
    // A pipe with no reader: the write fails (SIGPIPE ignored for the test).
    ASSERT_EQ(0, pipe2(p, O_CLOEXEC));
    close(p[0]);
    // By default this signal would end the whole test program before WriteString could return
    // false.
    signal(SIGPIPE, SIG_IGN);
    LWriteFileRef broken(p[1]);
    EXPECT_FALSE(broken.WriteString("lost"));
    close(p[1]);
}

}  // namespace
