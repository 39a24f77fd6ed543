// The wizard's tab view: no tabs and no border, so a page fills it; first and last, next and
// previous over its items.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/support/CocoaTestSupport.h"
#import "cocoa/LWizardTabViewImpl.h"

// Selection is the wizard's to allow; without one this test allows every selection.
@interface TestWizardTabView : LWizardTabViewImpl
@end
@implementation TestWizardTabView
- (BOOL)tabView:(NSTabView*)view shouldSelectTabViewItem:(NSTabViewItem*)item
{
    return YES;
}
@end

namespace {

class WizardTabViewTest : protected CocoaAppFirst, public ::testing::Test {
protected:
    void SetUp() override { CocoaTestEnsureApp(); }
};

TEST_F(WizardTabViewTest, PagesFillTheTabView)
{
    @autoreleasepool {
        LWizardTabViewImpl* tabs = [[[LWizardTabViewImpl alloc] init] autorelease];
        EXPECT_EQ(NSNoTabsNoBorder, [tabs tabViewType]);
        EXPECT_EQ(tabs, [tabs delegate]);
        [tabs setFrame:NSMakeRect(16, 16, 500, 369)];
        NSRect content = [tabs contentRect];
        EXPECT_EQ(0, content.origin.x);
        EXPECT_EQ(0, content.origin.y);
        EXPECT_EQ(500, content.size.width);
        EXPECT_EQ(369, content.size.height);
    }
}

TEST_F(WizardTabViewTest, WithoutAWizardNoItemIsSelected)
{
    @autoreleasepool {
        LWizardTabViewImpl* tabs = [[[LWizardTabViewImpl alloc] init] autorelease];
        NSView* page = [[[NSView alloc] initWithFrame:NSMakeRect(0, 0, 10, 10)] autorelease];
        [tabs addTab:nullptr withPage:page];
        [tabs selectTab:0];
        EXPECT_EQ(-1, [tabs getCurrentTab]);
        EXPECT_EQ(nullptr, [tabs getCurrentWizardPage]);
        EXPECT_EQ(nullptr, [tabs getPageOfIndex:0]);  // a plain view is no page's header
    }
}

TEST_F(WizardTabViewTest, FirstLastNextAndPrevious)
{
    @autoreleasepool {
        LWizardTabViewImpl* tabs = [[[TestWizardTabView alloc] init] autorelease];
        EXPECT_FALSE([tabs isFirstItemSelected]);
        EXPECT_FALSE([tabs isLastItemSelected]);
        [tabs selectNextTab];  // nothing to select
        EXPECT_EQ(-1, [tabs getCurrentTab]);
        for (int i = 0; i < 3; i++) {
            NSView* page = [[[NSView alloc] initWithFrame:NSMakeRect(0, 0, 10, 10)] autorelease];
            [tabs addTab:nullptr withPage:page];
        }
        [tabs selectTab:0];
        EXPECT_TRUE([tabs isFirstItemSelected]);
        EXPECT_FALSE([tabs isLastItemSelected]);
        [tabs selectNextTab];
        [tabs selectNextTab];
        EXPECT_EQ(2, [tabs getCurrentTab]);
        EXPECT_TRUE([tabs isLastItemSelected]);
        [tabs selectNextTab];  // stays on the last
        EXPECT_EQ(2, [tabs getCurrentTab]);
        [tabs selectPreviousTab];
        EXPECT_EQ(1, [tabs getCurrentTab]);
        EXPECT_FALSE([tabs isFirstItemSelected]);
        EXPECT_FALSE([tabs isLastItemSelected]);
        [tabs selectPreviousTab];
        [tabs selectPreviousTab];  // stays on the first
        EXPECT_EQ(0, [tabs getCurrentTab]);
    }
}

}  // namespace
