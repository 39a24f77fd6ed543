// The typed prefix of type-to-select, without a window: which row each key chooses.
#import <Foundation/Foundation.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#import "LPlatformTypeSelect.h"

namespace {

const std::vector<std::string> kNames = {"alpha", "Beta", "bar", "banana", "cherry", "Bz"};

NSInteger Choose(LPlatformTypeSelect* select, NSString* typed, NSTimeInterval time, NSInteger current)
{
    return [select rowForCharacters:typed
                             atTime:time
                           rowCount:(NSInteger)kNames.size()
                         currentRow:current
                               text:^NSString*(NSInteger row) {
                                   return [NSString stringWithUTF8String:kNames[(size_t)row].c_str()];
                               }];
}

TEST(TypeSelect, KeysWithinThePauseBuildOnePrefixAndARepeatedLetterCycles)
{
    @autoreleasepool {
        LPlatformTypeSelect* select = [[[LPlatformTypeSelect alloc] init] autorelease];
        const NSTimeInterval pause = LPlatformTypeSelectPause + 0.1;
        struct Key {
            const char* typed;
            double time;
            NSInteger current, expected;
        } keys[] = {
            {"B", 10, -1, 1},           // first from the top, any case
            {"a", 10.2, 1, 2},          // "Ba"
            {"n", 10.4, 2, 3},          // "Ban"
            {"x", 10.5, 3, -1},         // "Banx": none
            {"b", 10.5 + pause, 3, 1},  // a new prefix after the pause
            {"b", 10.7 + pause, 1, 2},  // the same letter: the next b-row
            {"b", 10.8 + pause, 3, 5},  // from the current row on
            {"b", 10.9 + pause, 5, 1},  // round the end
            {"c", 20, -1, 4},
            {"\xC3\xA9", 30, -1, -1},  // "é": nothing starts with it
        };
        for (const Key& k : keys)
            EXPECT_EQ(k.expected, Choose(select, [NSString stringWithUTF8String:k.typed], k.time, k.current))
                << k.typed << " at " << k.time;
        EXPECT_EQ(-1, [select rowForCharacters:@"a" atTime:40 rowCount:0 currentRow:-1 text:nil]) << "an empty list";
    }
}

TEST(TypeSelect, OnlyPrintableKeysAreTakenAndASpaceOnlyWithinAPrefix)
{
    @autoreleasepool {
        LPlatformTypeSelect* select = [[[LPlatformTypeSelect alloc] init] autorelease];
        EXPECT_TRUE([select takesCharacters:@"a" atTime:1]);
        EXPECT_FALSE([select takesCharacters:@"" atTime:1]);
        EXPECT_FALSE([select takesCharacters:@"\r" atTime:1]);
        EXPECT_FALSE([select takesCharacters:@"\t" atTime:1]);
        EXPECT_FALSE([select takesCharacters:@"\x7f" atTime:1]);
        unichar upArrow = 0xF700;
        EXPECT_FALSE([select takesCharacters:[NSString stringWithCharacters:&upArrow length:1] atTime:1]);
        EXPECT_FALSE([select takesCharacters:@" " atTime:1]) << "no prefix yet";
        Choose(select, @"b", 1, -1);
        EXPECT_TRUE([select takesCharacters:@" " atTime:1.2]);
        EXPECT_FALSE([select takesCharacters:@" " atTime:1 + LPlatformTypeSelectPause + 0.1]);
        EXPECT_FALSE([select takesCharacters:@" " atTime:0.5]) << "a clock gone back starts anew";
        [select reset];
        EXPECT_EQ(0u, [[select prefix] length]);
    }
}

}  // namespace
