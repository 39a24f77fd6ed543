// The property sheet's tab view: tabs along the top, its own delegate, page views by index.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/support/CocoaTestSupport.h"
#import "cocoa/LPropertyTabViewImpl.h"

namespace {

class PropertyTabViewTest : protected CocoaAppFirst, public ::testing::Test {
protected:
    void SetUp() override { CocoaTestEnsureApp(); }
};

TEST_F(PropertyTabViewTest, PageViewsByIndexAndSelection)
{
    @autoreleasepool {
        LPropertyTabViewImpl* tabs = [[[LPropertyTabViewImpl alloc] initWithPropertySheet:nullptr] autorelease];
        EXPECT_EQ(NSTopTabsBezelBorder, [tabs tabViewType]);
        EXPECT_EQ(tabs, [tabs delegate]);
        EXPECT_EQ(nil, [tabs getWindowHandleForCurrentPage]);
        EXPECT_EQ(nil, [tabs getWindowHandleForPageAtIndex:0]);
        NSView* a = [[[NSView alloc] initWithFrame:NSMakeRect(0, 0, 10, 10)] autorelease];
        NSView* b = [[[NSView alloc] initWithFrame:NSMakeRect(0, 0, 10, 10)] autorelease];
        [tabs addTab:"One" withPage:a];
        [tabs addTab:"Two" withPage:b];
        EXPECT_EQ(a, [tabs getWindowHandleForPageAtIndex:0]);
        EXPECT_EQ(b, [tabs getWindowHandleForPageAtIndex:1]);
        EXPECT_EQ(nil, [tabs getWindowHandleForPageAtIndex:2]);
        EXPECT_EQ(nil, [tabs getWindowHandleForPageAtIndex:-1]);
        [tabs selectTab:1];  // without a sheet no tab can be selected
        EXPECT_EQ(nil, [tabs getWindowHandleForCurrentPage]);
    }
}

}  // namespace
