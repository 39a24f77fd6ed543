#include "services/LCreateNSURL.h"

#import <Foundation/Foundation.h>

#include <gtest/gtest.h>

TEST(LCreateNSURL, EscapesOnceOrGivesNil)
{
    @autoreleasepool {
        NSURL* url = LCreateNSURL("https://h.invalid/a b");
        ASSERT_NE(nil, url);
        EXPECT_STREQ("https://h.invalid/a%20b", [[url absoluteString] UTF8String]);
        EXPECT_STREQ("h.invalid", [[url host] UTF8String]);
        EXPECT_EQ(nil, LCreateNSURL(nullptr));
        EXPECT_EQ(nil, LCreateNSURL("no scheme at all"));
    }
}
