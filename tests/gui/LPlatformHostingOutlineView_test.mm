// Under Xvfb: the view-hosting outline view with a flat list and a small tree: cells at their
// frames, reuse by identifier, rows taken back when they scroll away, are deleted or collapse,
// cell reloads, clicks (row selection, check buttons, editable fields), editing with Return and
// Escape, and drag images drawn from the hosted rows.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GuiEventPump.h"
#include "support/GuiTestSupport.h"
#import "LPlatformApplication.h"
#import "LPlatformHostedTextField.h"
#import "LPlatformHostingOutlineView.h"

// A node of the test data: a name and children.
@interface HONode : NSObject {
@public
    NSString* name;
    NSMutableArray* children;
    NSInteger index;  // position among the root's children (flat lists)
}
@end
@implementation HONode
- (void)dealloc
{
    [name release];
    [children release];
    [super dealloc];
}
@end

// Data source and delegate: text cells (column "name"), check buttons (column "check"),
// editable fields when editable is set.
@interface HOSource : NSObject <LPlatformHostingOutlineViewDelegate, LPlatformFlatRowsDataSource> {
@public
    NSMutableArray* roots;
    int made, reused, rowViewsAdded, flatLookups;
    BOOL editable;
    std::vector<std::string>* asked;  // "name row-item" for every cell asked
    std::vector<std::string>* endedEdits;
}
@end
@implementation HOSource
- (id)init
{
    if ((self = [super init])) roots = [[NSMutableArray alloc] init];
    return self;
}
- (void)dealloc
{
    [roots release];
    [super dealloc];
}
- (void)renumber
{
    for (NSUInteger i = 0; i < [roots count]; i++)
        ((HONode*)[roots objectAtIndex:i])->index = (NSInteger)i;
}
- (NSInteger)outlineView:(NSOutlineView*)ov numberOfChildrenOfItem:(id)item
{
    return item ? (NSInteger)[((HONode*)item)->children count] : (NSInteger)[roots count];
}
- (id)outlineView:(NSOutlineView*)ov child:(NSInteger)i ofItem:(id)item
{
    return [item ? ((HONode*)item)->children : roots objectAtIndex:(NSUInteger)i];
}
- (BOOL)outlineView:(NSOutlineView*)ov isItemExpandable:(id)item
{
    return [((HONode*)item)->children count] > 0;
}
- (NSInteger)lpOutlineView:(NSOutlineView*)ov rowOfFlatItem:(id)item
{
    flatLookups++;
    return ((HONode*)item)->index;
}
- (NSView*)outlineView:(NSOutlineView*)ov viewForTableColumn:(NSTableColumn*)column item:(id)item
{
    HONode* node = item;
    NSString* ident = [column identifier];
    if (asked) asked->push_back(std::string([ident UTF8String]) + " " + [node->name UTF8String]);
    LPlatformHostingOutlineView* hov = (LPlatformHostingOutlineView*)ov;
    if ([ident isEqual:@"check"]) {
        NSButton* b = (NSButton*)[hov makeViewWithIdentifier:@"check" owner:self];
        if (!b) {
            b = [[[NSButton alloc] initWithFrame:NSMakeRect(0, 0, 20, 16)] autorelease];
            [b setButtonType:NSSwitchButton];
            [b setTitle:@""];
            [b lpSetIdentifier:@"check"];
        }
        return b;
    }
    LPlatformTableCellView* cell = (LPlatformTableCellView*)[hov makeViewWithIdentifier:@"text" owner:self];
    if (cell) {
        reused++;
    } else {
        made++;
        cell = [[[LPlatformTableCellView alloc] initWithFrame:NSMakeRect(0, 0, 100, 17)] autorelease];
        [cell setIdentifier:@"text"];
        LPlatformHostedTextField* f = [[[LPlatformHostedTextField alloc] initWithFrame:NSMakeRect(0, 0, 100, 17)] autorelease];
        [f setBordered:NO];
        [f setDrawsBackground:NO];
        [f setAutoresizingMask:NSViewWidthSizable | NSViewHeightSizable];
        [cell addSubview:f];
        [cell setTextField:f];
        [[NSNotificationCenter defaultCenter] addObserver:self
                                                 selector:@selector(ended:)
                                                     name:NSControlTextDidEndEditingNotification
                                                   object:f];
    }
    [[cell textField] setEditable:editable];
    [[cell textField] setStringValue:node->name];
    [cell setObjectValue:node];
    return cell;
}
- (void)outlineView:(NSOutlineView*)ov didAddRowView:(LPlatformTableRowView*)rv forRow:(NSInteger)row
{
    rowViewsAdded++;
}
- (void)ended:(NSNotification*)note
{
    if (endedEdits) endedEdits->push_back([[[note object] stringValue] UTF8String]);
}
@end

namespace {

HONode* MakeNode(NSString* name)
{
    HONode* n = [[[HONode alloc] init] autorelease];
    n->name = [name copy];
    n->children = [[NSMutableArray alloc] init];
    return n;
}

class HostingOutlineViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        @autoreleasepool {
            [LPlatformApplication sharedApplication];
            [NSApp finishLaunching];
        }
    }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        window = [[NSWindow alloc] initWithContentRect:NSMakeRect(100, 200, 420, 300)
                                             styleMask:NSTitledWindowMask
                                               backing:NSBackingStoreBuffered
                                                 defer:NO];
        [window setReleasedWhenClosed:NO];
        [window setTitle:@"Hosted rows"];
        scroll = [[NSScrollView alloc] initWithFrame:[[window contentView] bounds]];
        [scroll setHasVerticalScroller:YES];
        ov = [[LPlatformHostingOutlineView alloc] initWithFrame:NSMakeRect(0, 0, 400, 300)];
        NSTableColumn* check = [[[NSTableColumn alloc] initWithIdentifier:@"check"] autorelease];
        [check setWidth:24];
        NSTableColumn* name = [[[NSTableColumn alloc] initWithIdentifier:@"name"] autorelease];
        [name setWidth:300];
        [ov addTableColumn:check];
        [ov addTableColumn:name];
        [ov setOutlineTableColumn:name];
        src = [[HOSource alloc] init];
        src->asked = &asked;
        src->endedEdits = &ended;
        [scroll setDocumentView:ov];
        [[window contentView] addSubview:scroll];
    }
    void TearDown() override
    {
        [window orderOut:nil];
        [[NSNotificationCenter defaultCenter] removeObserver:src];
        [ov setDelegate:nil];
        [ov setDataSource:nil];
        [scroll release];
        [ov release];
        [window release];
        [src release];
        [pool release];
    }
    void Show(bool flat, int rows)
    {
        for (int i = 0; i < rows; i++)
            [src->roots addObject:MakeNode([NSString stringWithFormat:@"Row %d", i])];
        [src renumber];
        [ov setDataSource:(id)src];
        [ov setDelegate:(id)src];
        [ov setLpFlatRows:flat];
        [ov reloadData];
        [window makeKeyAndOrderFront:nil];
        GuiPumpEvents(500);
    }
    NSTextField* FieldAt(int row)
    {
        return [LPlatformHostingOutlineView lpTextFieldOfCellView:[ov viewAtColumn:1 row:row makeIfNecessary:YES]];
    }
    NSAutoreleasePool* pool = nil;
    NSWindow* window = nil;
    NSScrollView* scroll = nil;
    LPlatformHostingOutlineView* ov = nil;
    HOSource* src = nil;
    std::vector<std::string> asked, ended;
};

TEST_F(HostingOutlineViewTest, FlatRowsHostCellsAtTheirFramesAndReuseThemOnScroll)
{
    Show(true, 300);
    EXPECT_EQ(300, [ov numberOfRows]);
    NSRange visible = [ov rowsInRect:[ov visibleRect]];
    ASSERT_GT(visible.length, 5u);
    EXPECT_EQ(visible.length, [ov lpHostedRowCount]);
    EXPECT_EQ((int)visible.length, src->made);
    EXPECT_EQ((int)visible.length, src->rowViewsAdded);

    NSView* cell = [ov viewAtColumn:1 row:2 makeIfNecessary:NO];
    ASSERT_NE(nil, cell);
    EXPECT_TRUE(NSEqualRects([ov frameOfCellAtColumn:1 row:2], [cell convertRect:[cell bounds] toView:ov]));
    EXPECT_TRUE(NSEqualRects([ov rectOfRow:2], [[ov rowViewAtRow:2 makeIfNecessary:NO] frame]));
    EXPECT_EQ([src->roots objectAtIndex:2], [(LPlatformTableCellView*)cell objectValue]);
    EXPECT_EQ(nil, [ov viewAtColumn:1 row:250 makeIfNecessary:NO]) << "rows out of sight have no views";

    // Rows address the data source by index; rowForItem: asks it instead of walking.
    EXPECT_EQ([src->roots objectAtIndex:170], [ov itemAtRow:170]);
    int lookups = src->flatLookups;
    EXPECT_EQ(170, [ov rowForItem:[src->roots objectAtIndex:170]]);
    EXPECT_EQ(lookups + 1, src->flatLookups);
    EXPECT_EQ(0, [ov levelForRow:170]);

    [ov scrollRowToVisible:299];
    GuiPumpEvents(300);
    EXPECT_NE(nil, [ov viewAtColumn:1 row:299 makeIfNecessary:NO]);
    EXPECT_EQ(nil, [ov viewAtColumn:1 row:2 makeIfNecessary:NO]);
    EXPECT_LE([ov lpHostedRowCount], visible.length + 1);
    EXPECT_GT(src->reused, 0);
    EXPECT_LE(src->made, (int)visible.length + 2) << "views are reused, not made per row";
    EXPECT_TRUE(TakeScreenshot("hosting-outline-flat-scrolled"));
}

TEST_F(HostingOutlineViewTest, DeletedRowsGiveTheirViewsBackAndReloadsRebuildExactlyTheirCells)
{
    Show(true, 8);
    ASSERT_EQ(8u, [ov lpHostedRowCount]);
    NSView* row7 = [ov viewAtColumn:1 row:7 makeIfNecessary:NO];
    ASSERT_NE(nil, row7);
    [src->roots removeObjectsInRange:NSMakeRange(5, 3)];
    [src renumber];
    [ov reloadData];
    GuiPumpEvents(200);
    EXPECT_EQ(5, [ov numberOfRows]);
    EXPECT_EQ(5u, [ov lpHostedRowCount]);
    EXPECT_TRUE([row7 superview] == nil || [src->roots containsObject:[(LPlatformTableCellView*)row7 objectValue]])
        << "a deleted row's view is taken back (and may show a live row again)";
    for (int r = 0; r < 5; r++)
        EXPECT_EQ([src->roots objectAtIndex:r], [(id)[ov viewAtColumn:1 row:r makeIfNecessary:NO] objectValue]);
    EXPECT_EQ(nil, [ov viewAtColumn:1 row:6 makeIfNecessary:YES]);

    NSView* name3 = [ov viewAtColumn:1 row:3 makeIfNecessary:NO];
    NSView* check3 = [ov viewAtColumn:0 row:3 makeIfNecessary:NO];
    NSView* name4 = [ov viewAtColumn:1 row:4 makeIfNecessary:NO];
    ((HONode*)[src->roots objectAtIndex:3])->name = [@"Renamed" retain];
    asked.clear();
    [ov reloadDataForRowIndexes:[NSIndexSet indexSetWithIndex:3] columnIndexes:[NSIndexSet indexSetWithIndex:1]];
    EXPECT_EQ(std::vector<std::string>{"name Renamed"}, asked) << "exactly the named cell is rebuilt, at once";
    EXPECT_EQ(check3, [ov viewAtColumn:0 row:3 makeIfNecessary:NO]);
    EXPECT_EQ(name4, [ov viewAtColumn:1 row:4 makeIfNecessary:NO]);
    NSTextField* f = FieldAt(3);
    EXPECT_STREQ("Renamed", [[f stringValue] UTF8String]);
    EXPECT_TRUE(name3 == [ov viewAtColumn:1 row:3 makeIfNecessary:NO]) << "its view came back from the pool";
}

TEST_F(HostingOutlineViewTest, PlainClicksSelectRowsWhileCheckButtonsAndEditableFieldsTakeTheirOwn)
{
    Show(true, 10);
    ASSERT_TRUE(GuiClickView(FieldAt(3)));
    GuiPumpUntil([&] { return [ov selectedRow] == 3; }, 3000);
    EXPECT_EQ(3, [ov selectedRow]);

    NSButton* check = (NSButton*)[ov viewAtColumn:0 row:5 makeIfNecessary:NO];
    ASSERT_TRUE([check isKindOfClass:[NSButton class]]);
    ASSERT_TRUE(GuiClickView(check));
    GuiPumpUntil([&] { return [check state] == NSOnState; }, 3000);
    EXPECT_EQ(NSOnState, [check state]);
    EXPECT_EQ(3, [ov selectedRow]) << "the check button took the click";

    // An editable field takes the click and edits.
    src->editable = YES;
    [ov reloadDataForRowIndexes:[NSIndexSet indexSetWithIndex:6] columnIndexes:[NSIndexSet indexSetWithIndex:1]];
    GuiPumpEvents(100);
    NSTextField* f = FieldAt(6);
    ASSERT_TRUE(GuiClickView(f));
    GuiPumpUntil([&] { return [f currentEditor] != nil; }, 3000);
    EXPECT_NE(nil, [f currentEditor]);
    EXPECT_EQ(3, [ov selectedRow]);
}

TEST_F(HostingOutlineViewTest, EditingInTheHostedFieldCommitsOnReturnAndRestoresOnEscape)
{
    src->editable = YES;
    Show(true, 10);
    [ov selectRowIndexes:[NSIndexSet indexSetWithIndex:1] byExtendingSelection:NO];
    // A row other than the selected one: GNUstep's own editColumn: raises here.
    [ov editColumn:1 row:4 withEvent:nil select:YES];
    NSTextField* f = FieldAt(4);
    ASSERT_NE(nil, [f currentEditor]);
    EXPECT_EQ(1, [ov selectedRow]);
    EXPECT_TRUE(GuiPressKey("N"));
    EXPECT_TRUE(GuiPressKey("e"));
    EXPECT_TRUE(GuiPressKey("w"));
    GuiPumpEvents(100);
    EXPECT_TRUE(TakeScreenshot("hosting-outline-editing"));
    EXPECT_TRUE(GuiPressKey("Return"));
    GuiPumpUntil([&] { return !ended.empty(); }, 3000);
    EXPECT_EQ(std::vector<std::string>{"New"}, ended);
    EXPECT_STREQ("New", [[f stringValue] UTF8String]);
    GuiPumpEvents(200);
    EXPECT_EQ(nil, [f currentEditor]) << "Return ends the edit";
    EXPECT_EQ(ov, [window firstResponder]);
    EXPECT_EQ(1u, ended.size());

    ended.clear();
    [ov editColumn:1 row:5 withEvent:nil select:YES];
    NSTextField* g = FieldAt(5);
    ASSERT_NE(nil, [g currentEditor]);
    EXPECT_TRUE(GuiPressKey("x"));
    EXPECT_TRUE(GuiPressKey("Escape"));
    GuiPumpUntil([&] { return !ended.empty(); }, 3000);
    EXPECT_EQ(std::vector<std::string>{"Row 5"}, ended);
    EXPECT_STREQ("Row 5", [[g stringValue] UTF8String]);
    EXPECT_EQ(nil, [g currentEditor]);

    // A field that is not editable is left alone.
    src->editable = NO;
    [ov reloadDataForRowIndexes:[NSIndexSet indexSetWithIndex:7] columnIndexes:[NSIndexSet indexSetWithIndex:1]];
    [ov editColumn:1 row:7 withEvent:nil select:YES];
    EXPECT_EQ(nil, [FieldAt(7) currentEditor]);
    [ov editColumn:1 row:70 withEvent:nil select:YES];  // out of range: nothing
}

TEST_F(HostingOutlineViewTest, TreeCellsAreIndentedAndCollapsedRowsGiveTheirViewsBack)
{
    HONode* parent = MakeNode(@"Parent");
    HONode* child = MakeNode(@"Child");
    [child->children addObject:MakeNode(@"Grandchild")];
    [parent->children addObject:child];
    [src->roots addObject:parent];
    Show(false, 2);
    ASSERT_EQ(3, [ov numberOfRows]);  // Parent, Row 0, Row 1
    [ov expandItem:parent];
    [ov expandItem:child];
    GuiPumpEvents(300);
    ASSERT_EQ(5, [ov numberOfRows]);
    EXPECT_EQ(2, [ov levelForRow:2]);
    NSView* grand = [ov viewAtColumn:1 row:2 makeIfNecessary:NO];
    ASSERT_NE(nil, grand);
    NSRect f0 = [[ov viewAtColumn:1 row:0 makeIfNecessary:NO] convertRect:[grand bounds] toView:ov];
    NSRect f2 = [grand convertRect:[grand bounds] toView:ov];
    EXPECT_EQ(2 * [ov indentationPerLevel], f2.origin.x - f0.origin.x);
    EXPECT_TRUE(NSEqualRects([ov frameOfCellAtColumn:1 row:2], f2));
    EXPECT_TRUE(TakeScreenshot("hosting-outline-tree"));

    [ov collapseItem:parent];
    GuiPumpEvents(300);
    EXPECT_EQ(3, [ov numberOfRows]);
    EXPECT_TRUE([grand superview] == nil || [(LPlatformTableCellView*)grand objectValue] != [child->children objectAtIndex:0])
        << "the collapsed rows' views are taken back";
    EXPECT_EQ(3u, [ov lpHostedRowCount]);
    EXPECT_STREQ("Row 0", [[FieldAt(1) stringValue] UTF8String]) << "row 1 now shows the next top-level row";
}

TEST_F(HostingOutlineViewTest, DragImageIsDrawnFromTheHostedRows)
{
    Show(true, 10);
    NSIndexSet* rows = [NSIndexSet indexSetWithIndexesInRange:NSMakeRange(2, 2)];
    NSPoint offset = NSMakePoint(5, 5);
    NSImage* image = [ov dragImageForRowsWithIndexes:rows tableColumns:[ov tableColumns] event:nil offset:&offset];
    ASSERT_NE(nil, image);
    NSRect both = NSUnionRect([ov rectOfRow:2], [ov rectOfRow:3]);
    EXPECT_EQ(both.size.width, [image size].width);
    EXPECT_EQ(both.size.height, [image size].height);
    // Some pixel of the image carries the rows' text.
    NSBitmapImageRep* rep = [[[NSBitmapImageRep alloc] initWithData:[image TIFFRepresentation]] autorelease];
    ASSERT_NE(nil, rep);
    bool ink = false;
    for (NSInteger y = 0; y < [rep pixelsHigh] && !ink; y++)
        for (NSInteger x = 0; x < [rep pixelsWide] && !ink; x++) {
            NSColor* c = [[rep colorAtX:x y:y] colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
            ink = [c alphaComponent] > 0.5 && [c redComponent] < 0.5;
        }
    EXPECT_TRUE(ink) << "the row texts are in the drag image";
}

}  // namespace
