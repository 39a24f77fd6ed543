/*
 * Runs tables of inputs against the string helpers: decimal and hexadecimal parsing, trimming,
 * lower-casing, replacement and case-insensitive search. The functions that edit text take a
 * writable buffer and work in place, so those tests pass arrays or copies, while the parsing and
 * search helpers take literals directly.
 */
#include "foundation/LStringHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LStringHelpersTest, Numbers)
{
    // Values beyond the range stop at the limit instead of wrapping: 9223372036854775808 is one
    // above INT64_MAX and yields INT64_MAX. The negative limit is -INT64_MAX, not INT64_MIN. In "-
    // 5" the digit does not follow the sign directly, so no number is read.
    struct {
        const char* text;
        int64_t expected;
    } decimal[] = {
        {"  -12abc", -12},
        {"\t\n+34", 34},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", INT64_MAX},
        {"-9223372036854775808", -INT64_MAX},
        {"99999999999999999999999", INT64_MAX},
        {"+", 0},
        {"", 0},
        {"abc", 0},
        {"- 5", 0},
    };
    for (const auto& row : decimal)
        EXPECT_EQ(ttoi64template(row.text), row.expected) << row.text;
    EXPECT_EQ(ttoi64template((const char*)nullptr), 0);

    // Unlike the decimal parser, this one wraps: the ninth digit of "100000001" pushes the leading
    // 1 out of 32 bits and leaves 1.
    struct {
        const char* text;
        int expected;
    } hex[] = {
        {"1F", 31},
        {"ff", 255},
        {"g1", 0},
        {"0x1f", 0},
        {"7fffffff", 0x7fffffff},
        {"ffffffff", -1},
        {"100000001", 1},
        {"12 34", 0x12},
    };
    for (const auto& row : hex)
        EXPECT_EQ(atoh(row.text), row.expected) << row.text;
}

TEST(LStringHelpersTest, Trims)
{
    struct {
        char* (*trim)(char*);
        const char* text;
        const char* expected;
    } rows[] = {
        {LStringTrimWhiteSpace<char>, "\t a b \r\n", "a b"},
        {LStringTrimWhiteSpace<char>, " \t\r\n", ""},
        {LStringTrimWhiteSpace<char>, "\xC3\xA9 ", "\xC3\xA9"},
        {LStringTrimFormatting<char>, " \tx\t ", " \tx\t "},
        {LStringTrimFormatting<char>, "\t\r x \n", " x "},
        {LStringTrim<char>, "  a\tb  ", "a\tb"},
        {LStringTrim<char>, "\tx ", "\tx"},
        {LStringTrim<char>, "", ""},
    };
    for (const auto& row : rows) {
        std::string buffer = row.text;
        EXPECT_STREQ(row.trim(&buffer[0]), row.expected) << row.text;
    }
    EXPECT_EQ(LStringTrim((char*)nullptr), nullptr);
}

TEST(LStringHelpersTest, CaseSearchAndReplace)
{
    // The two bytes after the slash are a UTF-8 capital letter, which must stay as it is because
    // only ASCII letters are converted.
    char text[] = "Hello World/\xC3\x89";
    EXPECT_STREQ(strlwr(text), "hello world/\xC3\x89");
    EXPECT_STREQ(LStringReplaceChar(text, '/', '\\'), "hello world\\\xC3\x89");

    const char* haystack = "Remote FOLDER list";
    struct {
        const char* needle;
        long offset;  // -1: not found
    } rows[] = {{"folder", 7}, {"REMOTE", 0}, {"List", 14}, {"lists", -1}, {"", -1}, {"Remote FOLDER list and more", -1}, {"x", -1}};
    for (const auto& row : rows) {
        const char* hit = stristrTemplate(haystack, row.needle);
        // An empty needle counts as not found, unlike strstr, which returns the haystack.
        EXPECT_EQ(hit ? hit - haystack : -1, row.offset) << row.needle;
    }
    EXPECT_EQ(tstrlen("abc"), 3u);
    EXPECT_EQ(tstrlen((const char*)nullptr), 0u);
}

TEST(LStringHelpersTest, RandomizeSetsFlag)
{
    randomize();
    EXPECT_TRUE(gbLRandomizeCalled);
}

}  // namespace
