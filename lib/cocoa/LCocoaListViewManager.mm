// The list manager's columns, widths, sort and check-box column; rows, searches, iteration and
// editing are in LCocoaListViewManagerRows.mm.
#import "cocoa/LCocoaListViewManager.h"

#import "cocoa/LCocoaListViewCheckButton.h"
#import "cocoa/LCocoaListViewImpl.h"
#import "cocoa/LCocoaListViewRowModel.h"
#import "cocoa/LCocoaOutlineViewNode.h"
#import "cocoa/LCocoaOutlineViewRowImpl.h"
#import "cocoa/LCocoaViewCategory.h"
#import "LPlatformAppKitStandIns.h"
#import "LPlatformViewIdentifier.h"
#include "foundation/LSettings.h"
#include "gui/LListViewTypes.h"
#include "gui/LWindow.h"

NSString* const kLCocoaListViewCheckboxColumnId = @"LV_CHECKBOX_COLUMN";

// The rows category sits in its own object file; this takes it in with the class.
extern "C" void LCocoaListViewManagerRowsLinked(void);
__attribute__((used)) static void (*const kRowsLinked)(void) = LCocoaListViewManagerRowsLinked;
extern "C" void LCocoaListViewManagerDragLinked(void);
__attribute__((used)) static void (*const kDragLinked)(void) = LCocoaListViewManagerDragLinked;
extern "C" void LCocoaListViewManagerDropDownLinked(void);
__attribute__((used)) static void (*const kDropDownLinked)(void) = LCocoaListViewManagerDropDownLinked;

namespace {

NSString* ColumnId(const char* title, int position)
{
    return [NSString stringWithFormat:@"%s_%d", title ? title : "", position];
}

// The width stored for the column at position in section; fallback when none or not a width.
CGFloat StoredColumnWidth(const char* section, int position, CGFloat fallback)
{
    char key[32], value[LSETTINGS_VALUE_SIZE];
    snprintf(key, sizeof key, "ColumnWidth%d", position + 1);
    if (!LUserSettingGetString(section, key, "", value) || !value[0]) return fallback;
    char* end = nullptr;
    double width = strtod(value, &end);
    if (end == value || *end || !(width > 0) || width > 100000) return fallback;
    return (CGFloat)width;
}

}  // namespace

@implementation LCocoaListViewManager

@synthesize editHandler = pEditHandler;
@synthesize lvDragHandler = pDragHandler;
@synthesize dropDownColumnsHandler = pDropDownHandler;
@synthesize hasCheckboxColumn = _hasCheckboxColumn;

- (instancetype)initWithListView:(LCocoaListViewImpl*)list
                     withColumns:(const LVColDynamicGlobal*)columns
                   usingSettings:(const char*)settingsName
                      llibWindow:(LWindow*)window
{
    if (!(self = [super initWithOutlineView:list llibWindow:window])) return nil;
    listView = list;
    [list setDataSource:self];
    [list setDelegate:self];
    [list setTarget:self];
    NSRect headerFrame = [list headerView] ? [[list headerView] frame] : NSMakeRect(0, 0, [list frame].size.width, 17);
    lvHeader = [[LCocoaListViewHeader alloc] initWithRect:headerFrame llibWindow:window];
    [list setHeaderView:lvHeader];
    float charWidth = window ? window->charWidthPoints : 8.0f;
    for (int i = (int)[arrColumnIDs count]; columns && columns[i].title; i++) {
        NSString* columnId = ColumnId(columns[i].title, i);
        if (i == 0) nszColumn0ID = [columnId copy];
        NSTableColumn* column = [[[NSTableColumn alloc] initWithIdentifier:columnId] autorelease];
        [dictAlign setObject:[NSNumber numberWithInteger:columns[i].alignment] forKey:columnId];
        LCocoaOutlineViewHeaderCell* header =
            [[[LCocoaOutlineViewHeaderCell alloc] initTextCell:[NSString stringWithUTF8String:columns[i].title]] autorelease];
        [header setAlignment:(NSTextAlignment)columns[i].alignment];
        [header setTableColumn:column];
        [header setOutlineView:list];
        [column setHeaderCell:header];
        float minWidth = charWidth * columns[i].width;
        [column setMinWidth:minWidth];
        [column setWidth:settingsName ? StoredColumnWidth(settingsName, i, minWidth) : minWidth];
        [column setResizingMask:columns[i].stretch ? (NSTableColumnUserResizingMask | NSTableColumnAutoresizingMask)
                                                   : NSTableColumnUserResizingMask];
        NSSortDescriptor* prototype = [self sortDescriptorForColumn:columnId ascending:YES];
        [column setSortDescriptorPrototype:prototype];
        if (i == 0) [arrSortDesc addObject:prototype];
        [column setEditable:[list editable] && i == 0];
        [list addTableColumn:column];
        [arrColumnIDs addObject:columnId];
    }
    if ([arrColumnIDs count]) [list setOutlineTableColumn:[[list tableColumns] objectAtIndex:0]];
    return self;
}

- (void)detachFromView
{
    [super detachFromView];
    listView = nil;
}

- (void)dealloc
{
    [lvHeader release];
    [super dealloc];
}

// ---- Columns ----

- (NSTableColumn*)tableColumnAtIndex:(int)column
{
    if (column < 0 || column >= (int)[arrColumnIDs count]) return nil;
    return [listView tableColumnWithIdentifier:[arrColumnIDs objectAtIndex:(NSUInteger)column]];
}

- (void)adjustColumns:(const LVColDynamicGlobal*)columns
{
    CGFloat sum = 20;
    int stretchCount = 0;
    for (int i = 0; columns && columns[i].title; i++) {
        // By position: two titles may share a prefix ("Name" and "Name ext").
        NSTableColumn* column = [listView tableColumnWithIdentifier:ColumnId(columns[i].title, i)];
        if (!column) continue;
        [column setMinWidth:8 * columns[i].width - 12];
        if (columns[i].stretch)
            stretchCount++;
        else
            sum += MAX([column width], [column minWidth]) + 12;
    }
    if (stretchCount > 0) {
        // GNUstep's tile narrows the table to its columns: the width it may fill is the clip view's.
        NSScrollView* scroll = [listView enclosingScrollView];
        CGFloat width = scroll ? [scroll contentSize].width : [listView frame].size.width;
        CGFloat share = (width - sum) / stretchCount - 12;
        for (int i = 0; columns[i].title; i++) {
            NSTableColumn* column = [listView tableColumnWithIdentifier:ColumnId(columns[i].title, i)];
            if (column && columns[i].stretch) [column setWidth:MAX([column minWidth], share)];
        }
    }
    [self reloadAndRestoreSelections];
}

- (void)resizeColumns:(int)count columnToStretch:(int)stretch minWidth:(int)minPixels
{
    if (![listView window]) return;
    CGFloat available = [[[listView enclosingScrollView] contentView] bounds].size.width;
    NSArray* columns = [listView tableColumns];
    int n = count <= 0 ? (int)[columns count] : MIN(count, (int)[columns count]);
    NSTableColumn* toStretch = nil;
    for (int i = 0; i < n; i++) {
        NSTableColumn* c = [columns objectAtIndex:(NSUInteger)i];
        if (i == stretch)
            toStretch = c;
        else
            available -= [c width] + 12;
    }
    if (!toStretch) return;
    [toStretch setWidth:MAX(available, minPixels / [listView lpBackingScaleFactor]) - 12];
    [self reloadAndRestoreSelections];
}

- (int)dataColumnForView:(NSView*)view
{
    NSInteger c = view ? [listView lpColumnForHostedView:view] : -1;
    if (c < 0) return -1;
    NSUInteger index = [arrColumnIDs indexOfObject:[[[listView tableColumns] objectAtIndex:(NSUInteger)c] identifier]];
    return index == NSNotFound ? -1 : (int)index;
}

- (NSSortDescriptor*)sortDescriptorForColumn:(NSString*)columnId ascending:(BOOL)ascending
{
    // The comparison itself is the manager's (sortChildrenOf:descriptor:): GNUstep's descriptors
    // order caseless numeric texts wrongly and its array sort ignores descriptor subclasses.
    return [NSSortDescriptor sortDescriptorWithKey:columnId ascending:ascending];
}

- (void)setLvSorter:(LListViewSorter*)sorter
{
    pSorter = sorter;
    [listView setSortableHeader:YES];
}

- (LListViewSorter*)lvSorter
{
    return pSorter;
}

- (LListViewSorter*)sorterForSort
{
    return pSorter;
}

- (void)sortRowsUsingColumn:(int)column
{
    NSTableColumn* c = [self tableColumnAtIndex:column];
    if (!c) return;
    [listView setSortDescriptors:[NSArray arrayWithObject:[[[c sortDescriptorPrototype] copy] autorelease]]];
}

- (void)sortRowsUsingColumn:(int)column ascending:(BOOL)ascending
{
    NSTableColumn* c = [self tableColumnAtIndex:column];
    if (!c) return;
    NSSortDescriptor* d = [self sortDescriptorForColumn:[c identifier] ascending:ascending];
    [c setSortDescriptorPrototype:d];
    BOOL was = bIgnoreSelectionChangeNotification;
    bIgnoreSelectionChangeNotification = YES;
    [listView setSortDescriptors:[NSArray arrayWithObject:d]];
    bIgnoreSelectionChangeNotification = was;
}

- (int)getSortColumn
{
    if ([arrSortDesc count] == 0) return 0;
    NSUInteger i = [arrColumnIDs indexOfObject:[[arrSortDesc objectAtIndex:0] key]];
    return i == NSNotFound ? (int)[arrColumnIDs count] : (int)i;
}

- (BOOL)isSortAscending
{
    NSArray* sorts = [listView sortDescriptors];
    return [sorts count] ? [[sorts objectAtIndex:0] ascending] : NO;
}

- (int)getColumnWidth:(int)column
{
    NSTableColumn* c = [self tableColumnAtIndex:column];
    return c ? (int)[c width] : 0;
}

- (void)setColumnWidth:(int)width column:(int)column
{
    [[self tableColumnAtIndex:column] setWidth:width];
}

// Keys by the column's table position, as the set-up reads them (display numbering would give a
// column the width of its neighbour once one is hidden).
- (void)saveColumnWidths:(const char*)section
{
    for (int i = 0; i < (int)[arrColumnIDs count]; i++) {
        NSTableColumn* c = [self tableColumnAtIndex:i];
        if (!c || [c isHidden]) continue;
        char key[32], value[64];
        snprintf(key, sizeof key, "ColumnWidth%d", i + 1);
        snprintf(value, sizeof value, "%.16f", (double)[c width]);
        LUserSettingSetString(section, key, value);
    }
}

- (void)loadColumnWidths:(const char*)section
{
    for (int i = 0; i < (int)[arrColumnIDs count]; i++) {
        NSTableColumn* c = [self tableColumnAtIndex:i];
        if (c && ![c isHidden]) [c setWidth:StoredColumnWidth(section, i, [c minWidth])];
    }
    [self reloadAndRestoreSelections];
}

- (void)showHideColumn:(int)column hide:(BOOL)hide
{
    NSTableColumn* c = [self tableColumnAtIndex:column];
    if (!c) return;
    [c setHidden:hide];
    [listView tile];
    [self reloadAndRestoreSelections];
}

- (BOOL)isColumnHidden:(int)column
{
    NSTableColumn* c = [self tableColumnAtIndex:column];
    return c ? [c isHidden] : NO;
}

- (void)setColumnHeaderTitle:(const char*)title column:(int)column
{
    [[[self tableColumnAtIndex:column] headerCell] setStringValue:[NSString stringWithUTF8String:title ? title : ""]];
    [lvHeader setNeedsDisplay:YES];
}

- (void)showHeader:(BOOL)show
{
    [listView setHeaderView:show ? lvHeader : nil];
    [[listView enclosingScrollView] tile];
}

- (NSRect)getHeaderItemRect
{
    return [listView headerView] ? [[listView headerView] frame] : NSZeroRect;
}

// ---- Check-box column ----

- (void)setHasCheckboxColumn:(BOOL)has
{
    _hasCheckboxColumn = has;
    if (!has || [listView tableColumnWithIdentifier:kLCocoaListViewCheckboxColumnId]) return;
    NSTableColumn* column = [[[NSTableColumn alloc] initWithIdentifier:kLCocoaListViewCheckboxColumnId] autorelease];
    LCocoaOutlineViewHeaderCell* header = [[[LCocoaOutlineViewHeaderCell alloc] initTextCell:@""] autorelease];
    [header setTableColumn:column];
    [header setOutlineView:listView];
    [column setHeaderCell:header];
    [column setWidth:20];
    [column setMinWidth:20];
    [column setMaxWidth:20];
    [column setResizingMask:NSTableColumnNoResizing];
    [listView addTableColumn:column];
    [listView moveColumn:[listView numberOfColumns] - 1 toColumn:0];
    [listView reloadData];
}

- (LCocoaListViewCheckButton*)lpCheckButtonOfRow:(int)row make:(BOOL)make
{
    if (!_hasCheckboxColumn) return nil;
    NSInteger c = [listView columnWithIdentifier:kLCocoaListViewCheckboxColumnId];
    NSView* v = c >= 0 ? [listView viewAtColumn:c row:row makeIfNecessary:make] : nil;
    return [v isKindOfClass:[LCocoaListViewCheckButton class]] ? (LCocoaListViewCheckButton*)v : nil;
}

- (void)changeCheckState:(int)row check:(BOOL)check
{
    [[self lpCheckButtonOfRow:row make:YES] setState:check ? NSOnState : NSOffState];
}

- (BOOL)isRowChecked:(int)row
{
    LCocoaListViewCheckButton* b = [self lpCheckButtonOfRow:row make:YES];
    return b && ![b isHidden] && [b state] == NSOnState;
}

- (void)showCheck:(int)row show:(BOOL)show
{
    [[self rowAtIndex:row] setShowCheckBox:show];
    [[self lpCheckButtonOfRow:row make:NO] setHidden:!show];
}

- (void)handleCheckboxClick
{
    [listView sendCommand:_checkStateChangeCommand toWindow:pWindow];
}

- (NSView*)outlineView:(NSOutlineView*)view viewForTableColumn:(NSTableColumn*)column item:(id)item
{
    if (!item || !column) return nil;
    LCocoaOutlineViewRowModel* row = [item representedObject];
    NSView* cell = nil;
    if ([[column identifier] isEqual:kLCocoaListViewCheckboxColumnId]) {
        LCocoaListViewCheckButton* b = (LCocoaListViewCheckButton*)[listView makeViewWithIdentifier:kLCocoaListViewCheckboxColumnId owner:self];
        if (![b isKindOfClass:[LCocoaListViewCheckButton class]]) {
            b = [[[LCocoaListViewCheckButton alloc] initWithRect:NSMakeRect(0, 0, 14, 1) llibWindow:pWindow] autorelease];
            [b lpSetIdentifier:kLCocoaListViewCheckboxColumnId];
            b->listViewManager = self;
        }
        b->row = row;
        [b setState:[row checkboxState] ? NSOnState : NSOffState];
        [b setHidden:![row showCheckBox]];
        cell = b;
    } else if ([self isDropDownColumn:column]) {
        cell = [self dropDownCellForRow:row column:column];
    } else {
        cell = [super outlineView:view viewForTableColumn:column item:item];
    }
    if ([cell isKindOfClass:[NSControl class]] && ![cell isKindOfClass:[NSTextField class]])
        [(NSControl*)cell setEnabled:[listView isEnabled]];
    return cell;
}

- (void)outlineViewSelectionDidChange:(NSNotification*)note
{
    [super outlineViewSelectionDidChange:note];
    [listView layoutBackgroundImage];
}

@end
