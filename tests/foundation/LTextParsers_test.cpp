/*
 * Drives the text readers with tables of inputs: the comma-separated list, the command line, the
 * delimiter parser and the URI coder. The first three keep a position in the text and move it
 * forward with each call. The free functions instead return how many source characters they
 * passed, which can differ from the length of the output. Fixed buffers cut long results, growable
 * strings take them whole, and text produced through a string writer is terminated by the test.
 */
#include "foundation/LCommaSeparatedListIteratorTemplate.h"
#include "foundation/LCommandLineArgumentStringExpander.h"
#include "foundation/LFixedLengthStringWriterTemplate.h"
#include "foundation/LStringParserTemplate.h"
#include "foundation/LURICoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> CsvItems(const char* text)
{
    std::vector<std::string> items;
    LCommaSeparatedListIteratorTemplate<char> it(text);
    // Next returns false once the items run out, and by then the item must be empty, so the last
    // one does not linger.
    while (it.Next())
        items.push_back(it.item.c_str());
    EXPECT_TRUE(it.ended);
    EXPECT_STREQ(it.item.c_str(), "");
    return items;
}

TEST(LCommaSeparatedListIteratorTest, Items)
{
    using V = std::vector<std::string>;
    // Blanks around an item are trimmed, but quotes protect commas, and a doubled quote inside
    // them stands for one. Text between a closing quote and the next comma is dropped. Two commas
    // in a row give an empty item, whereas a comma at the very end adds none.
    struct {
        const char* text;
        V items;
    } rows[] = {
        {"x , \"a\"\"b\" , c", V{"x", "a\"b", "c"}},
        {"", V{}},
        {"one", V{"one"}},
        {"a,b,,c", V{"a", "b", "", "c"}},
        {"a ,\t\n b\t", V{"a", "b"}},
        {"\"q, inside\",next", V{"q, inside", "next"}},
        {"\"quoted\" tail ignored , z", V{"quoted", "z"}},
        {"\"\"\"\"", V{"\""}},
        {"\"unclosed, text", V{"unclosed, text"}},
        {"a,", V{"a"}},
        {"\"\",x", V{"", "x"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CsvItems(row.text), row.items) << row.text;
}

std::vector<std::string> Arguments(const char* text)
{
    std::vector<std::string> arguments;
    LCommandLineArgumentStringExpander e(text);
    // The loop asks IsAtEnd because NextArgument also returns false for an empty argument: in prog
    // "" z it would otherwise stop before z.
    while (!e.IsAtEnd()) {
        e.NextArgument();
        arguments.push_back(e.argument.c_str());
    }
    return arguments;
}

TEST(LCommandLineArgumentStringExpanderTest, Arguments)
{
    using V = std::vector<std::string>;
    // The count leaves out the first argument, so "prog" alone gives 0. Inside the line only a
    // space separates: tabs and line ends stay in the argument, although they are skipped at the
    // start. A backslash escapes a space but is kept before other characters, as in C:\dir. A
    // closing quote ends the argument even when text follows directly, so "x"tail makes two.
    struct {
        const char* text;
        V arguments;
        size_t count;
    } rows[] = {
        {"prog \"a b\" c\\ d", V{"prog", "a b", "c d"}, 2},
        {"", V{}, 0},
        {"   prog  ", V{"prog"}, 0},
        {"prog a\tb", V{"prog", "a\tb"}, 1},
        {"prog C:\\dir\\file", V{"prog", "C:\\dir\\file"}, 1},
        {"prog \"x\"tail", V{"prog", "x", "tail"}, 2},
        {"prog \"\" z", V{"prog", "", "z"}, 2},
        {"prog \"open ended", V{"prog", "open ended"}, 1},
        {"prog \"in\\ side\"", V{"prog", "in side"}, 1},
        {"\n\tprog\r\n-v", V{"prog\r\n-v"}, 0},
        {"prog ; rm -rf x", V{"prog", ";", "rm", "-rf", "x"}, 4},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Arguments(row.text), row.arguments) << row.text;
        LCommandLineArgumentStringExpander e;
        EXPECT_EQ(e.GetArgumentCount(row.text), row.count) << row.text;
    }
    LCommandLineArgumentStringExpander e("a \"\"");
    EXPECT_TRUE(e.NextArgument());
    EXPECT_FALSE(e.NextArgument());  // an empty argument
    EXPECT_TRUE(e.IsAtEnd());
}

TEST(LStringParserTest, SkipAndGet)
{
    LStringParserTemplate<char> p("key: value; other: x");
    char out[260];
    EXPECT_TRUE(p.SkipToStringAndSkip(": "));
    // GetToString stops in front of the delimiter, which is why the position still begins with the
    // semicolon. The skipping call before it moves past its match.
    EXPECT_TRUE(p.GetToString(";", out));
    EXPECT_STREQ(out, "value");
    EXPECT_STREQ(p.position, "; other: x");
    EXPECT_TRUE(p.SkipToStringAndSkip("other: "));
    // When the delimiter is missing, the rest of the text is still delivered, the result is false
    // and the position moves to the end.
    EXPECT_FALSE(p.GetToString("!", out));
    EXPECT_STREQ(out, "x");
    EXPECT_TRUE(p.IsAtEnd());
    EXPECT_FALSE(p.SkipToStringAndSkip("x"));

    LStringParserTemplate<char> q("abc");
    EXPECT_FALSE(q.SkipToStringAndSkip("zz"));
    EXPECT_TRUE(q.IsAtEnd());

    // The buffer takes 259 characters and a terminator, yet the position passes all 400, so the
    // next call begins at END and not in the middle of the value.
    const std::string longText = std::string(400, 'a') + "END";
    LStringParserTemplate<char> r(longText.c_str());
    EXPECT_TRUE(r.GetToString("END", out));
    EXPECT_EQ(strlen(out), 259u);
    EXPECT_STREQ(r.position, "END");
}

TEST(LStringParserTest, GetToFunctions)
{
    char out[260];
    EXPECT_EQ(LParseGetToCharacters("name=value", "=;", out), 4u);
    EXPECT_STREQ(out, "name");
    EXPECT_EQ(LParseGetToCharacters("none", "=;", out), 4u);
    const std::string longText(300, 'z');
    // The result counts the source (300), not the 259 characters that fitted. A caller that used
    // the stored length to move on would stop too early.
    EXPECT_EQ(LParseGetToCharacters(longText.c_str(), "=", out), 300u);
    EXPECT_EQ(strlen(out), 259u);

    LStringLongTemplate<char> s("old");
    EXPECT_EQ(LParseGetToCharacters(longText.c_str(), "=", s), 300u);
    EXPECT_EQ(s.length, 300u);
    EXPECT_EQ(LParseGetToCharacter("a/b", '/', s), 1u);
    EXPECT_STREQ(s.c_str(), "a");
    // A delimiter at the start gives an empty result that also replaces the earlier "a".
    EXPECT_EQ(LParseGetToCharacter("/b", '/', s), 0u);
    EXPECT_STREQ(s.c_str(), "");
    // The line end is not counted here: the 8 covers "line one" alone. The white space function
    // below does count what it skips, 4 + 4 = 8 for its first input.
    EXPECT_EQ(LParseGetToEndOfLine("line one\r\nnext", s), 8u);
    EXPECT_STREQ(s.c_str(), "line one");
    EXPECT_EQ(LParseGetToEndOfLine("last", s), 4u);

    EXPECT_EQ(LParseGetToWhiteSpaceAndSkipIt("word \t\r\nrest", out), 8u);
    EXPECT_STREQ(out, "word");
    EXPECT_EQ(LParseGetToWhiteSpaceAndSkipIt("word", out), 4u);
    EXPECT_EQ(LParseGetToWhiteSpaceAndSkipIt("  lead", out), 2u);
    EXPECT_STREQ(out, "");
    // Bytes above 0x7F must not pass for white space. The count is 3 letters, 2 bytes for the
    // accented one and 1 space.
    EXPECT_EQ(LParseGetToWhiteSpaceAndSkipIt("caf\xC3\xA9 x", out), 6u);
    EXPECT_STREQ(out, "caf\xC3\xA9");
}

std::string Encode(const std::string& bytes)
{
    LStringLongTemplate<char> s;
    LStringLongTemplateAppender<char> writer(s);
    // The result is the number of source bytes used, so it is 1 even when an escape of three
    // characters is written.
    for (char b : bytes)
        EXPECT_EQ(LURIEncodeToWriterDirect(writer, b), 1u);
    // Without input nothing is written and no buffer exists, so the terminator is stored only if
    // there is one.
    if (s.data)
        s.data[s.length] = 0;
    return s.c_str();
}

TEST(LURICodingTest, Encode)
{
    // Each byte is escaped separately with capital digits. A space becomes %20 here, although the
    // decoder also accepts a plus sign for it.
    EXPECT_EQ(Encode("a b/\xC3\xA9"), "a%20b%2F%C3%A9");
    EXPECT_EQ(Encode("AZaz09!-._~"), "AZaz09!-._~");
    EXPECT_EQ(Encode("*'()+,;=&?#%\x7F\xFF"), "%2A%27%28%29%2B%2C%3B%3D%26%3F%23%25%7F%FF");
}

TEST(LURICodingTest, Decode)
{
    // In "a+b%41%2" the unfinished escape at the end produces nothing but is still consumed: 3 + 3
    // + 2 = 8. A digit that is not hexadecimal counts as 0, so "%G1" gives the byte 1.
    struct {
        const char* text;
        const char* decoded;
        size_t consumed;
    } rows[] = {
        {"a+b%41%2", "a bA", 8},
        {"%00x", "x", 4},
        {"%c3%A9", "\xC3\xA9", 6},
        {"%zz", "", 3},  // not hexadecimal: counts as 0, and a 0 byte is dropped
        {"%G1", "\x01", 3},
        {"100%", "100", 4},
        {"", "", 0},
    };
    for (const auto& row : rows) {
        LStringLongTemplate<char> s;
        LStringLongTemplateWriter<char> writer(s);
        EXPECT_EQ(LURIDecodeToWriterDirect(writer, row.text), row.consumed) << row.text;
        if (s.data)
            s.data[s.length] = 0;
        EXPECT_STREQ(s.c_str(), row.decoded) << row.text;
    }
}

TEST(LURICodingTest, DecodeDelimitedAndFixed)
{
    LStringLongTemplate<char> s;
    LStringLongTemplateWriter<char> writer(s);
    const char* query = "na%6De=v+1&next=2";
    // The 6 counts source characters, with %6D as three, while the output has 4. The delimiter is
    // not consumed, so the next call starts at query + 7, just past the equals sign.
    EXPECT_EQ(LURIDecodeToWriterDirect(writer, query, '='), 6u);
    s.data[s.length] = 0;
    EXPECT_STREQ(s.c_str(), "name");

    // The writer continues at the string's current length, so clearing the string is enough to use
    // the same writer again.
    s.Clear();
    EXPECT_EQ(LURIDecodeToWriterDirect(writer, query + 7, "&;"), 3u);
    s.data[s.length] = 0;
    EXPECT_STREQ(s.c_str(), "v 1");

    s.Clear();
    EXPECT_EQ(LURIDecodeToWriterDirect(writer, "&x", "&;"), 0u);
    EXPECT_EQ(s.length, 0u);
    // the delimiter ends an escape too: it is never read as a digit
    EXPECT_EQ(LURIDecodeToWriterDirect(writer, "a%4&b", '&'), 3u);
    s.data[s.length] = 0;
    EXPECT_STREQ(s.c_str(), "a");

    char buffer[4];
    // Decoding goes on after the buffer is full: all 15 characters are consumed, but 3 and a
    // terminator are stored.
    EXPECT_EQ(LURIDecodeToWriterDirect(buffer, sizeof buffer, "%41%42%43%44%45"), 15u);
    EXPECT_STREQ(buffer, "ABC");
    // The size given here leaves out the terminator, unlike sizeof buffer above. Three characters
    // fit, z is dropped, and Terminate uses the fourth byte of the buffer.
    LFixedLengthStringWriterTemplate<char> fixed(buffer, 3);
    LURIDecodeToWriterDirect(fixed, "xy+z");
    fixed.Terminate();
    EXPECT_STREQ(buffer, "xy ");
}

}  // namespace
