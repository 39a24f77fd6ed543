#import "cocoa/LCocoaTreeViewImpl.h"

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaOutlineViewItemModel.h"
#import "cocoa/LCocoaOutlineViewNode.h"
#import "cocoa/LCocoaOutlineViewTextField.h"
#import "cocoa/LCocoaTreeViewCheckButton.h"
#import "cocoa/LCocoaViewCategory.h"
#include "foundation/LCFString.h"
#include "foundation/LUnicode.h"
#include "gui/LTreeViewHandlers.h"
#include "gui/LWindow.h"

NSString* const kLCocoaTreeViewColumnId = @"TVCOLUMN";
NSString* const kLCocoaTreeViewRowModelPasteboardType = @"com.tarvosoftware.LCocoaTreeViewRowModel";

@implementation LCocoaTreeViewImpl

- (void)dealloc
{
    [_manager detachFromView];
    [_manager release];
    [super dealloc];
}

- (LCocoaTreeViewManager*)manager
{
    return _manager;
}

- (void)setManager:(LCocoaTreeViewManager*)manager
{
    if (manager == _manager) return;
    [_manager detachFromView];
    [manager retain];
    [_manager release];
    _manager = manager;
    if (manager) {
        [self setDataSource:manager];
        [self setDelegate:manager];
    }
    [self reloadData];
}

- (void)setDefaultSettingsAndFlags:(uint32_t)flags
{
    [self setAllowsColumnSelection:NO];
    [self setAllowsColumnResizing:YES];
    [self setColumnAutoresizingStyle:NSTableViewFirstColumnOnlyAutoresizingStyle];
    [self setEditable:(flags & (1u << 3)) != 0];
    [self setHierarchical:YES];
    [self setHasCheckboxes:(flags & (1u << 8)) != 0];
    [self setFocusRingType:NSFocusRingTypeNone];
    [self setLpFlatRows:NO];
}

- (void)mouseDown:(NSEvent*)event
{
    [self loseEditControlFocus];
    [super mouseDown:event];
}

- (void)rightMouseDown:(NSEvent*)event
{
    [self loseEditControlFocus];
    if ([self getCommandId:&keyCmdCtrlRightClick] >= 0 && [self sendCommandWithKey:&keyCmdCtrlRightClick toWindow:pWindow])
        return;
    [super rightMouseDown:event];
}

- (void)textFieldReceivedFocus:(NSTextField*)field
{
    [_manager textFieldReceivedFocus:field];
}

@end

@implementation LCocoaTreeViewRowModel

- (id)init
{
    if ((self = [super init])) {
        _item = [[LCocoaOutlineViewItemModel alloc] init];
        [self setDelegate:self];
        [self setCanHaveChildRows:YES];
    }
    return self;
}

- (void)dealloc
{
    [_item release];
    [super dealloc];
}

- (LCocoaOutlineViewItemModel*)item
{
    return _item;
}

- (LCocoaOutlineViewItemModel*)itemForColumn:(NSString*)columnId
{
    (void)columnId;
    return _item;
}

- (void)setText:(const char*)utf8 forColumn:(NSString*)columnId
{
    (void)columnId;
    [_item setText:LMacNSStringFromString(utf8)];
}

- (NSString*)textForColumn:(NSString*)columnId
{
    (void)columnId;
    return [_item text];
}

- (void)setImage:(NSImage*)image forColumn:(NSString*)columnId
{
    (void)columnId;
    [_item setImage:image];
}

- (NSImage*)imageForColumn:(NSString*)columnId
{
    (void)columnId;
    return [_item image];
}

- (void)setSelectedImage:(NSImage*)image forColumn:(NSString*)columnId
{
    (void)columnId;
    [_item setSelectedImage:image];
}

- (void)setData:(uint64_t)data forColumn:(NSString*)columnId
{
    (void)columnId;
    [_item setData:data];
}

- (uint64_t)dataForColumn:(NSString*)columnId
{
    (void)columnId;
    return [_item data];
}

- (id)valueForUndefinedKey:(NSString*)key
{
    (void)key;
    return [_item text];
}

- (NSArray*)writableTypesForPasteboard:(NSPasteboard*)pasteboard
{
    (void)pasteboard;
    static NSArray* types = [[NSArray alloc] initWithObjects:kLCocoaTreeViewRowModelPasteboardType, nil];
    return types;
}

- (id)pasteboardPropertyListForType:(NSString*)type
{
    return [type isEqual:kLCocoaTreeViewRowModelPasteboardType] ? kLCocoaTreeViewRowModelPasteboardType : nil;
}

@end

@implementation LCocoaTreeViewManager

@synthesize editHandler = pEditHandler;
@synthesize tvDragHandler = pDragHandler;

// Rows can be dragged only with a tree drag handler.
- (BOOL)lpOutlineViewOffersRowDrags:(NSOutlineView*)view
{
    (void)view;
    return pDragHandler != nullptr;
}

- (id)outlineView:(NSOutlineView*)view pasteboardWriterForItem:(id)item
{
    (void)view;
    return pDragHandler ? [item representedObject] : nil;
}

- (instancetype)initWithTreeView:(LCocoaTreeViewImpl*)tree llibWindow:(LWindow*)window
{
    if (!(self = [super initWithOutlineView:tree llibWindow:window])) return nil;
    treeView = tree;
    [tree setDataSource:self];
    [tree setDelegate:self];
    [tree setTarget:self];
    nszColumn0ID = [kLCocoaTreeViewColumnId copy];
    NSTableColumn* column = [[[NSTableColumn alloc] initWithIdentifier:kLCocoaTreeViewColumnId] autorelease];
    [column setMinWidth:200];
    [column setWidth:MAX(200, [tree frame].size.width)];
    [column setResizingMask:NSTableColumnAutoresizingMask | NSTableColumnUserResizingMask];
    NSSortDescriptor* sort = [NSSortDescriptor sortDescriptorWithKey:kLCocoaTreeViewColumnId ascending:YES];
    [column setSortDescriptorPrototype:sort];
    [arrSortDesc addObject:sort];
    [tree addTableColumn:column];
    [tree setOutlineTableColumn:column];
    [arrColumnIDs addObject:kLCocoaTreeViewColumnId];
    selectedIndexes = [[NSMutableIndexSet alloc] init];
    return self;
}

- (void)detachFromView
{
    [super detachFromView];
    treeView = nil;
}

- (void)dealloc
{
    [selectedIndexes release];
    [super dealloc];
}

- (LCocoaTreeViewRowModel*)createItem:(const char*)text withImage:(int)image withData:(uint64_t)data
{
    LCocoaTreeViewRowModel* row = [[[LCocoaTreeViewRowModel alloc] init] autorelease];
    [[row item] setCanShowImage:YES];
    [row setText:text forColumn:nil];
    [row setData:data forColumn:nil];
    if (image >= 0 && image < (int)[arrImages count]) [row setImage:[arrImages objectAtIndex:(NSUInteger)image] forColumn:nil];
    return row;
}

- (void)lpAdded:(LCocoaOutlineViewNode*)node widen:(BOOL)widen
{
    if (widen) {
        NSTableColumn* column = [treeView outlineTableColumn];
        CGFloat width = ((CGFloat)[node depth] - 1) * 16 + 200;
        if ([column minWidth] < width) [column setMinWidth:width];
        if ([column width] < width) [column setWidth:width];
    }
    [self reloadAndRestoreSelections];
    [self ensureVisible:node];
}

- (LCocoaOutlineViewNode*)addItem:(const char*)text toParent:(LCocoaOutlineViewNode*)parent afterItem:(LCocoaOutlineViewNode*)after withImage:(int)image withData:(uint64_t)data
{
    LCocoaTreeViewRowModel* row = [self createItem:text withImage:image withData:data];
    LCocoaOutlineViewNode* node = [LCocoaOutlineViewNode treeNodeWithRepresentedObject:row];
    [row setTreeNode:node];
    if (!parent) parent = rootNode;
    NSUInteger at = after ? [[parent childNodes] indexOfObjectIdenticalTo:after] : NSNotFound;
    [parent insertChild:node atIndex:(at == NSNotFound || at + 1 >= [[parent childNodes] count]) ? -1 : (NSInteger)at + 1];
    [self lpAdded:node widen:YES];
    return node;
}

- (LCocoaOutlineViewNode*)addItemFirst:(const char*)text toParent:(LCocoaOutlineViewNode*)parent withImage:(int)image withData:(uint64_t)data
{
    LCocoaTreeViewRowModel* row = [self createItem:text withImage:image withData:data];
    LCocoaOutlineViewNode* node = [LCocoaOutlineViewNode treeNodeWithRepresentedObject:row];
    [row setTreeNode:node];
    [(parent ? parent : rootNode) insertChild:node atIndex:0];
    [self lpAdded:node widen:NO];
    return node;
}

- (LCocoaOutlineViewNode*)addItemLast:(const char*)text toParent:(LCocoaOutlineViewNode*)parent withImage:(int)image withData:(uint64_t)data
{
    return [self addItem:text toParent:parent afterItem:nil withImage:image withData:data];
}

- (void)deleteItem:(LCocoaOutlineViewNode*)node
{
    [[node parentNode] removeChild:node];
}

- (void)lpReloadNode:(LCocoaOutlineViewNode*)node
{
    NSInteger row = [treeView rowForItem:node];
    if (row >= 0) [treeView reloadDataForRowIndexes:[NSIndexSet indexSetWithIndex:(NSUInteger)row] columnIndexes:[NSIndexSet indexSetWithIndex:0]];
}

- (void)setText:(const char*)text forItem:(LCocoaOutlineViewNode*)node
{
    if (!node) return;
    [[node representedObject] setText:text forColumn:nil];
    [self lpReloadNode:node];
}

- (char*)getText:(char*)buffer forItem:(LCocoaOutlineViewNode*)node
{
    if (!buffer) return buffer;
    buffer[0] = 0;
    const char* text = [[[node representedObject] textForColumn:nil] UTF8String];
    if (text) utf8strlcpy(buffer, text, 260);
    return buffer;
}

- (void)setImage:(int)image forItem:(LCocoaOutlineViewNode*)node
{
    if (!node || image < 0 || image >= (int)[arrImages count]) return;
    [[node representedObject] setImage:[arrImages objectAtIndex:(NSUInteger)image] forColumn:nil];
    [self lpReloadNode:node];
}

- (void)setSelectedImage:(int)image forItem:(LCocoaOutlineViewNode*)node
{
    if (!node || image < 0 || image >= (int)[arrImages count]) return;
    [[node representedObject] setSelectedImage:[arrImages objectAtIndex:(NSUInteger)image] forColumn:nil];
    [self lpReloadNode:node];
}

- (int)imageForItem:(LCocoaOutlineViewNode*)node
{
    NSImage* image = [[node representedObject] imageForColumn:nil];
    NSUInteger i = image ? [arrImages indexOfObjectIdenticalTo:image] : NSNotFound;
    return i == NSNotFound ? -1 : (int)i;
}

- (void)setData:(uint64_t)data forItem:(LCocoaOutlineViewNode*)node
{
    [[node representedObject] setData:data forColumn:nil];
}

- (uint64_t)dataForItem:(LCocoaOutlineViewNode*)node
{
    return node ? [[node representedObject] dataForColumn:nil] : 0;
}

- (LCocoaOutlineViewNode*)getSelectedItem
{
    NSInteger row = [treeView selectedRow];
    return row >= 0 ? [treeView itemAtRow:row] : nil;
}

- (void)selectItem:(LCocoaOutlineViewNode*)node
{
    if (!node) {
        [treeView deselectAll:nil];
        return;
    }
    if (![node representedObject]) return;
    [self expandAncestors:node];
    NSInteger row = [treeView rowForItem:node];
    if (row < 0) return;
    [treeView selectRowIndexes:[NSIndexSet indexSetWithIndex:(NSUInteger)row] byExtendingSelection:NO];
    [treeView scrollRowToVisible:row];
}

- (int)getItemIndex:(LCocoaOutlineViewNode*)node
{
    return node ? (int)[treeView rowForItem:node] : -1;
}

- (LCocoaOutlineViewNode*)getItem:(int)row
{
    return row < 0 ? nil : [self treeNodeOfRow:row inParent:nil];
}

- (LCocoaOutlineViewNode*)getRoot
{
    NSArray* top = [rootNode childNodes];
    return [top count] ? [top objectAtIndex:0] : nil;
}

- (LCocoaOutlineViewNode*)firstChildOfItem:(LCocoaOutlineViewNode*)node
{
    NSArray* children = [node childNodes];
    return [children count] ? [children objectAtIndex:0] : nil;
}

- (LCocoaOutlineViewNode*)lpSibling:(LCocoaOutlineViewNode*)node step:(NSInteger)step
{
    NSArray* siblings = [[node parentNode] childNodes];
    NSUInteger i = node ? [siblings indexOfObjectIdenticalTo:node] : NSNotFound;
    if (i == NSNotFound) return nil;
    NSInteger j = (NSInteger)i + step;
    return j >= 0 && j < (NSInteger)[siblings count] ? [siblings objectAtIndex:(NSUInteger)j] : nil;
}

- (LCocoaOutlineViewNode*)nextSiblingOfItem:(LCocoaOutlineViewNode*)node
{
    return [self lpSibling:node step:1];
}

- (LCocoaOutlineViewNode*)previousSiblingOfItem:(LCocoaOutlineViewNode*)node
{
    return [self lpSibling:node step:-1];
}

- (void)expandTreeRoot
{
    [self expandItem:[self getRoot]];
}

- (void)expandAncestors:(LCocoaOutlineViewNode*)node
{
    NSMutableArray* chain = [NSMutableArray array];
    for (LCocoaOutlineViewNode* n = [node parentNode]; n && n != rootNode; n = [n parentNode])
        [chain insertObject:n atIndex:0];
    for (LCocoaOutlineViewNode* n in chain)
        [self expandItem:n];
}

- (void)expandItem:(LCocoaOutlineViewNode*)node
{
    if (!node) return;
    [[node representedObject] setExpanded:YES];
    [treeView expandItem:node];
}

- (void)collapseItem:(LCocoaOutlineViewNode*)node
{
    if (!node) return;
    [[node representedObject] setExpanded:NO];
    [treeView collapseItem:node];
}

- (void)ensureVisible:(LCocoaOutlineViewNode*)node
{
    [self expandAncestors:node];
    NSInteger row = [treeView rowForItem:node];
    if (row >= 0) [treeView scrollRowToVisible:row];
}

// ---- AppKit ----

// ---- Check boxes ----

- (NSView*)outlineView:(NSOutlineView*)view viewForTableColumn:(NSTableColumn*)column item:(id)item
{
    NSView* inner = [super outlineView:view viewForTableColumn:column item:item];
    if (![treeView hasCheckboxes] || !inner) return inner;
    // A cell of its own in front of the text: the button, then the text moved 20 points right.
    LCocoaOutlineViewRowModel* row = [item representedObject];
    NSRect frame = [inner frame];
    CGFloat height = MAX(frame.size.height, [treeView rowHeight]);
    LPlatformTableCellView* cell = [[[LPlatformTableCellView alloc] initWithFrame:NSMakeRect(0, 0, frame.size.width + 20, height)] autorelease];
    LCocoaTreeViewCheckButton* button = [[[LCocoaTreeViewCheckButton alloc] initWithRect:NSMakeRect(0, 0, 14, 16) llibWindow:pWindow] autorelease];
    [button setRow:row];
    [button setTreeViewManager:self];
    [button setState:[row checkboxState] ? NSOnState : NSOffState];
    [button setHidden:![row showCheckBox]];
    [button setEnabled:[treeView isEnabled]];
    [inner setFrame:NSMakeRect(20, 0, frame.size.width, height)];
    [inner setAutoresizingMask:NSViewWidthSizable | NSViewHeightSizable];
    [cell addSubview:inner];
    [cell addSubview:button];
    [cell setTextField:[LPlatformHostingOutlineView lpTextFieldOfCellView:inner]];
    if ([inner respondsToSelector:@selector(imageView)]) [cell setImageView:[(LPlatformTableCellView*)inner imageView]];
    return cell;
}

- (LCocoaTreeViewCheckButton*)lpCheckButtonOfRow:(int)row
{
    if (row < 0 || ![treeView hasCheckboxes]) return nil;
    NSView* cell = [treeView viewAtColumn:0 row:row makeIfNecessary:YES];
    for (NSView* sub in [cell subviews])
        if ([sub isKindOfClass:[LCocoaTreeViewCheckButton class]]) return (LCocoaTreeViewCheckButton*)sub;
    return nil;
}

- (void)changeCheckState:(int)row check:(BOOL)check
{
    [[self lpCheckButtonOfRow:row] setState:check ? NSOnState : NSOffState];
}

- (BOOL)isRowChecked:(int)row
{
    LCocoaTreeViewCheckButton* button = [self lpCheckButtonOfRow:row];
    return button && [button state] == NSOnState;
}

- (void)handleCheckboxClick
{
    [treeView sendCommand:_checkStateChangeCommand toWindow:pWindow];
}

- (BOOL)outlineView:(NSOutlineView*)view isItemExpandable:(id)item
{
    (void)view;
    return ![item isLeaf];
}

- (void)outlineViewSelectionDidChange:(NSNotification*)note
{
    [super outlineViewSelectionDidChange:note];
    // Rows that changed selection show their image or their selected image.
    NSMutableIndexSet* changed = [[selectedIndexes mutableCopy] autorelease];
    [changed addIndexes:[treeView selectedRowIndexes]];
    [selectedIndexes removeAllIndexes];
    [selectedIndexes addIndexes:[treeView selectedRowIndexes]];
    NSInteger count = [treeView numberOfRows];
    NSMutableIndexSet* rows = [NSMutableIndexSet indexSet];
    for (NSUInteger r = [changed firstIndex]; r != NSNotFound; r = [changed indexGreaterThanIndex:r])
        if ((NSInteger)r < count) [rows addIndex:r];
    [treeView reloadDataForRowIndexes:rows columnIndexes:[NSIndexSet indexSetWithIndex:0]];
}

- (void)handleEndEditing:(NSNotification*)note
{
    NSTextField* field = [note object];
    if (!pEditHandler || !field) return;
    LCocoaOutlineViewNode* node = [LAssociatedData getDataDirect:field withKey:&kOutlineViewRowNode];
    if (node && [treeView rowForItem:node] >= 0)
        pEditHandler->EvTVLabelEditFinish((int)[treeView tag], node, [[field stringValue] UTF8String]);
}

@end
