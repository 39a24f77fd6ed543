// The list manager's drop-down cells: columns marked by setDropDownColumns: show a borderless
// pop-up list per row whose menu the drop-down handler fills as it opens; a chosen item becomes
// the cell's face and goes to the handler.
#import "cocoa/LCocoaListViewManager.h"

#include <string>

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaListViewImpl.h"
#import "cocoa/LCocoaOutlineViewRowModel.h"
#import "cocoa/LCocoaPullDownListImpl.h"
#import "LPlatformViewIdentifier.h"
#include "foundation/LCFString.h"
#include "gui/LListViewDragHandler.h"

const char kLLVDropDownHandlerColumnTypeKey = 0;
const char kLLVDropDownHandlerMenuViewKey = 0;

extern "C" void LCocoaListViewManagerDropDownLinked(void) {}

@implementation LCocoaListViewManager (DropDown)

- (void)setDropDownColumns:(const LLVDropDownColumn*)columns
{
    NSArray* tableColumns = [listView tableColumns];
    if (!columns || columns[0].position < 0 || columns[0].position >= (int)[tableColumns count]) return;
    for (const LLVDropDownColumn* c = columns; c->position >= 0; c++)
        if (c->position < (int)[tableColumns count])
            [LAssociatedData setData:1 forObject:[tableColumns objectAtIndex:(NSUInteger)c->position] withKey:&kLLVDropDownHandlerColumnTypeKey];
}

- (BOOL)isDropDownColumn:(NSTableColumn*)column
{
    return column && [LAssociatedData getDataForObject:column withKey:&kLLVDropDownHandlerColumnTypeKey] == 1;
}

- (NSView*)dropDownCellForRow:(LCocoaOutlineViewRowModel*)row column:(NSTableColumn*)column
{
    NSString* columnId = [column identifier];
    NSString* text = [row getColumnText:columnId];
    NSView* offered = [listView makeViewWithIdentifier:columnId owner:self];
    LCocoaPullDownListImpl* pdl = [offered isKindOfClass:[LCocoaPullDownListImpl class]] ? (LCocoaPullDownListImpl*)offered : nil;
    if (!pdl) {
        pdl = [[[LCocoaPullDownListImpl alloc] initWithRect:NSMakeRect(0, 0, [listView frame].size.width, 1) llibWindow:pWindow]
            autorelease];
        [pdl lpSetIdentifier:columnId];
        [pdl setBordered:NO];
        [pdl setTarget:self];
        [pdl setAction:@selector(handlePDLItemSelection:)];
        [[pdl menu] setDelegate:self];
        [LAssociatedData setDataDirect:pdl forObject:[pdl menu] withKey:&kLLVDropDownHandlerMenuViewKey];
    }
    // The face is the cell's text: the one item of a closed menu.
    [pdl deleteAllItems];
    if ([text length]) {
        [pdl addItem:[text UTF8String]];
        [pdl selectAtIndex:0];
    }
    return pdl;
}

- (void)menuWillOpen:(NSMenu*)menu
{
    LCocoaPullDownListImpl* pdl = [LAssociatedData getDataDirect:menu withKey:&kLLVDropDownHandlerMenuViewKey];
    if (![pdl isKindOfClass:[LCocoaPullDownListImpl class]]) return;
    NSWindow* window = [listView window];
    [window makeFirstResponder:_openedPDL ? (NSResponder*)_openedPDL : (NSResponder*)window];
    if (!pDropDownHandler) return;
    _openedPDL = pdl;
    NSInteger row = [listView lpRowForHostedView:pdl];
    int column = [self dataColumnForView:pdl];
    const char* face = [pdl getSelectedItemTitle];
    std::string title = face ? face : "";
    [pdl deleteAllItems];
    pDropDownHandler->EvFillDropDown((int)[listView tag], column, (int)row);
    if (_openedPDL == pdl) [pdl selectWithTitle:title.c_str()];
}

- (void)menuDidClose:(NSMenu*)menu
{
    (void)menu;
    _openedPDL = nil;
}

- (void)handlePDLItemSelection:(id)sender
{
    if (![sender isKindOfClass:[LCocoaPullDownListImpl class]]) return;
    LCocoaPullDownListImpl* pdl = (LCocoaPullDownListImpl*)sender;
    NSInteger index = [[pdl selectedItem] tag];
    if (index < 0) return;  // the title item
    [pdl selectAtIndex:(int)index];
    if (!pDropDownHandler) return;
    NSInteger row = [listView lpRowForHostedView:pdl];
    int column = [self dataColumnForView:pdl];
    pDropDownHandler->EvDropDownItemChosen((int)[listView tag], (int)row, column, (int)index, [pdl getItemTitleAtIndex:(int)index]);
}

- (LCocoaPullDownListImpl*)openedPDL
{
    return _openedPDL;
}

@end
