// The line buffer of data connections: the same lines whatever the pieces the stream came in.
#include "net/LSocketLineBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Outcome {
    std::vector<std::string> lines;
    std::string rest;
    bool tooLong = false;
};

// Feeds the pieces in order, taking the lines out after each one, as a reader of a socket does.
Outcome Feed(const std::vector<std::string>& pieces, size_t maxLine = LSocketLineBuffer::kMaxLineBytes)
{
    std::unique_ptr<LSocketLineBuffer> buffer(new LSocketLineBuffer(maxLine));
    Outcome out;
    for (const std::string& piece : pieces) {
        EXPECT_GE(buffer->SpaceSize(), piece.size());
        memcpy(buffer->Space(), piece.data(), piece.size());
        buffer->Added(piece.size());
        const char* line = nullptr;
        size_t length = 0;
        while (buffer->NextLine(line, length))
            out.lines.push_back(std::string(line, length));
        if (buffer->IsLineTooLong())
            break;
    }
    size_t n = 0;
    const char* rest = buffer->Rest(n);
    out.rest.assign(rest, n);
    out.tooLong = buffer->IsLineTooLong();
    return out;
}

struct SplitCase {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
    std::string rest;
};

class LineSplits : public ::testing::TestWithParam<SplitCase> {};

// Whole, in two pieces split at every position, and one byte at a time.
TEST_P(LineSplits, SameLinesWhereverThePiecesEnd)
{
    const SplitCase& c = GetParam();
    std::vector<std::vector<std::string>> feeds = {{c.text}};
    for (size_t at = 1; at < c.text.size(); ++at)
        feeds.push_back({c.text.substr(0, at), c.text.substr(at)});
    std::vector<std::string> bytes;
    for (char ch : c.text)
        bytes.push_back(std::string(1, ch));
    feeds.push_back(bytes);
    for (const auto& pieces : feeds) {
        Outcome out = Feed(pieces);
        std::string where = pieces.size() == 2 ? "split at " + std::to_string(pieces[0].size()) : std::to_string(pieces.size()) + " pieces";
        EXPECT_EQ(c.lines, out.lines) << where;
        EXPECT_EQ(c.rest, out.rest) << where;
        EXPECT_FALSE(out.tooLong) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineSplits,
    ::testing::Values(
        SplitCase{"crlf", "-rw-r--r-- 1 u g 15 Mar  5  2019 a.txt\r\ndrwxr-xr-x 2 u g 4096 Mar  5  2019 b\r\n", {"-rw-r--r-- 1 u g 15 Mar  5  2019 a.txt", "drwxr-xr-x 2 u g 4096 Mar  5  2019 b"}, ""},
        SplitCase{"bare_lf", "one\ntwo\n", {"one", "two"}, ""},
        SplitCase{"mixed_and_empty", "one\r\n\r\n\ntwo\nthree\r\n", {"one", "", "", "two", "three"}, ""},
        SplitCase{"last_line_without_end", "one\r\nlast line", {"one"}, "last line"},
        SplitCase{"cr_kept_when_no_lf_follows", "a\rb\r\nc\r\r\nend\r", {"a\rb", "c\r"}, "end\r"},
        SplitCase{"nul_bytes_are_text", std::string("a\0b\r\n\0\n", 7), {std::string("a\0b", 3), std::string(1, '\0')}, ""}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.what); });

TEST(LSocketLineBufferTest, LinesAcrossManyFullPieces)
{
    // Lines of every length up to a few hundred bytes over several buffers' worth of text.
    std::string text;
    std::vector<std::string> expected;
    for (size_t i = 0; text.size() < 3 * (size_t)LSocketLineBuffer::kCapacity; ++i) {
        std::string line(i % 300, (char)('a' + i % 26));
        expected.push_back(line);
        text += line + (i % 2 ? "\r\n" : "\n");
    }
    std::vector<std::string> pieces;
    for (size_t at = 0; at < text.size();) {
        size_t n = 40000 + at % 7777;  // more than a line, less than the buffer
        pieces.push_back(text.substr(at, n));
        at += n;
    }
    Outcome out = Feed(pieces);
    EXPECT_EQ(expected, out.lines);
    EXPECT_EQ("", out.rest);
}

struct LongCase {
    const char* what;
    std::vector<std::string> pieces;
    bool tooLong;
    std::vector<std::string> lines;
};

class LongLines : public ::testing::TestWithParam<LongCase> {};

// At most 8 bytes a line, its line end included; an unended rest of 8 bytes is already too long.
TEST_P(LongLines, AreRefusedAtTheLimit)
{
    const LongCase& c = GetParam();
    Outcome out = Feed(c.pieces, 8);
    EXPECT_EQ(c.tooLong, out.tooLong);
    EXPECT_EQ(c.lines, out.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongLines,
    ::testing::Values(
        LongCase{"crlf_line_at_limit", {"abcdef\r\n", "x\n"}, false, {"abcdef", "x"}},
        LongCase{"lf_line_at_limit", {"abcdefg\n"}, false, {"abcdefg"}},
        LongCase{"one_over_the_limit", {"ok\nabcdefg\r\n"}, true, {"ok"}},
        LongCase{"over_the_limit_in_pieces", {"abc", "def", "gh", "\n"}, true, {}},
        LongCase{"rest_below_the_limit", {"ok\n", "abcdefg"}, false, {"ok"}},
        LongCase{"rest_at_the_limit", {"ok\n", "abcdefgh"}, true, {"ok"}}),
    [](const ::testing::TestParamInfo<LongCase>& info) { return std::string(info.param.what); });

}  // namespace
