// The status pane's text buffer and the status bar's part arithmetic: no window needed.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "gui/LStatusBarParts.h"
#include "gui/LStatusTextBuffer.h"

namespace {

std::string Text(const LStatusTextBuffer& b) { return std::string(b.Text(), b.Length()); }

TEST(LStatusTextBuffer, LinesKeepTheirTypes)
{
    LStatusTextBuffer b;
    b.Append("10:00:00", "Connecting", 3);
    b.Append("10:00:01", "Command: USER anonymous", 4);
    EXPECT_EQ("10:00:00\tConnecting\n10:00:01\tCommand: USER anonymous\n", Text(b));
    EXPECT_EQ(3, b.TypeAt(0));
    EXPECT_EQ(3, b.TypeAt(19));  // its line feed
    EXPECT_EQ(4, b.TypeAt(20));
    EXPECT_EQ(4, b.TypeAt(b.Length() - 1));
}

TEST(LStatusTextBuffer, LongLinesAreCutBetweenCharactersAndKeepTheirLineFeed)
{
    // An "é" (2 bytes) straddling the cut: the whole character goes.
    std::string accents = std::string(248, 'a');
    for (int i = 0; i < 10; i++)
        accents += "\xC3\xA9";
    struct Case {
        std::string text;
        size_t expected;  // bytes of the stored line
    } cases[] = {
        {std::string(240, 'a'), 9 + 240 + 1},  // fits: "when\t" + text + "\n"
        {std::string(400, 'a'), 259},          // cut to 258 bytes and the line feed
        {accents, 9 + 248 + 1},                // 257 bytes leave no room for a 2-byte character
    };
    for (const Case& c : cases) {
        char line[LStatusTextBuffer::kLineMaximum + 1];
        size_t n = LStatusTextBuffer::FormatLine(line, "10:00:00", c.text.c_str());
        EXPECT_EQ(c.expected, n) << c.text.size();
        EXPECT_EQ(strlen(line), n);
        EXPECT_EQ('\n', line[n - 1]);
        EXPECT_NE(0xC3, (unsigned char)line[n - 2]);
    }
}

TEST(LStatusTextBuffer, FullBufferDropsWholeLinesFromTheFront)
{
    LStatusTextBuffer b;
    // Lines of 100 bytes, the third byte of each an "é" lead byte so cuts would show.
    std::string text = std::string(88, 'x') + "\xC3\xA9";  // 9 + 90 + 1 = 100 bytes
    int appended = 0;
    while (b.Length() + LStatusTextBuffer::kLineMaximum + 1 < LStatusTextBuffer::kSize) {
        b.Append("10:00:00", text.c_str(), (unsigned char)(appended % 6));
        appended++;
    }
    size_t before = b.Length();
    b.Append("10:00:01", "last", 1);
    EXPECT_GE(before + 14 /* the new line */ - b.Length(), 2048u);  // bytes dropped
    std::string kept = Text(b);
    EXPECT_EQ(0, kept.compare(0, 9, "10:00:00\t"));  // starts with a whole line
    EXPECT_EQ("10:00:01\tlast\n", kept.substr(kept.size() - 14));
    EXPECT_EQ(1, b.TypeAt(b.Length() - 1));
    // Types moved with their lines: the first kept line had the type of its own append.
    size_t dropped = (before - (b.Length() - 14)) / 100;
    EXPECT_EQ((unsigned char)(dropped % 6), b.TypeAt(0));
}

TEST(LStatusTextBuffer, DroppingLinesOfWideCharactersKeepsWholeLines)
{
    LStatusTextBuffer b;
    // Longest lines of two-byte characters: byte 2048 falls inside a character.
    std::string accents;
    for (int i = 0; i < 200; i++)
        accents += "\xC3\xA9";
    for (int i = 0; i < 40; i++)
        b.Append("x", accents.c_str(), 0);
    ASSERT_GT(b.Length(), 2u);
    EXPECT_EQ(0, memcmp(b.Text(), "x\t", 2));
    EXPECT_LT(b.Length(), LStatusTextBuffer::kSize);
}

TEST(LStatusBarParts, WidthsFromRightEdges)
{
    struct Case {
        int n;
        int edges[4];
        int total;
        int widths[4];
    } cases[] = {
        {3, {100, -1, 400}, 1000, {100, 900, 0}},  // the third edge lies left of what was given
        {2, {100, 300}, 1000, {100, 200}},
        {2, {-1, 50}, 600, {600, 0}},
        {3, {200, 150, -1}, 500, {200, 0, 300}},  // a negative width is 0
        {1, {-1}, 0, {0}},
    };
    for (const Case& c : cases) {
        int widths[4] = {-7, -7, -7, -7};
        LStatusBarWidthsFromEdges(c.n, c.edges, c.total, widths);
        for (int i = 0; i < c.n; i++)
            EXPECT_EQ(c.widths[i], widths[i]) << "case total " << c.total << " part " << i;
    }
}

TEST(LStatusBarParts, PartUnderAPoint)
{
    const int widths[] = {100, 50, 0, 200};
    struct Case {
        int x, part;
    } cases[] = {{0, 0}, {99, 0}, {100, 1}, {149, 1}, {150, 3}, {349, 3}, {350, -1}, {5000, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.part, LStatusBarPartAt(widths, 4, c.x)) << c.x;
    EXPECT_EQ(-1, LStatusBarPartAt(widths, 0, 0));
}

}  // namespace
