// Under Xvfb: the tree control: adding nodes (order, column widening), siblings, expansion,
// selectItem: opening ancestors, and the selected image following the selection.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/LCocoaOutlineViewNode.h"
#import "cocoa/LCocoaOutlineViewRowModel.h"
#import "cocoa/LCocoaTreeViewCheckButton.h"
#import "cocoa/LCocoaTreeViewImpl.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"

namespace {

NSImage* Swatch(NSColor* color)
{
    NSImage* image = [[[NSImage alloc] initWithSize:NSMakeSize(16, 16)] autorelease];
    [image lockFocus];
    [color set];
    NSRectFill(NSMakeRect(0, 0, 16, 16));
    [image unlockFocus];
    return image;
}

class TreeViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        ASSERT_TRUE(window.Create(360, 320));
        window.InitCommon(kLCocoaDialogCenterScreen, true);
        scroll = [[NSScrollView alloc] initWithFrame:NSMakeRect(10, 10, 340, 300)];
        [scroll setHasVerticalScroller:YES];
        tree = [[LCocoaTreeViewImpl alloc] initWithRect:NSMakeRect(0, 0, 320, 300) llibWindow:&window];
        [tree setID:7];
        [tree setDefaultSettingsAndFlags:0];
        [scroll setDocumentView:tree];
        [window.contentView addSubview:scroll];
        manager = [[LCocoaTreeViewManager alloc] initWithTreeView:tree llibWindow:&window];
        [tree setManager:manager];
        [manager release];
        plain = [manager setIcon:Swatch([NSColor blueColor])];
        selected = [manager setIcon:Swatch([NSColor redColor])];
    }
    void TearDown() override
    {
        [tree setManager:nil];
        [scroll removeFromSuperview];
        [scroll release];
        [tree release];
        if (window.contentView) window.DestroyCommon();
        GuiPumpEvents(30);
        [pool drain];
    }
    NSAutoreleasePool* pool = nil;
    GuiTestWindow window;
    NSScrollView* scroll = nil;
    LCocoaTreeViewImpl* tree = nil;
    LCocoaTreeViewManager* manager = nil;
    int plain = -1, selected = -1;
};

TEST_F(TreeViewTest, AddingOrderSiblingsAndTheWidenedColumn)
{
    LCocoaOutlineViewNode* top = [manager addItemLast:"top" toParent:nil withImage:plain withData:1];
    EXPECT_EQ(200, [[tree outlineTableColumn] minWidth]);
    LCocoaOutlineViewNode* a = [manager addItemLast:"a" toParent:top withImage:-1 withData:2];
    LCocoaOutlineViewNode* c = [manager addItemLast:"c" toParent:top withImage:-1 withData:3];
    LCocoaOutlineViewNode* b = [manager addItem:"b" toParent:top afterItem:a withImage:-1 withData:4];
    LCocoaOutlineViewNode* d = [manager addItem:"d" toParent:top afterItem:c withImage:-1 withData:5];    // after the last
    LCocoaOutlineViewNode* e = [manager addItem:"e" toParent:top afterItem:top withImage:-1 withData:6];  // not a child
    NSArray* expected = [NSArray arrayWithObjects:a, b, c, d, e, nil];
    EXPECT_TRUE([[top childNodes] isEqualToArray:expected]);
    EXPECT_EQ(nil, [manager previousSiblingOfItem:a]);
    EXPECT_EQ(b, [manager previousSiblingOfItem:c]);
    EXPECT_EQ(nil, [manager nextSiblingOfItem:e]);
    EXPECT_EQ(top, [manager getRoot]);
    EXPECT_EQ(a, [manager firstChildOfItem:top]);
    EXPECT_EQ(0, [manager imageForItem:top]) << "0 is the first image";
    EXPECT_EQ(-1, [manager imageForItem:a]) << "no image";
    EXPECT_EQ(3u, [manager dataForItem:c]);
    char buf[260];
    EXPECT_STREQ("b", [manager getText:buf forItem:b]);

    EXPECT_EQ(216, [[tree outlineTableColumn] minWidth]);
    LCocoaOutlineViewNode* l3 = [manager addItemLast:"level3" toParent:a withImage:-1 withData:0];
    [manager addItemLast:"level4" toParent:l3 withImage:-1 withData:0];
    EXPECT_EQ(248, [[tree outlineTableColumn] minWidth]) << "depth 4: 3 x 16 + 200";
    EXPECT_EQ(8u, [manager rowCount]);
}

TEST_F(TreeViewTest, SelectItemOpensAncestorsAndTheSelectedImageFollowsTheSelection)
{
    LCocoaOutlineViewNode* top = [manager addItemLast:"top" toParent:nil withImage:plain withData:0];
    LCocoaOutlineViewNode* mid = [manager addItemLast:"mid" toParent:top withImage:plain withData:0];
    LCocoaOutlineViewNode* leaf = [manager addItemLast:"leaf" toParent:mid withImage:plain withData:0];
    LCocoaOutlineViewNode* other = [manager addItemLast:"other" toParent:nil withImage:plain withData:0];
    [manager setSelectedImage:selected forItem:leaf];
    [manager setSelectedImage:selected forItem:other];
    [manager collapseItem:top];
    GuiPumpEvents(200);
    ASSERT_EQ(2, [tree numberOfRows]);
    window.commands.clear();
    [manager setSelectionChangeCommand:77];

    [manager selectItem:leaf];
    GuiPumpEvents(200);
    EXPECT_EQ(4, [tree numberOfRows]) << "top and mid were opened";
    EXPECT_EQ(leaf, [manager getSelectedItem]);
    EXPECT_EQ(2, [manager getItemIndex:leaf]);
    EXPECT_TRUE(window.Received(77));
    auto imageOf = [&](LCocoaOutlineViewNode* n) {
        NSView* cell = [tree viewAtColumn:0 row:[tree rowForItem:n] makeIfNecessary:YES];
        return [[(LPlatformTableCellView*)cell imageView] image];
    };
    EXPECT_EQ([[manager images] objectAtIndex:(NSUInteger)selected], imageOf(leaf));
    EXPECT_EQ([[manager images] objectAtIndex:(NSUInteger)plain], imageOf(other));
    EXPECT_TRUE(TakeScreenshot("tree-selected"));

    [manager selectItem:other];
    GuiPumpEvents(100);
    EXPECT_EQ([[manager images] objectAtIndex:(NSUInteger)plain], imageOf(leaf)) << "back to its image";
    EXPECT_EQ([[manager images] objectAtIndex:(NSUInteger)selected], imageOf(other));

    [manager deleteItem:mid];
    [manager reloadAndRestoreSelections];
    EXPECT_EQ(2, [tree numberOfRows]);
    EXPECT_EQ(other, [manager getSelectedItem]);
    [manager selectItem:nil];
    EXPECT_EQ(nil, [manager getSelectedItem]);
}

TEST_F(TreeViewTest, CheckBoxesStandBeforeTheTextAndAClickSendsTheCheckStateCommand)
{
    const int kChecked = 41;
    [tree setDefaultSettingsAndFlags:1u << 8];
    [manager setCheckStateChangeCommand:kChecked];
    LCocoaOutlineViewNode* a = [manager addItemLast:"alpha" toParent:nil withImage:plain withData:1];
    LCocoaOutlineViewNode* b = [manager addItemLast:"beta" toParent:nil withImage:plain withData:2];
    [manager addItemLast:"gamma" toParent:nil withImage:-1 withData:3];
    window.ShowWindow(true);
    GuiPumpEvents(200);
    NSView* cell = [tree viewAtColumn:0 row:1 makeIfNecessary:YES];
    LCocoaTreeViewCheckButton* button = nil;
    for (NSView* sub in [cell subviews])
        if ([sub isKindOfClass:[LCocoaTreeViewCheckButton class]]) button = (LCocoaTreeViewCheckButton*)sub;
    ASSERT_NE(nil, button);
    EXPECT_EQ(0, (int)NSMinX([button frame]));
    NSTextField* field = [LPlatformHostingOutlineView lpTextFieldOfCellView:cell];
    ASSERT_NE(nil, field);
    EXPECT_GE(NSMinX([cell convertRect:[field bounds] fromView:field]), 20) << "the text moved right of the box";
    EXPECT_STREQ("beta", [[field stringValue] UTF8String]);

    window.commands.clear();
    ASSERT_TRUE(GuiClickView(button));
    GuiPumpUntil([&] { return window.Received(kChecked); }, 3000);
    EXPECT_TRUE(window.Received(kChecked));
    EXPECT_TRUE([[b representedObject] checkboxState]);
    EXPECT_TRUE([manager isRowChecked:1]);
    EXPECT_FALSE([manager isRowChecked:0]);
    EXPECT_FALSE([manager isRowChecked:-1]);

    [manager changeCheckState:0 check:YES];
    EXPECT_TRUE([manager isRowChecked:0]);
    EXPECT_FALSE([[a representedObject] checkboxState]) << "set in code: the row keeps its own state";
    [manager reloadAndRestoreSelections];
    EXPECT_FALSE([manager isRowChecked:0]);
    EXPECT_TRUE([manager isRowChecked:1]);
}

TEST_F(TreeViewTest, RowsAreNumberedAsShownAndTheCountTakesEveryNode)
{
    LCocoaOutlineViewNode* a = [manager addItemLast:"a" toParent:nil withImage:-1 withData:0];
    LCocoaOutlineViewNode* a1 = [manager addItemLast:"a1" toParent:a withImage:-1 withData:0];
    LCocoaOutlineViewNode* a2 = [manager addItemLast:"a2" toParent:a withImage:-1 withData:0];
    LCocoaOutlineViewNode* a21 = [manager addItemLast:"a21" toParent:a2 withImage:-1 withData:0];
    LCocoaOutlineViewNode* b = [manager addItemLast:"b" toParent:nil withImage:-1 withData:0];
    struct Case {
        const char* what;
        void (^act)(void);
        NSArray* shown;
    };
    const Case cases[] = {
        {"a21 made visible opens a and a2", ^{}, [NSArray arrayWithObjects:a, a1, a2, a21, b, nil]},
        {"a2 collapsed", ^{[manager collapseItem:a2];
}
, [NSArray arrayWithObjects:a, a1, a2, b, nil]
}
,
    {"a collapsed", ^{[manager collapseItem:a];
}
, [NSArray arrayWithObjects:a, b, nil]
}
,
    {"a opened again: a2 stays closed", ^{[manager expandItem:a];
}
, [NSArray arrayWithObjects:a, a1, a2, b, nil]
}
,
}
;
for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    for (NSUInteger i = 0; i < [c.shown count]; i++) {
        EXPECT_EQ([c.shown objectAtIndex:i], [manager getItem:(int)i]) << "row " << i;
        EXPECT_EQ((int)i, [manager getItemIndex:[c.shown objectAtIndex:i]]);
        EXPECT_EQ([c.shown objectAtIndex:i], [tree itemAtRow:(NSInteger)i]);
    }
    EXPECT_EQ(nil, [manager getItem:(int)[c.shown count]]);
    EXPECT_EQ(nil, [manager getItem:-1]);
    for (LCocoaOutlineViewNode* n in @[ a, a1, a2, a21, b ])
        if (![c.shown containsObject:n]) EXPECT_EQ(-1, [manager getItemIndex:n]) << "a hidden node has no row";
    EXPECT_EQ(5u, [manager rowCount]) << "every node, shown or not";
}
[manager deleteItem:a1];
[manager reloadAndRestoreSelections];
EXPECT_EQ(a2, [manager getItem:1]) << "a deleted node's row goes at the reload";
}

}  // namespace
