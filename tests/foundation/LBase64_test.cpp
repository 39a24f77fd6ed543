/*
 * Checks the Base64 encoder and decoder against fixed texts, against each other and at the limits
 * of their output. Most tests go through the Encode and Decode helpers, which turn the library's
 * output types into std::string, so results compare by value and by length. Flags choose whether
 * padding and line breaks are written, and the decoder has to accept each combination without
 * being told which was used. The last tests call the forms that write into a fixed buffer or an
 * existing writer directly, because truncation and termination matter there.
 */
#include "foundation/LBase64.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

std::string Encode(const std::string& bytes, int flags)
{
    LStringLongTemplate<char> out;
    LBase64Encode(bytes.data(), bytes.size(), out, flags);
    // The length is passed explicitly, so a zero byte inside the output would show up instead of
    // cutting the result short.
    return std::string(out.c_str(), out.GetLength());
}

std::string Decode(const char* text, size_t length)
{
    LSizedArray<unsigned char> out;
    LBase64Decode(text, length, out);
    // Decoded data may contain zero bytes, so the string is built from pointer and size.
    return std::string(reinterpret_cast<const char*>(out.data), out.size);
}

std::string Decode(const std::string& text) { return Decode(text.c_str(), text.size()); }

struct Vector {
    const char* bytes;
    const char* padded;
    const char* unpadded;
};

TEST(LBase64Test, Rfc4648Vectors)
{
    // The last row reaches the two characters that are neither letters nor digits: 0xFB 0xFF
    // splits into 62, 63 and 60, which are '+', '/' and '8'.
    const Vector vectors[] = {
        {"", "", ""},
        {"f", "Zg==", "Zg"},
        {"fo", "Zm8=", "Zm8"},
        {"foo", "Zm9v", "Zm9v"},
        {"foob", "Zm9vYg==", "Zm9vYg"},
        {"fooba", "Zm9vYmE=", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
        {"abc", "YWJj", "YWJj"},
        {"a", "YQ==", "YQ"},
        {"\xFB\xFF", "+/8=", "+/8"},
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.bytes);
        EXPECT_EQ(v.padded, Encode(v.bytes, 0));
        EXPECT_EQ(v.unpadded, Encode(v.bytes, LBASE64_NO_PADDING));
        EXPECT_EQ(v.bytes, Decode(v.padded));
        EXPECT_EQ(v.bytes, Decode(v.unpadded));
    }
}

TEST(LBase64Test, LineBreakAfterEvery76Characters)
{
    // 57 bytes are 19 groups of 3, or 76 characters, and the break makes 78. 56 bytes also give 76
    // characters, but their last group is incomplete and no break follows. 58 bytes give 76 + 2 +
    // 4 = 82.
    const std::string b57(57, 'x'), b56(56, 'x'), b58(58, 'x'), b114(114, 'x');
    // 19 complete groups end with CR LF, before the characters of the last 1 or 2 bytes.
    std::string e = Encode(b57, 0);
    ASSERT_EQ(78u, e.size());
    EXPECT_EQ("\r\n", e.substr(76));
    EXPECT_EQ(76u, Encode(b56, 0).size());
    e = Encode(b58, 0);
    ASSERT_EQ(82u, e.size());
    EXPECT_EQ("\r\n", e.substr(76, 2));
    EXPECT_EQ("eA==", e.substr(78));
    e = Encode(b114, 0);
    EXPECT_EQ(156u, e.size());
    EXPECT_EQ("\r\n", e.substr(154));
    // Flag 2 leaves the breaks out.
    EXPECT_EQ(76u, Encode(b57, LBASE64_NO_LINE_BREAKS).size());
    EXPECT_EQ(std::string::npos, Encode(std::string(500, 'y'), LBASE64_NO_LINE_BREAKS).find('\r'));
}

TEST(LBase64Test, DecodeSkipsWhatIsNotInTheAlphabetAndStopsAtZero)
{
    EXPECT_EQ("abc", Decode("YW Jj\r\n"));
    EXPECT_EQ("abc", Decode("*Y=W-J.j="));
    // One character carries only 6 bits, too few for a byte, so nothing comes out.
    EXPECT_EQ("", Decode("Y"));
    EXPECT_EQ("", Decode("===="));
    EXPECT_EQ("", Decode(nullptr, 4));
    EXPECT_EQ("", Decode("", 0));
    // Ends at a zero byte even when the length goes further, and at the length given.
    const char withZero[] = "YWJj\0YWJj";
    // Subtracting 1 leaves out the literal's own terminator, so the only zero within the length is
    // the one in the middle.
    EXPECT_EQ("abc", Decode(withZero, sizeof(withZero) - 1));
    // Three characters hold 18 bits, which give two whole bytes.
    EXPECT_EQ("ab", Decode("YWJjYWJj", 3));
}

TEST(LBase64Test, RoundTripOfAllByteValuesForEveryFlag)
{
    std::string bytes;
    // 37 is odd, so the values run through all 256 bytes before they repeat, and 700 steps cover
    // them all. The lengths tested lie around 0, the 57-byte line and the end.
    for (int i = 0; i < 700; i++)
        bytes += static_cast<char>((i * 37 + 11) & 0xFF);
    for (int flags = 0; flags < 4; flags++)
        for (size_t n : {0u, 1u, 2u, 3u, 56u, 57u, 58u, 59u, 699u, 700u}) {
            SCOPED_TRACE(testing::Message() << "flags " << flags << " n " << n);
            EXPECT_EQ(bytes.substr(0, n), Decode(Encode(bytes.substr(0, n), flags)));
        }
}

TEST(LBase64Test, RequiredLengthIsAnUpperBound)
{
    std::string bytes(2000, '\x5A');
    for (int flags = 0; flags < 4; flags++)
        for (size_t n = 0; n <= 2000; n++) {
            size_t actual = Encode(bytes.substr(0, n), flags).size();
            ASSERT_GE(Base64EncodeGetRequiredLength(n, flags), actual) << "flags " << flags << " n " << n;
        }
    // The bound leaves room for a line break even when none is written: the text itself has 4
    // characters. It may be used to size a buffer, but not as the length of the result.
    EXPECT_EQ(6u, Base64EncodeGetRequiredLength(3, 0));                       // "YWJj" + CR LF room
    EXPECT_EQ(4u, Base64EncodeGetRequiredLength(3, LBASE64_NO_LINE_BREAKS));  // "YWJj"
}

TEST(LBase64Test, FixedBufferFormIsCutAt259AndTerminated)
{
    std::string bytes(300, 'z');
    char out[260];
    // The filler makes a missing terminator visible. 300 bytes encode to 400 characters, of which
    // 259 and the zero fill the 260-byte array.
    memset(out, 'Q', sizeof(out));
    LBase64Encode(bytes.data(), bytes.size(), out, LBASE64_NO_LINE_BREAKS);
    EXPECT_EQ(259u, strlen(out));
    EXPECT_EQ(Encode(bytes, LBASE64_NO_LINE_BREAKS).substr(0, 259), std::string(out));

    LBase64Encode("abc", 3, out, 0);
    EXPECT_STREQ("YWJj", out);
    LBase64Encode(nullptr, 3, out, 0);
    EXPECT_STREQ("", out);

    // The long-string form clears what the string held.
    LStringLongTemplate<char> s("old text");
    LBase64Encode(nullptr, 0, s, 0);
    EXPECT_STREQ("", s.c_str());
}

TEST(LBase64Test, WriterFormAppendsOntoAFixedWriter)
{
    char buffer[8];
    // The limit of 7 leaves the eighth byte for the terminator. After '>' there is room for 6 of
    // the 8 encoded characters, so the text is cut inside its second group.
    LFixedLengthStringWriterTemplate<char> writer(buffer, 7);
    writer.Write('>');
    LBase64Encode("foobar", 6, writer, 0);
    writer.Terminate();
    EXPECT_STREQ(">Zm9vYm", buffer);
}

}  // namespace
