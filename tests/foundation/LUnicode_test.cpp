/*
 * Runs the conversions between UTF-8, UTF-16 and UTF-32 on fixed and random input and checks both
 * the text written and the code returned. The expected codes follow one scheme: 0 for success, 1
 * when the output has no room for the next character, 2 when the input held something ill-formed.
 * The size arguments count output units with the terminator included, so a size of 4 leaves room
 * for three. A character that does not fit whole is left out whole, which the tables probe by
 * placing multi-unit characters across the limit.
 */
#include "foundation/LUnicode.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// bytes ends at its first NUL, so a row cuts a sequence short simply by ending the literal early.
// values leaves out the terminating zero.
struct DecodeRow {
    const char* bytes;
    int result;
    std::vector<char32_t> values;
};

TEST(LUnicodeTest, DecoderWellFormedAndIllFormed)
{
    // The well-formed rows sit on the edges of the sequence lengths (7F/80, 7FF/800, FFFF/10000,
    // 10FFFF) and on both sides of the surrogate gap (D7FF, E000). Worked example: C3 A9 gives
    // (0x03 << 6) | 0x29 = 0xE9.
    const DecodeRow rows[] = {
        {"", 0, {}},
        {"abc", 0, {'a', 'b', 'c'}},
        {"\x7F", 0, {0x7F}},
        {"\xC2\x80", 0, {0x80}},
        {"\xDF\xBF", 0, {0x7FF}},
        {"\xE0\xA0\x80", 0, {0x800}},
        {"\xED\x9F\xBF", 0, {0xD7FF}},
        {"\xEE\x80\x80", 0, {0xE000}},
        {"\xEF\xBF\xBF", 0, {0xFFFF}},
        {"\xF0\x90\x80\x80", 0, {0x10000}},
        {"\xF0\x9F\x98\x80", 0, {0x1F600}},
        {"\xF4\x8F\xBF\xBF", 0, {0x10FFFF}},
        {"a\xC3\xA9z", 0, {'a', 0xE9, 'z'}},
        // ill-formed: output ends before the sequence
        {"\xC0\x80", 2, {}},
        {"\xC1\xBF", 2, {}},
        {"x\x80", 2, {'x'}},
        {"\xBF", 2, {}},
        {"\xE0\x9F\x80", 2, {}},      // overlong
        {"\xED\xA0\x80", 2, {}},      // surrogate
        {"\xF0\x8F\xBF\xBF", 2, {}},  // overlong
        {"\xF4\x90\x80\x80", 2, {}},  // above U+10FFFF
        {"\xC3", 2, {}},              // cut by the terminator
        {"ab\xE2\x82", 2, {'a', 'b'}},
        {"\xF0\x9F\x98", 2, {}},
        {"\xC3\x41", 2, {}},  // continuation byte out of range
        {"\xE1\x80\xC0", 2, {}},
        {"\xF8\x88\x80\x80\x80", 2, {}},  // five-byte form
        {"\xFC\x84\x80\x80\x80\x80", 2, {}},
        {"\xFE", 2, {}},
        {"\xFF", 2, {}},
        // F5-F7: decoded as four bytes, written as U+FFFD, decoding goes on
        {"\xF5\x80\x80\x80z", 2, {0xFFFD, 'z'}},
        {"\xF7\xBF\xBF\xBF", 2, {0xFFFD}},
        {"\xF5\x80", 2, {}},
    };
    for (const DecodeRow& row : rows) {
        char32_t out[16];
        // A nonzero filling makes a missing terminator visible: the loop below would collect
        // 0x5A5A values and the comparison would fail.
        for (char32_t& c : out)
            c = 0x5A5A;
        EXPECT_EQ(LCopyUTF32FromUTF8Native(out, row.bytes, 16), row.result) << testing::PrintToString(row.bytes);
        std::vector<char32_t> got;
        for (size_t i = 0; out[i] && i < 16; ++i)
            got.push_back(out[i]);
        EXPECT_EQ(got, row.values) << testing::PrintToString(row.bytes);
    }
}

TEST(LUnicodeTest, DecoderStopsWhenFull)
{
    char32_t out[3];
    // Three slots hold 'a', 'b' and the terminator, so 'c' is dropped and the result is 1. "ab"
    // with the same size fits exactly and gives 0.
    EXPECT_EQ(LCopyUTF32FromUTF8Native(out, "abc", 3), 1);
    EXPECT_EQ(out[0], U'a');
    EXPECT_EQ(out[1], U'b');
    EXPECT_EQ(out[2], 0u);
    EXPECT_EQ(LCopyUTF32FromUTF8Native(out, "ab", 3), 0);
    // Size 0 has no slot even for the terminator, so it counts as full.
    EXPECT_EQ(LCopyUTF32FromUTF8Native(out, "x", 0), 1);
}

TEST(LUnicodeTest, EncodeUTF8)
{
    // Values that are no valid character, such as 0x110000 or a surrogate, are written as U+FFFD
    // (EF BF BD) with result 2. The emoji takes four bytes, so it needs a size of 5: with 4 the
    // output is empty and the result 1.
    struct {
        std::u32string values;
        size_t size;
        int result;
        const char* bytes;
    } rows[] = {
        {U"a\u00E9\u20AC\U0001F600", 16, 0, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {std::u32string(1, (char32_t)0x110000), 16, 2, "\xEF\xBF\xBD"},
        {std::u32string(1, (char32_t)0xD800), 16, 2, "\xEF\xBF\xBD"},
        {U"ab\u00E9", 4, 1, "ab"},         // the two bytes of e-acute do not fit in 3
        {U"a\u00E9d", 4, 1, "a\xC3\xA9"},  // then 'd' no longer fits
        {U"\U0001F600", 4, 1, ""},
        {U"\U0001F600", 5, 0, "\xF0\x9F\x98\x80"},
    };
    for (const auto& row : rows) {
        char out[16];
        const int result = LCopyUTF8FromUTF32Native(out, row.values.c_str(), row.size);
        EXPECT_EQ(result, row.result);
        EXPECT_STREQ(out, row.bytes);
    }
}

TEST(LUnicodeTest, SurrogatePairs)
{
    char16_t units[8];
    const char32_t emoji[] = {0x1F600, 0};
    // 0x1F600 - 0x10000 = 0xF600; its upper ten bits 0x3D give 0xD83D and its lower ten bits 0x200
    // give 0xDE00.
    EXPECT_EQ(LCopyUnicodeFromUTF32(units, emoji, 8), 0);
    EXPECT_EQ(units[0], 0xD83D);
    EXPECT_EQ(units[1], 0xDE00);
    EXPECT_EQ(units[2], 0);
    const char32_t text[] = {'a', 0x1F600, 0};
    EXPECT_EQ(LCopyUnicodeFromUTF32(units, text, 3), 1);  // room for one unit after 'a'
    EXPECT_EQ(units[0], u'a');
    EXPECT_EQ(units[1], 0);

    char32_t values[8];
    const char16_t pair[] = {u'x', 0xD83D, 0xDE00, u'y', 0};
    EXPECT_EQ(LCopyUTF32FromUnicode(values, pair, 8), 0);
    EXPECT_EQ(values[0], U'x');
    EXPECT_EQ(values[1], 0x1F600u);
    EXPECT_EQ(values[2], U'y');
    EXPECT_EQ(values[3], 0u);
    // A high surrogate right before the terminator is dropped without an error, whereas one
    // followed by another unit becomes U+FFFD with result 2, as the next input shows.
    const char16_t cut[] = {u'x', 0xD83D, 0};
    EXPECT_EQ(LCopyUTF32FromUnicode(values, cut, 8), 0);
    EXPECT_EQ(values[1], 0u);
    const char16_t lone[] = {0xDE00, u'a', 0xD83D, u'b', 0};
    EXPECT_EQ(LCopyUTF32FromUnicode(values, lone, 8), 2);
    EXPECT_EQ(values[0], 0xFFFDu);
    // The unit after a lone surrogate is not swallowed: 'a' and 'b' both survive as characters of
    // their own.
    EXPECT_EQ(values[1], U'a');
    EXPECT_EQ(values[2], 0xFFFDu);
    EXPECT_EQ(values[3], U'b');
}

TEST(LUnicodeTest, UTF8AndUTF16)
{
    const char16_t units[] = {u'F', 0xE9, 0xD83D, 0xDE00, 0};
    // The length counts UTF-16 units, not characters, so the emoji counts as two.
    EXPECT_EQ(lstrlen(units), 4u);
    char out[16];
    EXPECT_EQ(LCopyUTF8FromUnicode(out, units, 16), 0);
    EXPECT_STREQ(out, "F\xC3\xA9\xF0\x9F\x98\x80");
    // 'F' takes one byte, e-acute two and the terminator one, which fills the four bytes before
    // the emoji.
    char small[4];
    LCopyUTF8FromUnicode(small, units, 4);
    EXPECT_STREQ(small, "F\xC3\xA9");

    char16_t back[8];
    EXPECT_EQ(LCopyUnicodeFromUTF8(back, out, 8), 0);
    EXPECT_EQ(std::u16string(back), std::u16string(units));

    LStringLongTemplate<char> s;
    ASSERT_TRUE(LCopyFromUnicode(s, units));
    EXPECT_STREQ(s.c_str(), out);
    // Length is in bytes of UTF-8: 1 + 2 + 4.
    EXPECT_EQ(s.length, 7u);
    EXPECT_GE(s.capacity, 25u);
}

TEST(LUnicodeTest, RoundTripRandomScalars)
{
    std::mt19937 random(7);
    // Starts at 1 because a zero would end the text early. Surrogates are skipped below since they
    // would come back as U+FFFD.
    std::uniform_int_distribution<uint32_t> pick(1, 0x10FFFF);
    std::u32string text;
    while (text.size() < 2000) {
        const char32_t c = pick(random);
        if (c < 0xD800 || c > 0xDFFF)
            text.push_back(c);
    }
    // Buffers are sized for the worst case, four bytes or two UTF-16 units per character plus the
    // terminator, so a result of 1 cannot occur for lack of room.
    std::vector<char> utf8(text.size() * 4 + 1);
    ASSERT_EQ(LCopyUTF8FromUTF32Native(utf8.data(), text.c_str(), utf8.size()), 0);
    std::vector<char16_t> utf16(text.size() * 2 + 1);
    ASSERT_EQ(LCopyUnicodeFromUTF8(utf16.data(), utf8.data(), utf16.size()), 0);
    std::vector<char32_t> back(text.size() + 1);
    ASSERT_EQ(LCopyUTF32FromUnicode(back.data(), utf16.data(), back.size()), 0);
    EXPECT_EQ(std::u32string(back.data()), text);
}

TEST(LUnicodeTest, Utf8strlcpyCutsBetweenCharacters)
{
    struct {
        const char* text;
        size_t size;
        const char* expected;
    } rows[] = {
        {"abcdef", 4, "abc"},
        {"ab\xC3\xA9", 4, "ab"},
        {"a\xC3\xA9"
         "d",
         4, "a\xC3\xA9"},
        {"ab", 4, "ab"},
        {"abc", 4, "abc"},
        {"\xF0\x9F\x98\x80", 4, ""},
        {"\xF0\x9F\x98\x80"
         "a",
         5, "\xF0\x9F\x98\x80"},
        {"x\xE2\x82\xAC", 4, "x"},
        {"x\xE2\x82\xAC", 3, "x"},
        {"\xE2\x82\xAC", 1, ""},
    };
    for (const auto& row : rows) {
        char out[8];
        memset(out, 0x55, sizeof out);
        // The result is the full source length even when the copy is cut, so a caller detects a
        // cut by a result not smaller than the size.
        EXPECT_EQ(utf8strlcpy(out, row.text, row.size), strlen(row.text));
        EXPECT_STREQ(out, row.expected) << row.text << " into " << row.size;
        EXPECT_EQ(out[row.size], 0x55);  // nothing written beyond size
    }
    char keep = 'k';
    // With size 0 not even a terminator is written, but the source length is still returned.
    EXPECT_EQ(utf8strlcpy(&keep, "abc", 0), 3u);
    EXPECT_EQ(keep, 'k');
    // a 260-byte buffer holds at most 259 bytes of whole characters
    std::string accents;
    for (int i = 0; i < 200; ++i)
        accents += "\xC3\xA9";
    char buffer[260];
    utf8strlcpy(buffer, accents.c_str(), sizeof buffer);
    // 129 two-byte characters make 258 bytes; the one byte left before the terminator cannot hold
    // half a character.
    EXPECT_EQ(strlen(buffer), 258u);
}

}  // namespace
