#include "foundation/LCFString.h"

#import <Foundation/Foundation.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class LCFStringTest : public testing::Test {
protected:
    void SetUp() override { pool = [[NSAutoreleasePool alloc] init]; }
    void TearDown() override { [pool release]; }
    NSAutoreleasePool* pool = nil;
};

std::string RoundTrip(const char* utf8)
{
    LCFString s(utf8);
    LStringLongTemplate<char> out;
    EXPECT_TRUE(s.GetString(out));
    return out.c_str();
}

TEST_F(LCFStringTest, RoundTrip)
{
    struct {
        const char* text;
        const char* back;
        NSUInteger units;
    } rows[] = {
        {"plain", "plain", 5},
        {"", "", 0},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", 9},
        // not UTF-8: the well-formed start is kept
        {"abc\xE2", "abc", 3},
        {"ab\xC0\x80"
         "cd",
         "ab", 2},
    };
    for (const auto& row : rows) {
        LCFString s(row.text);
        ASSERT_FALSE(s.IsNull()) << row.text;
        EXPECT_EQ([s.GetNSString() length], row.units) << row.text;
        EXPECT_EQ(RoundTrip(row.text), row.back) << row.text;
    }
}

TEST_F(LCFStringTest, NullReferenceAndBufferForm)
{
    LCFString none;
    EXPECT_TRUE(none.IsNull());
    LStringLongTemplate<char> out("stale");
    EXPECT_TRUE(none.GetString(out));
    EXPECT_STREQ(out.c_str(), "");
    EXPECT_FALSE(none.SetString(nullptr));
    EXPECT_TRUE(none.IsNull());

    std::string accents;
    for (int i = 0; i < 200; ++i)
        accents += "\xC3\xA9";
    LCFString s(accents.c_str());
    char buffer[260];
    EXPECT_TRUE(s.GetString(buffer, sizeof buffer));
    EXPECT_EQ(strlen(buffer), 258u);  // whole characters only
    EXPECT_FALSE(s.GetString(buffer, 0));
}

TEST_F(LCFStringTest, OwnershipOfTheReference)
{
    NSMutableString* m = [[NSMutableString alloc] initWithString:@"held"];
    const NSUInteger before = [m retainCount];
    {
        LCFString s;
        s.SetNSString(m);
        EXPECT_EQ([m retainCount], before + 1);
        s.SetNSString(m);  // replacing with the same string keeps one retain
        EXPECT_EQ([m retainCount], before + 1);
        LStringLongTemplate<char> out;
        s.GetString(out);
        EXPECT_STREQ(out.c_str(), "held");
    }
    EXPECT_EQ([m retainCount], before);
    LCFString adopted;
    adopted.Adopt((const void*)m);  // takes over our retain
    EXPECT_EQ(adopted.GetNSString(), m);
    const NSUInteger held = [m retainCount];
    [m retain];
    adopted.Adopt((const void*)m);  // the same string again: the extra retain is given back
    EXPECT_EQ([m retainCount], held);
}

TEST_F(LCFStringTest, LowerCase)
{
    char text[] = "\xC3\x80"
                  "BC Stra\xC3\x9F"
                  "E";
    EXPECT_STREQ(LCharsetsLowerCase(text), "\xC3\xA0"
                                           "bc stra\xC3\x9F"
                                           "e");
    char invalid[] = "AB\xFF";
    EXPECT_STREQ(LCharsetsLowerCase(invalid), "AB\xFF");
    // never written past the text it was given, even where lower case is longer
    char* tight = (char*)malloc(3);
    memcpy(tight, "\xC4\xB0", 3);
    LCharsetsLowerCase(tight);
    EXPECT_LE(strlen(tight), 2u);
    free(tight);
}

TEST_F(LCFStringTest, NSStringFromUTF8Fallbacks)
{
    EXPECT_TRUE([LMacNSStringFromString(nullptr) isEqualToString:@""]);
    EXPECT_TRUE([LMacNSStringFromString("abc") isEqualToString:@"abc"]);
    EXPECT_TRUE([LMacNSStringFromString("abc\xE2") isEqualToString:@"abc"]);
    EXPECT_TRUE([LMacNSStringFromString("caf\xC3\xA9") isEqualToString:@"caf\u00E9"]);
    // nothing left after the cut: the text read as Mac OS Roman (0xE2 is U+201A there)
    NSString* roman = LMacNSStringFromString("\xE2");
    ASSERT_EQ([roman length], 1u);
    EXPECT_EQ([roman characterAtIndex:0], 0x201A);
    // an invalid byte inside the first 259: the whole text in Mac OS Roman
    const std::string longText = std::string("a\xFF") + std::string(300, 'b');
    NSString* whole = LMacNSStringFromString(longText.c_str());
    EXPECT_EQ([whole length], 302u);
    // an invalid tail beyond 259 bytes: the cut copy
    const std::string tail = std::string(300, 'c') + "\xFF";
    EXPECT_EQ([LMacNSStringFromString(tail.c_str()) length], 259u);
}

}  // namespace
