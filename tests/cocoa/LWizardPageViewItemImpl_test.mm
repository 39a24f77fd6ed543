// A wizard page's header view: flipped, a bold title and a smaller subtitle at their places,
// the page's view moved under them.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/support/CocoaTestSupport.h"
#import "cocoa/LWizardPageViewItemImpl.h"

namespace {

class WizardHeaderTest : protected CocoaAppFirst, public ::testing::Test {
protected:
    void SetUp() override { CocoaTestEnsureApp(); }
};

void ExpectFrame(NSView* v, int x, int y, int w, int h)
{
    NSRect f = [v frame];
    EXPECT_EQ(x, (int)f.origin.x);
    EXPECT_EQ(y, (int)f.origin.y);
    EXPECT_EQ(w, (int)f.size.width);
    EXPECT_EQ(h, (int)f.size.height);
}

TEST_F(WizardHeaderTest, LabelsAndPageAtTheirPlaces)
{
    @autoreleasepool {
        LWizardPageViewItemImpl* header = [[[LWizardPageViewItemImpl alloc] initWithWizardPage:nullptr labelHeight:21] autorelease];
        EXPECT_TRUE([header isFlipped]);
        EXPECT_EQ(nullptr, [header getWizardPage]);
        ExpectFrame([header titleLabel], 0, -300, 8, 21);  // out of sight until laid out
        [header setFrame:NSMakeRect(0, 0, 500, 369)];
        [header setTitle:"Choose a folder"];
        [header setSubtitle:"Where the files go"];
        EXPECT_STREQ("Choose a folder", [[[header titleLabel] stringValue] UTF8String]);
        EXPECT_STREQ("Where the files go", [[[header subtitleLabel] stringValue] UTF8String]);
        NSFont* bold = [[header titleLabel] font];
        NSFont* small = [[header subtitleLabel] font];
        EXPECT_EQ([NSFont systemFontSize], [bold pointSize]);
        EXPECT_EQ([NSFont smallSystemFontSize], [small pointSize]);
        EXPECT_NE(0u, [[NSFontManager sharedFontManager] traitsOfFont:bold] & NSBoldFontMask);
        EXPECT_EQ(0u, [[NSFontManager sharedFontManager] traitsOfFont:small] & NSBoldFontMask);

        NSView* elsewhere = [[[NSView alloc] initWithFrame:NSMakeRect(0, 0, 600, 600)] autorelease];
        NSView* page = [[[NSView alloc] initWithFrame:NSMakeRect(5, 5, 480, 300)] autorelease];
        [elsewhere addSubview:page];
        [header layoutHeaderWithCellWidth:8 cellHeight:17 scale:1.0 pageView:page];
        ExpectFrame([header titleLabel], 20, 9, 480, 20);
        ExpectFrame([header subtitleLabel], 40, 28, 480, 20);
        EXPECT_EQ(header, [page superview]);
        ExpectFrame(page, 0, 69, 480, 300);
    }
}

}  // namespace
