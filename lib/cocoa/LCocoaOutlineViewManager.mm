#import "cocoa/LCocoaOutlineViewManager.h"

#include <algorithm>
#include <string>
#include <vector>

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaListControlClickHandler.h"
#import "cocoa/LCocoaListViewRowModel.h"
#import "cocoa/LCocoaOutlineViewImpl.h"
#import "cocoa/LCocoaOutlineViewItemModel.h"
#import "cocoa/LCocoaOutlineViewNode.h"
#import "cocoa/LCocoaOutlineViewRowImpl.h"
#import "cocoa/LCocoaOutlineViewRowModel.h"
#import "cocoa/LCocoaOutlineViewTextField.h"
#import "cocoa/LCocoaTreeViewImpl.h"
#import "cocoa/LCocoaViewCategory.h"
#import "LPlatformMainQueue.h"
#import "LPlatformViewIdentifier.h"
#include "gui/LDragDrop.h"
#include "gui/LListViewSorter.h"
#include "gui/LMacWindow.h"
#include "gui/LStringCompareLogical.h"
#include "gui/LWindow.h"
#include "gui/LWindowRegistry.h"

namespace {

// The nodes below parent in display order, each followed by its shown children.
void AppendShown(LCocoaOutlineViewNode* parent, BOOL expandAll, NSMutableArray* out)
{
    for (LCocoaOutlineViewNode* child in [parent childNodes]) {
        [out addObject:child];
        LCocoaOutlineViewRowModel* row = [child representedObject];
        if (![child isLeaf] && (expandAll || [row isExpanded])) AppendShown(child, expandAll, out);
    }
}

// The editing text field behind the window's first responder (the field editor's field).
NSView* FocusedView(NSWindow* window)
{
    id responder = [window firstResponder];
    if ([responder isKindOfClass:[NSText class]] && [[(NSText*)responder delegate] isKindOfClass:[NSView class]])
        return (NSView*)[(NSText*)responder delegate];
    return [responder isKindOfClass:[NSView class]] ? (NSView*)responder : nil;
}

// The outline view that last gave a pasteboard writer for a drag.
LCocoaOutlineViewImpl* gDraggedOutlineView = nil;  // not retained

struct SortEntry {
    LCocoaOutlineViewNode* node;
    std::string text;
    uint64_t data;
};

}  // namespace

@interface LCocoaOutlineViewManager ()
- (void)lpRunQueuedReload;
- (void)lpRenumber;
@end

@implementation LCocoaOutlineViewManager

@synthesize selectionChangeCommand = _selectionChangeCommand;
@synthesize checkStateChangeCommand = _checkStateChangeCommand;
@synthesize dragStartCommand = _dragStartCommand;
@synthesize asyncValid = bAsyncValid;
@synthesize dragSource = pDragSource;

- (instancetype)initWithOutlineView:(LCocoaOutlineViewImpl*)view llibWindow:(LWindow*)window
{
    if (!view || !(self = [super init])) {
        [self release];
        return nil;
    }
    pWindow = window;
    outlineView = view;
    LCocoaOutlineViewRowModel* rootRow = [[[LCocoaOutlineViewRowModel alloc] init] autorelease];
    [rootRow setCanHaveChildRows:YES];
    rootNode = [[LCocoaOutlineViewNode treeNodeWithRepresentedObject:rootRow] retain];
    arrColumnIDs = [[NSMutableArray alloc] init];
    arrImages = [[NSMutableArray alloc] init];
    arrSortDesc = [[NSMutableArray alloc] init];
    dictAlign = [[NSMutableDictionary alloc] init];
    _selectionChangeCommand = _checkStateChangeCommand = _dragStartCommand = -1;
    bAsyncValid = YES;
    return self;
}

- (id)init
{
    [self release];
    return nil;
}

- (void)detachFromView
{
    bAsyncValid = NO;
    [self destroyClickHandler];
    if ([outlineView delegate] == self) [outlineView setDelegate:nil];
    if ([outlineView dataSource] == self) [outlineView setDataSource:nil];
    if (pDropTarget) [outlineView unregisterDraggedTypes];
    if (gDraggedOutlineView == outlineView) gDraggedOutlineView = nil;
    outlineView = nil;
}

- (void)dealloc
{
    if ([outlineView delegate] == self) [outlineView setDelegate:nil];
    if ([outlineView dataSource] == self) [outlineView setDataSource:nil];
    [[NSNotificationCenter defaultCenter] removeObserver:self];
    [self destroyClickHandler];
    if (gDraggedOutlineView == outlineView) gDraggedOutlineView = nil;
    [rootNode release];
    [arrColumnIDs release];
    [arrImages release];
    [arrSortDesc release];
    [nszColumn0ID release];
    [dictAlign release];
    [arrSelectedRowsQueued release];
    [draggedNodes release];
    [super dealloc];
}

// ---- Row tree ----

- (void)rowsChanged
{
    bFlatIndexDirty = YES;
}

- (void)lpRenumber
{
    NSArray* children = [rootNode childNodes];
    NSUInteger n = [children count];
    for (NSUInteger i = 0; i < n; i++)
        ((LCocoaOutlineViewNode*)[children objectAtIndex:i])->flatIndex = (NSInteger)i;
    bFlatIndexDirty = NO;
}

- (uint64_t)rowCountOfTree:(LCocoaOutlineViewNode*)node
{
    uint64_t n = 0;
    for (LCocoaOutlineViewNode* child in [node childNodes]) {
        n++;
        if (![child isLeaf]) n += [self rowCountOfTree:child];
    }
    return n;
}

- (uint64_t)rowCount
{
    if ([outlineView hierarchical]) return [self rowCountOfTree:rootNode];
    return [[rootNode childNodes] count];
}

- (LCocoaOutlineViewNode*)treeNodeOfRow:(int)row inParent:(LCocoaOutlineViewNode*)parent
{
    if (row < 0) return nil;
    if (!parent) parent = rootNode;
    if (parent == rootNode && ![outlineView hierarchical]) {
        NSArray* children = [rootNode childNodes];
        return (NSUInteger)row < [children count] ? [children objectAtIndex:(NSUInteger)row] : nil;
    }
    NSMutableArray* shown = [NSMutableArray array];
    AppendShown(parent, NO, shown);
    return (NSUInteger)row < [shown count] ? [shown objectAtIndex:(NSUInteger)row] : nil;
}

- (BOOL)isRowValid:(int)row
{
    return row >= 0 && [self treeNodeOfRow:row inParent:nil] != nil;
}

- (NSIndexPath*)indexPathOfRow:(int)row
{
    return [[self treeNodeOfRow:row inParent:nil] indexPath];
}

- (int)searchForTreeNode:(LCocoaOutlineViewNode*)node fromRow:(int)first usingBlock:(BOOL (^)(LCocoaOutlineViewNode*))test
{
    if (!node) node = rootNode;
    NSMutableArray* shown = [NSMutableArray array];
    if (node == rootNode && ![outlineView hierarchical])
        [shown addObjectsFromArray:[rootNode childNodes]];
    else
        AppendShown(node, NO, shown);
    for (NSUInteger i = first < 0 ? 0 : (NSUInteger)first; i < [shown count]; i++)
        if (test([shown objectAtIndex:i])) return (int)i;
    return -1;
}

- (int)indexOfNode:(LCocoaOutlineViewNode*)node
{
    if (!node) return -1;
    if (![outlineView hierarchical]) {
        if ([node parentNode] != rootNode) return -1;
        if (bFlatIndexDirty) [self lpRenumber];
        return (int)node->flatIndex;
    }
    return [self searchForTreeNode:nil fromRow:0 usingBlock:^BOOL(LCocoaOutlineViewNode* n) { return n == node; }];
}

- (LCocoaOutlineViewNode*)treeNodeOfRow:(NSString*)text columnID:(NSString*)columnId inParent:(LCocoaOutlineViewNode*)parent
{
    if (!parent) parent = rootNode;
    NSMutableArray* all = [NSMutableArray array];
    AppendShown(parent, YES, all);
    for (LCocoaOutlineViewNode* n in all)
        if ([[[n representedObject] getColumnText:columnId] isEqualToString:text]) return n;
    return parent;
}

- (void)assignRow:(LCocoaOutlineViewRowModel*)row toParent:(const char*)parentText atIndex:(int)index
{
    LCocoaOutlineViewNode* parent = rootNode;
    if (parentText && *parentText)
        parent = [self treeNodeOfRow:[NSString stringWithUTF8String:parentText] columnID:nszColumn0ID inParent:nil];
    LCocoaOutlineViewNode* node = [LCocoaOutlineViewNode treeNodeWithRepresentedObject:row];
    [row setTreeNode:node];
    BOOL append = index < 0 || index >= (int)[[parent childNodes] count];
    [parent insertChild:node atIndex:index];
    if (!append) [self rowsChanged];  // an append numbers the node itself
}

- (NSArray*)selectedNodes
{
    NSMutableArray* nodes = [NSMutableArray array];
    NSIndexSet* rows = [outlineView selectedRowIndexes];
    // A tree asks the rows as shown (its nodes may have moved since the last reload); a flat
    // list's rows as shown are its model's until a deletion, which remembers them first.
    BOOL tree = [outlineView hierarchical];
    IMP shown = tree ? [LPlatformHostingOutlineView instanceMethodForSelector:@selector(itemAtRow:)] : NULL;
    for (NSUInteger r = [rows firstIndex]; r != NSNotFound; r = [rows indexGreaterThanIndex:r]) {
        LCocoaOutlineViewNode* node = tree ? ((id(*)(id, SEL, NSInteger))shown)(outlineView, @selector(itemAtRow:), (NSInteger)r)
                                           : [self treeNodeOfRow:(int)r inParent:nil];
        if (node && (!tree || [node parentNode])) [nodes addObject:node];
    }
    return nodes;
}

- (void)deleteRow:(int)row
{
    if (row < 0) return;
    [self endRowEditing];
    [outlineView deselectRow:row];
    NSArray* keep = [self selectedNodes];
    LCocoaOutlineViewNode* node = [self treeNodeOfRow:row inParent:nil];
    if (!node || ![node representedObject]) return;
    [[[node retain] autorelease] parentNode];
    [[node parentNode] removeChild:node];
    [self rowsChanged];
    [self reloadAndRestoreGivenSelections:keep];
}

- (void)deleteAllRows
{
    [self endRowEditing];
    [rootNode removeAllChildren];
    [self rowsChanged];
    [outlineView reloadData];
}

// ---- Selection and reloading ----

- (void)reloadAndRestoreGivenSelections:(NSArray*)nodes
{
    BOOL wasIgnoring = bIgnoreSelectionChangeNotification;
    bIgnoreSelectionChangeNotification = YES;
    NSArray* keep = [(nodes ? nodes : [self selectedNodes]) retain];
    [self endRowEditing];
    [outlineView reloadData];
    NSMutableIndexSet* rows = [NSMutableIndexSet indexSet];
    for (LCocoaOutlineViewNode* node in keep) {
        int row = [self indexOfNode:node];
        if (row >= 0 && row < [outlineView numberOfRows]) [rows addIndex:(NSUInteger)row];
    }
    if (![rows isEqualToIndexSet:[outlineView selectedRowIndexes]]) {
        if ([rows count])
            [outlineView selectRowIndexes:rows byExtendingSelection:NO];
        else
            [outlineView deselectAll:nil];
    }
    [keep release];
    bIgnoreSelectionChangeNotification = wasIgnoring;
    [outlineView setNeedsDisplay:YES];
}

- (void)reloadAndRestoreSelections
{
    [self reloadAndRestoreGivenSelections:nil];
}

- (void)queueReloadAndRestoreSelections:(NSArray*)nodes
{
    if (nodes) {
        [arrSelectedRowsQueued release];
        arrSelectedRowsQueued = [nodes retain];
    }
    if (bReloadQueued) return;
    bReloadQueued = YES;
    LCocoaOutlineViewManager* manager = [self retain];  // released by the block
    LPlatformMainQueueAsync(^{
        [manager lpRunQueuedReload];
        [manager release];
    });
}

- (void)lpRunQueuedReload
{
    if (!bReloadQueued || !bAsyncValid || !outlineView) return;
    NSArray* nodes = arrSelectedRowsQueued;
    arrSelectedRowsQueued = nil;
    bReloadQueued = NO;
    [self reloadAndRestoreGivenSelections:nodes];
    [nodes release];
    LWindow* window = LMacWindow::GetWindowFromView([[outlineView window] contentView]);
    if (window && LWindowRegistryContains(window) && window->IsWindowValid()) window->EnableControls();
}

- (void)ReloadAndRestoreSelectionsNow:(BOOL)onlyIfQueued
{
    if (onlyIfQueued && !bReloadQueued) return;
    bReloadQueued = NO;
    NSArray* nodes = arrSelectedRowsQueued;
    arrSelectedRowsQueued = nil;
    [self reloadAndRestoreGivenSelections:nodes];
    [nodes release];
}

- (void)ReloadAndRestoreSelectionsNow
{
    [self ReloadAndRestoreSelectionsNow:NO];
}

- (BOOL)isReloadQueued
{
    return bReloadQueued;
}

- (void)endRowEditing
{
    NSWindow* window = [outlineView window];
    NSView* focus = FocusedView(window);
    if ([outlineView editable] && focus && focus != outlineView && [focus isDescendantOf:outlineView])
        [window makeFirstResponder:window];
}

- (void)endRowEditing:(int)row
{
    if (row < 0 || row >= [outlineView numberOfRows]) return;
    NSView* rowView = [outlineView rowViewAtRow:row makeIfNecessary:NO];
    NSWindow* window = [outlineView window];
    NSView* focus = FocusedView(window);
    if ([outlineView editable] && rowView && focus && [focus isDescendantOf:rowView]) [window makeFirstResponder:window];
}

- (void)reloadCellPreservingFocusAtRow:(int)row Column:(int)column
{
    NSWindow* window = [outlineView window];
    NSView* focus = FocusedView(window);
    NSView* rowView = [outlineView rowViewAtRow:row makeIfNecessary:NO];
    NSInteger focusColumn = -1;
    NSText* editor = nil;
    NSRange selection = NSMakeRange(0, 0);
    NSString* editedText = nil;
    if ([outlineView editable] && rowView && focus && [focus isDescendantOf:rowView]) {
        focusColumn = [outlineView lpColumnForHostedView:focus];
        editor = [(NSTextField*)focus currentEditor];
        if (editor) {
            selection = [editor selectedRange];
            editedText = [[[editor string] copy] autorelease];
        }
        if (focusColumn == column) focusColumn = -1;  // the edited cell itself is rebuilt
    }
    if (focusColumn >= 0) {
        // Another cell of the edited row: rebuild it alone, the edit stays where it is.
        [outlineView reloadDataForRowIndexes:[NSIndexSet indexSetWithIndex:(NSUInteger)row]
                               columnIndexes:[NSIndexSet indexSetWithIndex:(NSUInteger)column]];
        if (FocusedView(window) != focus) {
            [window makeFirstResponder:focus];
            if (editedText && [(NSTextField*)focus currentEditor]) [[(NSTextField*)focus currentEditor] setString:editedText];
        }
        if (editor && [(NSTextField*)focus currentEditor] == editor) [editor setSelectedRange:selection];
        return;
    }
    [outlineView reloadDataForRowIndexes:[NSIndexSet indexSetWithIndex:(NSUInteger)row]
                           columnIndexes:[NSIndexSet indexSetWithIndex:(NSUInteger)column]];
}

- (LListViewSorter*)sorterForSort
{
    return nullptr;
}

- (void)sortChildrenOf:(LCocoaOutlineViewNode*)node descriptor:(NSSortDescriptor*)descriptor
{
    NSMutableArray* children = [node mutableChildNodes];
    NSString* key = [descriptor key];
    BOOL ascending = [descriptor ascending];
    LListViewSorter* sorter = [self sorterForSort];
    if ([children count] > 1 && !(sorter && [key isEqual:@"Bogus"])) {
        std::vector<SortEntry> entries;
        entries.reserve([children count]);
        for (LCocoaOutlineViewNode* child in children) {
            LCocoaOutlineViewItemModel* item = [[child representedObject] getColumnItem:key];
            const char* text = [[item text] UTF8String];
            entries.push_back(SortEntry{child, text ? text : "", item ? [item data] : 0});
        }
        if (sorter) {
            std::stable_sort(entries.begin(), entries.end(), [sorter](const SortEntry& a, const SortEntry& b) {
                sorter->itemData1 = (uintptr_t)a.data;
                sorter->itemData2 = (uintptr_t)b.data;
                return sorter->LVCompareFunc(sorter, a.text.c_str(), b.text.c_str()) < 0;
            });
        } else {
            std::stable_sort(entries.begin(), entries.end(), [ascending](const SortEntry& a, const SortEntry& b) {
                int c = LStringCompareCaselessNumeric(a.text.c_str(), b.text.c_str());
                return ascending ? c < 0 : c > 0;
            });
        }
        NSMutableArray* sorted = [NSMutableArray arrayWithCapacity:entries.size()];
        for (const SortEntry& e : entries)
            [sorted addObject:e.node];
        [children setArray:sorted];
        if (node == rootNode) [self rowsChanged];
    }
    for (LCocoaOutlineViewNode* child in children)
        if (![child isLeaf]) [self sortChildrenOf:child descriptor:descriptor];
}

- (void)sortRows
{
    NSArray* sorts = [[arrSortDesc copy] autorelease];
    [outlineView setSortDescriptors:[NSArray array]];
    [outlineView setSortDescriptors:sorts];
}

// The view's sort changed (a header click, or sortRows).
- (void)outlineView:(NSOutlineView*)view sortDescriptorsDidChange:(NSArray*)oldDescriptors
{
    (void)oldDescriptors;
    NSArray* sorts = [view sortDescriptors];
    if (![outlineView sortableHeader] || [sorts count] == 0) return;
    [self endRowEditing];
    if ([arrSortDesc count])
        [arrSortDesc replaceObjectAtIndex:0 withObject:[sorts objectAtIndex:0]];
    else
        [arrSortDesc addObject:[sorts objectAtIndex:0]];
    NSArray* keep = [self selectedNodes];
    [self sortChildrenOf:rootNode descriptor:[sorts objectAtIndex:0]];
    [self reloadAndRestoreGivenSelections:keep];
}

- (void)tableView:(NSTableView*)view sortDescriptorsDidChange:(NSArray*)oldDescriptors
{
    [self outlineView:(NSOutlineView*)view sortDescriptorsDidChange:oldDescriptors];
}

// ---- Images ----

- (void)setImages:(const int*)resourceIds
{
    for (const int* p = resourceIds; p && *p; p++) {
        NSImage* image = [NSImage imageNamed:[NSString stringWithFormat:@"%d", *p]];
        if (image) [arrImages addObject:image];
    }
}

- (int)setIcon:(NSImage*)image
{
    if (!image) return -1;
    [arrImages addObject:image];
    return (int)[arrImages count] - 1;
}

- (void)setIcons:(NSImage* const*)icons nIcons:(int)count
{
    for (int i = 0; icons && i < count; i++)
        if (icons[i] && [arrImages indexOfObjectIdenticalTo:icons[i]] == NSNotFound) [arrImages addObject:icons[i]];
}

- (int)indexOfImage:(NSImage*)image
{
    NSUInteger i = image ? [arrImages indexOfObjectIdenticalTo:image] : NSNotFound;
    return i == NSNotFound ? -1 : (int)i;
}

- (NSArray*)images
{
    return arrImages;
}

// ---- Commands and handlers ----

- (void)createClickHandler
{
    if (clickHandler || !pWindow) return;
    clickHandler = [[LCocoaListControlClickHandler alloc] initWithControl:(int)[outlineView tag] llibWindow:pWindow];
}

- (void)destroyClickHandler
{
    [clickHandler invalidate];
    [clickHandler release];
    clickHandler = nil;
}

- (void)setClickCommand:(int)command
{
    [self createClickHandler];
    [clickHandler setClickCommand:command];
}

- (void)setDoubleClickCommand:(int)command
{
    [self createClickHandler];
    [clickHandler setDoubleClickCommand:command];
}

- (void)setRightClickCommand:(int)command
{
    [self createClickHandler];
    [clickHandler setRightClickCommand:command];
}

- (int)clickCommand
{
    return clickHandler ? [clickHandler clickCommand] : -1;
}

- (int)doubleClickCommand
{
    return clickHandler ? [clickHandler doubleClickCommand] : -1;
}

- (int)rightClickCommand
{
    return clickHandler ? [clickHandler rightClickCommand] : -1;
}

- (void)handleBeginEditing:(NSNotification*)note
{
    (void)note;
}

- (void)handleEndEditing:(NSNotification*)note
{
    (void)note;
}

- (void)textFieldReceivedFocus:(NSTextField*)field
{
    (void)field;
}

- (NSPoint)screenPointsToWindowPixels:(NSPoint)point
{
    LWindow* window = LMacWindow::GetControlParent(outlineView);
    NSView* content = window ? (NSView*)window->contentView : nil;
    if (!content || ![content window]) return NSZeroPoint;
    NSRect r = [[content window] convertRectFromScreen:NSMakeRect(point.x, point.y, 0, 0)];
    NSPoint p = [content convertPoint:r.origin fromView:nil];
    double scale = window->GetBackingScaleFactor();
    return NSMakePoint((int)(p.x * scale + 0.5), (int)(p.y * scale + 0.5));
}

- (void)resetDraggingSession
{
    [draggedNodes release];
    draggedNodes = nil;
    draggingSession = nil;
}

- (id)dragSession
{
    return draggingSession;
}

+ (LCocoaOutlineViewImpl*)draggedView
{
    return gDraggedOutlineView;
}

- (LDropTarget*)dropTarget
{
    return pDropTarget;
}

- (void)setDropTarget:(LDropTarget*)target
{
    pDropTarget = target;
    // Only a list with a drop target takes drags; without one they reach the window's content view.
    if (target)
        [outlineView registerForDraggedTypes:[NSArray arrayWithObjects:@"public.file-url", @"com.apple.pasteboard.promised-file-url",
                                                                       NSFilenamesPboardType, kLCocoaListViewRowModelPasteboardType,
                                                                       kLCocoaTreeViewRowModelPasteboardType, nil]];
    else
        [outlineView unregisterDraggedTypes];
}

// ---- Drag source ----

- (void)selectDraggedNodes:(NSArray*)nodes
{
    NSMutableIndexSet* rows = [NSMutableIndexSet indexSet];
    for (LCocoaOutlineViewNode* node in nodes) {
        int row = [self indexOfNode:node];
        if (row >= 0) [rows addIndex:(NSUInteger)row];
    }
    if ([rows count] && ![rows isEqualToIndexSet:[outlineView selectedRowIndexes]])
        [outlineView selectRowIndexes:rows byExtendingSelection:NO];
}

- (void)rememberDrag:(NSArray*)nodes session:(id)session
{
    [draggedNodes release];
    draggedNodes = [nodes copy];
    draggingSession = session;
}

- (BOOL)lpOutlineViewOffersRowDrags:(NSOutlineView*)view
{
    (void)view;
    return pDragSource != nullptr;
}

- (id)outlineView:(NSOutlineView*)view pasteboardWriterForItem:(id)item
{
    (void)view;
    if (!pDragSource || !outlineView) return nil;
    gDraggedOutlineView = outlineView;
    return [item representedObject];
}

- (void)outlineView:(NSOutlineView*)view
     draggingSession:(LPlatformDraggingSession*)session
    willBeginAtPoint:(NSPoint)screenPoint
            forItems:(NSArray*)items
{
    (void)view, (void)screenPoint;
    [self selectDraggedNodes:items];
    [self rememberDrag:items session:session];
    if (pDragSource) pDragSource->draggingSession = session;
    [outlineView sendCommand:_dragStartCommand toWindow:pWindow];
}

- (void)outlineView:(NSOutlineView*)view
    draggingSession:(LPlatformDraggingSession*)session
       endedAtPoint:(NSPoint)screenPoint
          operation:(NSDragOperation)operation
{
    (void)view, (void)screenPoint, (void)operation;
    if (pDragSource && pDragSource->draggingSession == session) pDragSource->draggingSession = nil;
    if (session == draggingSession) [self resetDraggingSession];
}

// ---- Drop target (forwarded by the view) ----

- (BOOL)dragReachesDropTarget:(id<NSDraggingInfo>)info
{
    if (!pDropTarget) return NO;
    return [info draggingSource] != nil || pDropTarget->format == kLDragFormatFileURL;
}

- (NSDragOperation)draggingEntered:(id<NSDraggingInfo>)info
{
    return [self dragReachesDropTarget:info] ? pDropTarget->EvDraggingEntered(info, outlineView) : NSDragOperationNone;
}

- (NSDragOperation)draggingUpdated:(id<NSDraggingInfo>)info
{
    if (![self dragReachesDropTarget:info]) return NSDragOperationNone;
    LPoint p = pDropTarget->GetWindowMousePosition(info);
    pDropTarget->EvDraggingOver(p.x, p.y);
    return NSDragOperationCopy;
}

- (void)draggingExited:(id<NSDraggingInfo>)info
{
    if (![self dragReachesDropTarget:info]) return;
    pDropTarget->EvDraggingLeave();
    pDropTarget->EvDraggingEnded();
}

- (void)draggingEnded:(id<NSDraggingInfo>)info
{
    if ([self dragReachesDropTarget:info]) pDropTarget->EvDraggingEnded();
}

- (BOOL)prepareForDragOperation:(id<NSDraggingInfo>)info
{
    return [self dragReachesDropTarget:info];
}

- (BOOL)performDragOperation:(id<NSDraggingInfo>)info
{
    return [self dragReachesDropTarget:info] && pDropTarget->EvPerformDragOperation(info, outlineView) ? YES : NO;
}

// ---- Data source ----

- (NSInteger)outlineView:(NSOutlineView*)view numberOfChildrenOfItem:(id)item
{
    (void)view;
    return (NSInteger)[[(item ? item : rootNode) childNodes] count];
}

- (id)outlineView:(NSOutlineView*)view child:(NSInteger)index ofItem:(id)item
{
    (void)view;
    NSArray* children = [(item ? item : rootNode) childNodes];
    return index >= 0 && (NSUInteger)index < [children count] ? [children objectAtIndex:(NSUInteger)index] : nil;
}

- (BOOL)outlineView:(NSOutlineView*)view isItemExpandable:(id)item
{
    (void)view;
    return [[item representedObject] canHaveChildRows];
}

- (NSInteger)lpOutlineView:(NSOutlineView*)view rowOfFlatItem:(id)item
{
    (void)view;
    return [self indexOfNode:item];
}

// ---- Delegate ----

- (NSView*)cellViewForNode:(LCocoaOutlineViewNode*)node column:(NSTableColumn*)column
{
    LCocoaOutlineViewRowModel* row = [node representedObject];
    NSString* columnId = [column identifier];
    LCocoaOutlineViewItemModel* item = [row getColumnItem:columnId];
    NSNumber* alignment = [dictAlign objectForKey:columnId];
    CGFloat width = [outlineView frame].size.width, height = [outlineView rowHeight];
    LCocoaOutlineViewTextField* field = nil;
    NSView* cell = nil;
    BOOL made = NO;
    if ([item canShowImage] && [arrImages count]) {
        NSView* offered = [outlineView makeViewWithIdentifier:columnId owner:self];
        LPlatformTableCellView* cellView = [offered isKindOfClass:[LPlatformTableCellView class]] ? (LPlatformTableCellView*)offered : nil;
        if (!cellView) {
            cellView = [[[LPlatformTableCellView alloc] initWithFrame:NSMakeRect(0, 0, width, height)] autorelease];
            [cellView setIdentifier:columnId];
            NSImageView* imageView = [[[NSImageView alloc] initWithFrame:NSMakeRect(10, 0, 16, height)] autorelease];
            [cellView addSubview:imageView];
            [cellView setImageView:imageView];
            field = [[[LCocoaOutlineViewTextField alloc] initWithOutlineView:outlineView
                                                                    columnID:columnId
                                                                   alignment:alignment
                                                                        rect:NSMakeRect(31, 0, width - 31, height)] autorelease];
            [cellView addSubview:field];
            [cellView setTextField:field];
            made = YES;
        }
        field = (LCocoaOutlineViewTextField*)[cellView textField];
        BOOL selected = [outlineView rowForItem:node] >= 0 && [outlineView isRowSelected:[outlineView rowForItem:node]];
        NSImage* image = item ? ((selected && [item selectedImage]) ? [item selectedImage] : [item image]) : nil;
        [[cellView imageView] setImage:image];
        cell = cellView;
    } else {
        NSView* offered = [outlineView makeViewWithIdentifier:columnId owner:self];
        field = [offered isKindOfClass:[LCocoaOutlineViewTextField class]] ? (LCocoaOutlineViewTextField*)offered : nil;
        if (!field) {
            field = [[[LCocoaOutlineViewTextField alloc] initWithOutlineView:outlineView
                                                                    columnID:columnId
                                                                   alignment:alignment
                                                                        rect:NSMakeRect(0, 0, width, 1)] autorelease];
            made = YES;
        }
        cell = field;
    }
    NSTableColumn* tableColumn = [outlineView tableColumnWithIdentifier:columnId];
    [field setEditable:[outlineView editable] && [tableColumn isEditable]];
    [field setEnabled:[outlineView isEnabled]];
    [field setStringValue:[item text] ? [item text] : @""];
    [field setTextColor:[row textColor] ? [row textColor] : [NSColor textColor]];
    [LAssociatedData setDataDirect:([field isEditable] ? node : nil) forObject:field withKey:&kOutlineViewRowNode];
    if (made) {
        NSNotificationCenter* center = [NSNotificationCenter defaultCenter];
        [center addObserver:self selector:@selector(handleBeginEditing:) name:NSControlTextDidBeginEditingNotification object:field];
        [center addObserver:self selector:@selector(handleEndEditing:) name:NSControlTextDidEndEditingNotification object:field];
    }
    return cell;
}

- (NSView*)outlineView:(NSOutlineView*)view viewForTableColumn:(NSTableColumn*)column item:(id)item
{
    (void)view;
    if (!item || !column) return nil;
    return [self cellViewForNode:item column:column];
}

- (NSString*)outlineView:(NSOutlineView*)view typeSelectStringForTableColumn:(NSTableColumn*)column item:(id)item
{
    (void)view;
    return [[item representedObject] getColumnText:[column identifier]];
}

- (LPlatformTableRowView*)outlineView:(NSOutlineView*)view rowViewForItem:(id)item
{
    (void)item;
    NSView* offered = [outlineView makeViewWithIdentifier:@"RowView" owner:self];
    if ([offered isKindOfClass:[LCocoaOutlineViewRowImpl class]]) return (LPlatformTableRowView*)offered;
    LCocoaOutlineViewRowImpl* row = [[[LCocoaOutlineViewRowImpl alloc] initWithFrame:NSZeroRect] autorelease];
    [row setIdentifier:@"RowView"];
    [row setOutlineView:(LCocoaOutlineViewImpl*)view];
    return row;
}

- (void)outlineView:(NSOutlineView*)view didAddRowView:(LPlatformTableRowView*)rowView forRow:(NSInteger)row
{
    NSColor* background = [[[view itemAtRow:row] representedObject] backgroundColor];
    [rowView setBackgroundColor:background];
}

- (void)outlineViewItemDidExpand:(NSNotification*)note
{
    [[[[note userInfo] objectForKey:@"NSObject"] representedObject] setExpanded:YES];
    [self endRowEditing];
}

- (void)outlineViewItemDidCollapse:(NSNotification*)note
{
    [[[[note userInfo] objectForKey:@"NSObject"] representedObject] setExpanded:NO];
    [self endRowEditing];
}

- (void)outlineViewSelectionDidChange:(NSNotification*)note
{
    (void)note;
    if (bIgnoreSelectionChangeNotification) {
        bReceivedSelectionChangeNotification = YES;
        return;
    }
    [outlineView sendCommand:_selectionChangeCommand toWindow:pWindow];
}

@end
