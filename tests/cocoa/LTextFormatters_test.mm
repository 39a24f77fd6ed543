// The formatters of the text fields over partial texts: the number-only one (integer and
// decimal), the plain length limit, the window's filter, and the combo box's digits-only one.
#import <Foundation/Foundation.h>
#include <gtest/gtest.h>

#import "cocoa/LCocoaComboBoxImpl.h"
#import "cocoa/LCocoaTextFieldFormatter.h"
#import "cocoa/LEditControlFormatter.h"
#import "cocoa/LNumberValueFormatter.h"
#include "cocoa/support/CocoaTestSupport.h"
#include "cocoa/support/CocoaTestWindows.h"

namespace {

struct Partial {
    const char* text;
    unsigned long long limit;
    bool valid;
    const char* error;  // nullptr: none
};

BOOL Check(NSFormatter* f, const char* text, NSString** error)
{
    NSString* replacement = nil;
    *error = nil;
    return [f isPartialStringValid:[NSString stringWithUTF8String:text] newEditingString:&replacement errorDescription:error];
}

TEST(TextFormatters, NumberOnlyTable)
{
    const Partial cases[] = {
        {"", 0, true, nullptr},
        {"-", 0, true, nullptr},
        {"-12", 0, true, nullptr},
        {"007", 0, true, nullptr},
        {"1a", 0, false, "You can only type a number here."},
        {"a", 0, false, "You can only type a number here."},
        {"1 2", 0, false, "You can only type a number here."},
        {"12345678", 8, true, nullptr},
        {"123456789", 8, false, nullptr},  // the ninth digit: refused without a text
    };
    for (const Partial& c : cases) {
        LNumberValueFormatter* f = [[LNumberValueFormatter alloc] init];
        [f setMaximumTextLength:c.limit];
        NSString* error = nil;
        EXPECT_EQ(c.valid, (bool)Check(f, c.text, &error)) << c.text;
        if (c.error)
            EXPECT_STREQ(c.error, [error UTF8String]) << c.text;
        else
            EXPECT_EQ(nil, error) << c.text;
        [f release];
    }
}

TEST(TextFormatters, NumberOnlyShowsWhatWasTypedWhileEditing)
{
    LNumberValueFormatter* f = [[LNumberValueFormatter alloc] init];
    NSString* error = nil;
    ASSERT_TRUE(Check(f, "007", &error));
    EXPECT_STREQ("007", [[f editingStringForObjectValue:[NSNumber numberWithInt:7]] UTF8String]);
    EXPECT_EQ(nil, [f editingStringForObjectValue:nil]);
    [f clearPartialString];
    EXPECT_STREQ("7", [[f editingStringForObjectValue:[NSNumber numberWithInt:7]] UTF8String]);
    // The decimal format checks the length only.
    [f setDecimalFormat:YES];
    [f setMaximumTextLength:4];
    EXPECT_TRUE(Check(f, "1.5x", &error));
    EXPECT_FALSE(Check(f, "1.555", &error));
    [f release];
}

TEST(TextFormatters, PlainLengthLimitCountsUtf16Units)
{
    LCocoaTextFieldFormatter* f = [[LCocoaTextFieldFormatter alloc] init];
    NSString* error = nil;
    EXPECT_TRUE(Check(f, "anything at all", &error));  // 0: no limit
    [f setMaximumTextLength:3];
    EXPECT_TRUE(Check(f, "\xC3\xA4\xC3\xB6\xC3\xBC", &error));  // three characters, six bytes
    EXPECT_FALSE(Check(f, "abcd", &error));
    id value = nil;
    EXPECT_TRUE([f getObjectValue:&value forString:@"abc" errorDescription:&error]);
    EXPECT_STREQ("abc", [[f stringForObjectValue:value] UTF8String]);
    [f release];
}

bool gFilterSawWindow = false;
bool NoDigits(LWindow& w, const char* text)
{
    gFilterSawWindow = w.contentView == nullptr;  // the test window was never created
    for (const char* p = text; *p; p++)
        if (*p >= '0' && *p <= '9') return false;
    return true;
}

TEST(TextFormatters, WindowFilterDecidesAndNoFilterRefuses)
{
    CocoaTestEnsureApp();
    RecordingWindow* window = new RecordingWindow();
    LEditControlFormatter* f = [[LEditControlFormatter alloc] init];
    NSString* error = nil;
    EXPECT_FALSE(Check(f, "abc", &error));  // no function
    [f setFilterFunction:NoDigits];
    [f setLlibWindow:window];
    EXPECT_TRUE(Check(f, "abc", &error));
    EXPECT_TRUE(gFilterSawWindow);
    EXPECT_FALSE(Check(f, "ab1", &error));
    EXPECT_EQ(nil, error);
    // A window object that went away is never called.
    delete window;
    EXPECT_FALSE(Check(f, "abc", &error));
    [f release];
}

TEST(TextFormatters, ComboDigitsOnlyWithOverflowCheck)
{
    LCocoaComboBoxNumberFormatter* f = [[LCocoaComboBoxNumberFormatter alloc] init];
    const Partial cases[] = {
        {"", 0, true, nullptr},
        {"21", 0, true, nullptr},
        {"18446744073709551615", 0, true, nullptr},
        {"18446744073709551616", 0, false, "You can only type a number here."},
        {"-1", 0, false, "You can only type a number here."},
        {"1a", 0, false, "You can only type a number here."},
    };
    for (const Partial& c : cases) {
        NSString* error = nil;
        EXPECT_EQ(c.valid, (bool)Check(f, c.text, &error)) << c.text;
        if (c.error) EXPECT_STREQ(c.error, [error UTF8String]) << c.text;
    }
    [f release];
}

}  // namespace
