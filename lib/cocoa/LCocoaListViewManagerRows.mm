// The list manager's rows: adding (appends queue one reload per event), cells by row number and
// column index, searches, the selected-rows snapshot and in-place label editing.
#import "cocoa/LCocoaListViewManager.h"

#include <string.h>
#include <strings.h>

#import "cocoa/LCocoaListViewImpl.h"
#import "cocoa/LCocoaListViewRowModel.h"
#import "cocoa/LCocoaOutlineViewImpl.h"
#import "cocoa/LCocoaOutlineViewItemModel.h"
#import "cocoa/LCocoaOutlineViewNode.h"
#import "cocoa/LCocoaViewCategory.h"
#include "foundation/LUnicode.h"
#include "gui/LListViewLabelEditHandler.h"
#include "gui/LWindow.h"

extern "C" void LCocoaListViewManagerRowsLinked(void) {}

@implementation LCocoaListViewManager (Rows)

- (NSString*)lpColumnIdAt:(int)column
{
    return column >= 0 && column < (int)[arrColumnIDs count] ? [arrColumnIDs objectAtIndex:(NSUInteger)column] : nil;
}

- (LCocoaListViewRowModel*)createRow
{
    return [[[LCocoaListViewRowModel alloc] initWithColumnCount:[arrColumnIDs count]] autorelease];
}

- (LCocoaListViewRowModel*)rowAtIndex:(int)row
{
    id model = [[self treeNodeOfRow:row inParent:nil] representedObject];
    return [model isKindOfClass:[LCocoaListViewRowModel class]] ? model : nil;
}

- (int)addRow:(const char* const*)texts
             textCount:(int)count
      toParentWithText:(const char*)parent
      canHaveChildRows:(BOOL)children
              expanded:(BOOL)expanded
             withImage:(int)image
    withAlternateImage:(int)alternate
              withData:(uint64_t)data
{
    (void)parent, (void)children, (void)expanded, (void)alternate;
    LCocoaListViewRowModel* row = [self createRow];
    int n = MIN(count, (int)[arrColumnIDs count]);
    for (int i = 0; i < n; i++) {
        NSString* columnId = [arrColumnIDs objectAtIndex:(NSUInteger)i];
        [row setText:texts[i] forColumn:columnId];
        [row setData:data forColumn:columnId];
    }
    if (image >= 0 && nszColumn0ID) [self setImageForRow:row forColumn:nszColumn0ID imageIndex:image alternateImage:0];
    [self assignRow:row toParent:"" atIndex:-1];
    // Appending renumbers nothing: the selected rows stay as they are.
    [self queueReloadAndRestoreSelections:nil];
    return (int)[self rowCount] - 1;
}

- (int)addRow:(const char*)text
      toParentWithText:(const char*)parent
      canHaveChildRows:(BOOL)children
              expanded:(BOOL)expanded
             withImage:(int)image
    withAlternateImage:(int)alternate
              withData:(uint64_t)data
{
    const char* texts[1] = {text};
    return [self addRow:texts
                 textCount:1
          toParentWithText:parent
          canHaveChildRows:children
                  expanded:expanded
                 withImage:image
        withAlternateImage:alternate
                  withData:data];
}

- (int)insertRow:(const char*)text
               atIndex:(int)index
      canHaveChildRows:(BOOL)children
              expanded:(BOOL)expanded
             withImage:(int)image
    withAlternateImage:(int)alternate
              withData:(uint64_t)data
{
    if (index < 0 || (uint64_t)index >= [self rowCount])
        return [self addRow:text
              toParentWithText:""
              canHaveChildRows:children
                      expanded:expanded
                     withImage:image
            withAlternateImage:alternate
                      withData:data];
    LCocoaListViewRowModel* row = [self createRow];
    if (nszColumn0ID) {
        [row setText:text forColumn:nszColumn0ID];
        [row setData:data forColumn:nszColumn0ID];
        if (image >= 0) [self setImageForRow:row forColumn:nszColumn0ID imageIndex:image alternateImage:0];
    }
    NSArray* keep = [self isReloadQueued] ? nil : [self selectedNodes];  // rows are renumbered
    [self assignRow:row toParent:"" atIndex:index];
    [self queueReloadAndRestoreSelections:keep];
    return index;
}

- (void)setImageForRow:(LCocoaListViewRowModel*)row forColumn:(NSString*)columnId imageIndex:(int)index alternateImage:(int)alternate
{
    (void)alternate;
    if (index < 0 || index >= (int)[arrImages count]) return;
    [row setImage:[arrImages objectAtIndex:(NSUInteger)index] forColumn:columnId];
}

- (void)setItemText:(const char*)text forRow:(int)row forColumn:(int)column
{
    NSString* columnId = [self lpColumnIdAt:column];
    LCocoaListViewRowModel* model = row >= 0 && (uint64_t)row < [self rowCount] ? [self rowAtIndex:row] : nil;
    if (!model || !columnId) return;
    [model setText:text forColumn:columnId];
    [model setData:[model dataForColumn:nszColumn0ID] forColumn:columnId];
    NSInteger display = [listView columnWithIdentifier:columnId];
    if (display >= 0 && row < [listView numberOfRows]) [self reloadCellPreservingFocusAtRow:row Column:(int)display];
}

- (NSString*)lpTextAt:(int)row column:(int)column
{
    NSString* columnId = [self lpColumnIdAt:column];
    return columnId ? [[self rowAtIndex:row] textForColumn:columnId] : nil;
}

- (char*)getItemText:(char*)buffer forRow:(int)row forColumn:(int)column
{
    if (!buffer) return buffer;
    buffer[0] = 0;
    const char* text = [[self lpTextAt:row column:column] UTF8String];
    if (text) utf8strlcpy(buffer, text, 260);  // cut between characters
    return buffer;
}

- (void)getItemLongText:(LStringLongTemplate<char>&)text forRow:(int)row forColumn:(int)column
{
    const char* utf8 = [[self lpTextAt:row column:column] UTF8String];
    text = utf8 ? utf8 : "";
}

- (void)setItemImage:(int)image forRow:(int)row forColumn:(int)column isAlternateImage:(BOOL)alternate
{
    (void)alternate;
    NSString* columnId = [self lpColumnIdAt:column];
    LCocoaListViewRowModel* model = [self rowAtIndex:row];
    if (!model || !columnId || image < 0 || image >= (int)[arrImages count]) return;
    [model setImage:[arrImages objectAtIndex:(NSUInteger)image] forColumn:columnId];
    NSInteger display = [listView columnWithIdentifier:columnId];
    if (display >= 0) [self reloadCellPreservingFocusAtRow:row Column:(int)display];
}

- (int)getItemImage:(int)row forColumn:(int)column alternateImage:(BOOL)alternate
{
    (void)alternate;
    NSString* columnId = [self lpColumnIdAt:column];
    NSImage* image = columnId ? [[self rowAtIndex:row] imageForColumn:columnId] : nil;
    if (!image) return -1;
    NSUInteger i = [arrImages indexOfObjectIdenticalTo:image];
    return i == NSNotFound ? -1 : (int)i;
}

- (void)setItemData:(uint64_t)data forRow:(int)row forColumn:(int)column
{
    NSString* columnId = [self lpColumnIdAt:column];
    LCocoaListViewRowModel* model = [self rowAtIndex:row];
    if (model && columnId) [model setData:data forColumn:columnId];
}

- (uint64_t)getItemData:(int)row forColumn:(int)column
{
    NSString* columnId = [self lpColumnIdAt:column];
    return columnId ? [[self rowAtIndex:row] dataForColumn:columnId] : 0;
}

- (void)deleteRowWithText:(const char*)text
{
    int row = [self findRowWithText:text inColumn:0 startRow:0];
    if (row >= 0) [self deleteRow:row];
}

// ---- Searches ----

- (int)findRowWithText:(const char*)text inColumn:(int)column startRow:(int)start
{
    if (start < -1 || !text) return -1;
    NSString* columnId = [self lpColumnIdAt:column];
    NSString* wanted = [NSString stringWithUTF8String:text];
    NSArray* rows = [rootNode childNodes];
    for (NSUInteger i = start < 0 ? 0 : (NSUInteger)start; wanted && i < [rows count]; i++)
        if ([[[[rows objectAtIndex:i] representedObject] textForColumn:columnId] isEqualToString:wanted]) return (int)i;
    return -1;
}

- (int)findRowWithText:(const char*)text inColumns:(const int*)columns startRow:(int)start partialMatch:(BOOL)partial ignoreCase:(BOOL)ignoreCase
{
    if (start < 0 || !text || !columns) return -1;
    size_t length = strlen(text);
    NSArray* rows = [rootNode childNodes];
    for (NSUInteger i = (NSUInteger)start; i < [rows count]; i++) {
        LCocoaListViewRowModel* model = [[rows objectAtIndex:i] representedObject];
        for (const int* c = columns; *c >= 0; c++) {
            const char* cell = [[model textForColumn:[self lpColumnIdAt:*c]] UTF8String];
            if (!cell) continue;
            if (partial) {
                if (strlen(cell) < length) continue;
                if ((ignoreCase ? strncasecmp(cell, text, length) : strncmp(cell, text, length)) == 0) return (int)i;
            } else if ((ignoreCase ? strcasecmp(cell, text) : strcmp(cell, text)) == 0) {
                return (int)i;
            }
        }
    }
    return -1;
}

- (int)findRowWithTextPartialMatch:(const char*)text inColumn:(int)column startRow:(int)start ignoreCase:(BOOL)ignoreCase
{
    const int columns[2] = {column, -1};
    return [self findRowWithText:text inColumns:columns startRow:start partialMatch:YES ignoreCase:ignoreCase];
}

- (int)findRowWithData:(uint64_t)data inColumn:(int)column startRow:(int)start
{
    NSString* columnId = [self lpColumnIdAt:column];
    NSArray* rows = [rootNode childNodes];
    for (NSUInteger i = start < 0 ? 0 : (NSUInteger)start; columnId && i < [rows count]; i++) {
        LCocoaOutlineViewItemModel* item = [[[rows objectAtIndex:i] representedObject] itemForColumn:columnId];
        if (item && [item data] == data) return (int)i;
    }
    return -1;
}

// ---- Selected-rows iteration ----

- (NSArray*)createSelectedRowsArray
{
    NSArray* nodes = [self selectedNodes];
    return [nodes count] ? [nodes retain] : nil;
}

- (void)endSelectedRowsIteration:(NSArray*)snapshot
{
    if (!bReceivedSelectionChangeNotification) return;
    bReceivedSelectionChangeNotification = NO;
    if ([snapshot count] == 0) return;
    if (![[self selectedNodes] isEqualToArray:snapshot]) [listView sendCommand:_selectionChangeCommand toWindow:pWindow];
}

- (void)deleteRowUsingIterator:(int)position selectedRows:(NSArray*)snapshot
{
    if (position < 0) return;
    [self endRowEditing];
    LCocoaOutlineViewNode* node = nil;
    if (snapshot) {
        if ((NSUInteger)position >= [snapshot count]) return;
        node = [snapshot objectAtIndex:(NSUInteger)position];
    } else {
        node = [self treeNodeOfRow:position inParent:nil];
    }
    if (!node || ![node representedObject]) return;
    int row = [self indexOfNode:node];
    if (row < 0) return;
    BOOL was = bIgnoreSelectionChangeNotification;
    if (snapshot) bIgnoreSelectionChangeNotification = YES;
    NSMutableArray* keep = [NSMutableArray arrayWithArray:[self selectedNodes]];
    [keep removeObjectIdenticalTo:node];
    [[node parentNode] removeChild:node];
    [self rowsChanged];
    bIgnoreSelectionChangeNotification = was;
    [self reloadAndRestoreGivenSelections:keep];
}

// ---- Label editing ----

- (void)handleBeginEditing:(NSNotification*)note
{
    (void)note;
    if (pEditHandler) pEditHandler->EvLVLabelEditBegin((int)[listView tag]);
}

- (void)handleEndEditing:(NSNotification*)note
{
    NSTextField* field = [note object];
    NSString* text = [field stringValue];
    if (text && pEditHandler) pEditHandler->EvLVLabelEditFinish((int)[listView tag], [text UTF8String]);
    if (pWindow) {
        LWindow* top = pWindow->GetRealParent();
        (top ? top : pWindow)->RedrawWindow();
    }
}

@end
