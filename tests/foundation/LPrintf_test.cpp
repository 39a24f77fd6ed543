/*
 * Checks a printf engine that writes into three kinds of target: a growing string, a fixed buffer
 * and a short string with a set limit. Most formats go through one helper that formats for all
 * three and compares lengths and texts, so a test only states the expected result. The later tests
 * cover what depends on the target: where text is cut, when capacity grows, what is appended or
 * replaced, and who writes the terminator.
 */
#include "foundation/LFixedLengthStringWriterTemplate.h"
#include "foundation/LPrintf.h"
#include "foundation/LStringLongTemplate.h"
#include "foundation/LStringShortTemplate.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Formats through all three writers and insists they agree (the text fits 259 characters).
template <class... A>
std::string Fmt(const char* format, A... args)
{
    LStringLongTemplate<char> longString;
    const size_t n = longString.sprintf(format, args...);
    // 259 characters and the terminator. The writer is told 259, so the zero stored at
    // writer.length stays inside the array even when the text is cut.
    char fixed[260];
    LFixedLengthStringWriterTemplate<char> writer(fixed, 259);
    const size_t m = tplwprintf(writer, format, args...);
    fixed[writer.length] = 0;
    // Wrapping the format in its own type selects the formatting constructor; a bare char pointer
    // would be copied as plain text.
    LStringShortTemplate<char> shortString(LStringPrintFormatTemplate<char>(format), args...);
    EXPECT_EQ(n, longString.length) << format;
    EXPECT_EQ(n, m) << format;
    EXPECT_STREQ(longString.c_str(), fixed) << format;
    EXPECT_STREQ(longString.c_str(), shortString.c_str()) << format;
    return longString.c_str();
}

// The text is already formatted when the row is built, so all the conversions have run before the
// first comparison.
struct Row {
    std::string got;
    const char* expected;
};

TEST(LPrintfTest, Conversions)
{
    // Its address is passed to the %n row. The check after the loop would catch a count stored
    // through it.
    int untouched = 12345;
    // Several rows differ from C's printf on purpose of the engine's own rules: a null string
    // prints as nothing, %s ignores width and precision, and %ls takes a narrow string. In rows
    // with a second conversion, that one works as a probe: "%-5d|%d" with 1 and 2 ends in 2 only
    // if the refused conversion used up the 1.
    const Row rows[] = {
        {Fmt("plain text"), "plain text"},
        {Fmt("%s", "abc"), "abc"},
        {Fmt("[%s]", (const char*)nullptr), "[]"},
        {Fmt("[%s]", ""), "[]"},
        {Fmt("%5s", "ab"), "ab"},
        {Fmt("%.3s", "abcdef"), "abcdef"},
        {Fmt("%ls", "wide?"), "wide?"},
        {Fmt("%%"), "%"},
        {Fmt("%5%"), "%"},
        {Fmt("%d", 42), "42"},
        {Fmt("%d", -1), "-1"},
        {Fmt("%i", -7), "-7"},
        {Fmt("%u", 4294967295u), "4294967295"},
        {Fmt("%x", 255), "ff"},
        {Fmt("%X", 255), "FF"},
        {Fmt("%x", -1), "ffffffff"},
        {Fmt("%o", 8), "10"},
        {Fmt("%08x", 255), "000000ff"},
        {Fmt("%.2d", 5), "05"},
        {Fmt("%5d|", 5), "    5|"},
        {Fmt("%c", 65), "A"},
        {Fmt("%3c", 'z'), "  z"},
        {Fmt("%ld", -1L), "-1"},
        {Fmt("%lu", 18446744073709551615ul), "18446744073709551615"},
        {Fmt("%lld", (long long)INT64_MIN), "-9223372036854775808"},
        {Fmt("%llx", 0x123456789abcdefull), "123456789abcdef"},
        {Fmt("%zu", (size_t)SIZE_MAX), "18446744073709551615"},
        {Fmt("%Ld", (long long)-5), "-5"},
        {Fmt("%p", (void*)0x1234), "0x1234"},
        {Fmt("%f", 1.5), "1.500000"},
        {Fmt("%.2f", 1.5), "1.50"},
        {Fmt("%lf", 2.25), "2.250000"},
        {Fmt("%e", 1.5), "1.500000e+00"},
        {Fmt("%g", 0.0001), "0.0001"},
        {Fmt("%10.3g|", 3.14159), "      3.14|"},
        {Fmt("%Lf", 1.25L), "1.250000"},
        {Fmt("%.1Le", 12345.0L), "1.2e+04"},
        // floating letters other than e, f, g take an integer
        {Fmt("%E", 5), "5.000000E+00"},
        {Fmt("%G|%d", 2, 3), "2|3"},
        // %n is refused: nothing written, its argument consumed, the next one still in step
        {Fmt("a%nb%d", &untouched, 7), "ab7"},
        // no flags and no '*': the character is the conversion, written as text, argument consumed
        {Fmt("%-5d|%d", 1, 2), "%-5d|2"},
        {Fmt("%+d|%d", 1, 2), "%+d|2"},
        {Fmt("%#x|%d", 1, 2), "%#x|2"},
        {Fmt("%*d|%d", 1, 2), "%*d|2"},
        {Fmt("% d|%d", 1, 2), "% d|2"},
        // letters the engine does not know are written as text and dereference nothing
        {Fmt("%S|%d", 1, 2), "%S|2"},
        {Fmt("%C|%d", 1, 2), "%C|2"},
        {Fmt("%m|%d", 1, 2), "%m|2"},
        {Fmt("%lzd|%d", 1L, 2), "%lzd|2"},
        {Fmt("%1.2.3d|%d", 1, 2), "%1.2.3d|2"},
        // a format that ends inside a conversion stops at its terminator
        {Fmt("abc%"), "abc"},
        {Fmt("abc%12"), "abc"},
        {Fmt("%s and %d and %s", "one", 2, "three"), "one and 2 and three"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.got, row.expected);
    EXPECT_EQ(untouched, 12345);
}

// An int given to a conversion without length letters works whatever the slot's upper half holds.
TEST(LPrintfTest, IntArgumentsUseOnlyTheirWidth)
{
    EXPECT_EQ(Fmt("%d %d %u %x %c", INT_MIN, INT_MAX, 3u, 0xabcdu, 'q'), "-2147483648 2147483647 3 abcd q");
    // 1 << 40 needs a full 64-bit read, while the ints on both sides must be read as 32 bits and
    // keep their sign.
    EXPECT_EQ(Fmt("%d|%lld|%d", -3, (long long)1 << 40, -4), "-3|1099511627776|-4");
    // enough arguments that the later ones travel on the stack
    EXPECT_EQ(Fmt("%d %d %d %d %d %d %d %d %x %u", -1, -2, -3, -4, -5, -6, -7, -8, -9, 10u),
              "-1 -2 -3 -4 -5 -6 -7 -8 fffffff7 10");
}

TEST(LPrintfTest, NullFormatWritesNothing)
{
    LStringLongTemplate<char> s;
    EXPECT_EQ(s.sprintf(nullptr), 0u);
    // Even with nothing to write, the string gets its first buffer of 260 and a terminator, so
    // data can be used as an empty string.
    ASSERT_NE(s.data, nullptr);
    EXPECT_STREQ(s.data, "");
    EXPECT_EQ(s.capacity, 260u);
}

TEST(LPrintfTest, WideConversionIsCutAt271Characters)
{
    LStringLongTemplate<char> s;
    s.sprintf("%300d|%.300f|", 7, 1.0);
    std::string text = s.c_str();
    const size_t bar = text.find('|');
    ASSERT_NE(bar, std::string::npos);
    // The width asks for 300 characters, but the first bar stands at index 271, so one conversion
    // yields at most 271.
    EXPECT_EQ(bar, 271u);
    // 1.0 with 300 decimals would take 302 characters and is cut to 271; the closing bar makes
    // 272. The limit applies to each conversion, not to the whole text.
    EXPECT_EQ(text.substr(bar + 1).size(), 271u + 1);
    EXPECT_EQ(text.back(), '|');
}

TEST(LPrintfTest, FixedWriterCutsAndAppends)
{
    char buffer[4] = {'x', 'x', 'x', 'x'};
    LFixedLengthStringWriterTemplate<char> writer(buffer, 3);
    // The result is the number of characters stored, 3, not the 6 that C's snprintf would report
    // for the uncut text.
    EXPECT_EQ(sprintf(writer, "%s", "abcdef"), 3u);
    EXPECT_EQ(buffer[3], 'x');  // the writer never terminates
    buffer[writer.length] = 0;
    EXPECT_STREQ(buffer, "abc");

    // later calls keep formatting at the writer's length, and keep consuming the arguments
    char line[16];
    LFixedLengthStringWriterTemplate<char> w(line, 15);
    sprintf(w, "%s=", "key");
    // The result is the writer's whole length: 4 for "key=" and 2 for "42".
    EXPECT_EQ(tplwprintf(w, "%d", 42), 6u);
    // This puts the zero behind the text, which is why the writer was given 15 of the 16 bytes.
    w.Terminate();
    EXPECT_STREQ(line, "key=42");
}

TEST(LPrintfTest, CutsAt259And260)
{
    const std::string s259(259, 'a'), s260(260, 'b'), s300(300, 'c');
    struct Case {
        const std::string* text;
        size_t fixedLength;
        // Capacity counts the terminator. 259 characters fill 260 exactly, while one more needs
        // 261 and moves the string to 1040, four times the first size.
        size_t longCapacity;
    } cases[] = {{&s259, 259, 260}, {&s260, 259, 1040}, {&s300, 259, 1040}};
    for (const Case& c : cases) {
        LStringShortTemplate<char> shortString(LStringPrintFormatTemplate<char>("%s"), c.text->c_str());
        EXPECT_EQ(shortString.GetLength(), c.fixedLength);
        EXPECT_EQ(std::string(shortString.c_str()), c.text->substr(0, 259));
        // A plain copy must be cut at the same place as the formatted text.
        LStringShortTemplate<char> plain(c.text->c_str());
        EXPECT_STREQ(plain.c_str(), shortString.c_str());

        LStringLongTemplate<char> longString;
        EXPECT_EQ(longString.sprintf("%s", c.text->c_str()), c.text->size());
        EXPECT_EQ(longString.c_str(), *c.text);
        EXPECT_EQ(longString.capacity, c.longCapacity);
    }
}

TEST(LPrintfTest, AppendKeepsTextAndReturnsWholeLength)
{
    LStringLongTemplate<char> s("ab");
    // Appending returns the length of the whole string, so "ab" and "5" give 3 and not 1.
    EXPECT_EQ(s.tsprintfappend("%d", 5), 3u);
    EXPECT_STREQ(s.c_str(), "ab5");
    EXPECT_EQ(s.capacity, 260u);
    EXPECT_EQ(tsprintfappend(s, "%s", "cd"), 5u);
    // sprintf starts over: the five characters so far are replaced, and the length drops to 3.
    EXPECT_EQ(sprintf(s, "%s", "new"), 3u);
    EXPECT_STREQ(s.c_str(), "new");
}

TEST(LPrintfTest, StrcpyThroughAppender)
{
    LStringLongTemplate<char> s("x");
    LStringLongTemplateAppender<char> appender(s);
    EXPECT_EQ(tplstrcpy(appender, "yz"), 3u);
    // A null source adds nothing, and the call still returns the current length.
    EXPECT_EQ(tplstrcpy(appender, (const char*)nullptr), 3u);
    // The appender leaves the text without a terminator, so it has to be written before the string
    // is read as C text.
    s.data[s.length] = 0;
    EXPECT_STREQ(s.c_str(), "xyz");
}

}  // namespace
