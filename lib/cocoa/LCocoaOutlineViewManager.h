// LCocoaOutlineViewManager: data source and delegate of an LCocoaOutlineViewImpl. Owns the rows as
// a tree of LCocoaOutlineViewNode (represented objects: row models) under an invisible root,
// numbers them in display order from 0, builds the cell views, keeps the selection across
// reloads (reloads never report a selection change), coalesces row additions into one reload
// per event, re-sorts on header clicks and turns selection changes and clicks into window
// commands. Base of the list and tree managers. Main thread only.
//
// Flat lists (the view's hierarchical flag clear) keep each node's position in the node
// (renumbered once after a change), so rows by number and the row of a node cost no walk.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

#import "LPlatformHostingOutlineView.h"

class LWindow;
class LDragSource;
class LDropTarget;
class LListViewSorter;
@class LCocoaOutlineViewImpl;
@class LCocoaOutlineViewNode;
@class LCocoaOutlineViewRowModel;
@class LCocoaListControlClickHandler;

@interface LCocoaOutlineViewManager
    : NSObject <LPlatformHostingOutlineViewDelegate, LPlatformFlatRowsDataSource, LPlatformHostingOutlineViewDragSource> {
@public
    LWindow* pWindow;                    // not owned
    LCocoaOutlineViewImpl* outlineView;  // not owned
    LCocoaOutlineViewNode* rootNode;
    NSMutableArray* arrColumnIDs;
    NSMutableArray* arrImages;
    NSMutableArray* arrSortDesc;
    NSString* nszColumn0ID;
    NSMutableDictionary* dictAlign;
    NSArray* draggedNodes;
    id draggingSession;
    BOOL bIgnoreSelectionChangeNotification;
    BOOL bReceivedSelectionChangeNotification;
    LCocoaListControlClickHandler* clickHandler;
    LDragSource* pDragSource;  // not owned
    LDropTarget* pDropTarget;  // not owned
    BOOL bReloadQueued;
    NSArray* arrSelectedRowsQueued;
    BOOL bAsyncValid;
    int _selectionChangeCommand;
    int _checkStateChangeCommand;
    int _dragStartCommand;
    void* _editHandler;  // not owned
    BOOL bFlatIndexDirty;
}
@property (nonatomic) int selectionChangeCommand;
@property (nonatomic) int checkStateChangeCommand;
@property (nonatomic) int dragStartCommand;
@property (nonatomic) BOOL asyncValid;
@property (nonatomic, assign) LDragSource* dragSource;
@property (nonatomic, assign) LDropTarget* dropTarget;

- (instancetype)initWithOutlineView:(LCocoaOutlineViewImpl*)view llibWindow:(LWindow*)window;
// The view lets the manager go: it forgets the view, and a queued reload does nothing.
- (void)detachFromView;

// ---- Row tree ----
- (uint64_t)rowCount;
- (uint64_t)rowCountOfTree:(LCocoaOutlineViewNode*)node;
- (LCocoaOutlineViewNode*)treeNodeOfRow:(int)row inParent:(LCocoaOutlineViewNode*)parent;
- (BOOL)isRowValid:(int)row;
- (NSIndexPath*)indexPathOfRow:(int)row;
- (int)searchForTreeNode:(LCocoaOutlineViewNode*)node fromRow:(int)first usingBlock:(BOOL (^)(LCocoaOutlineViewNode*))test;
- (int)indexOfNode:(LCocoaOutlineViewNode*)node;
- (LCocoaOutlineViewNode*)treeNodeOfRow:(NSString*)text columnID:(NSString*)columnId inParent:(LCocoaOutlineViewNode*)parent;
- (void)assignRow:(LCocoaOutlineViewRowModel*)row toParent:(const char*)parentText atIndex:(int)index;
- (void)deleteRow:(int)row;
- (void)deleteAllRows;
// Marks the flat positions stale after the children of the root changed.
- (void)rowsChanged;
// The nodes of the selected rows, in row order.
- (NSArray*)selectedNodes;

// ---- Selection and reloading ----
- (void)reloadAndRestoreGivenSelections:(NSArray*)nodes;
- (void)reloadAndRestoreSelections;
- (void)queueReloadAndRestoreSelections:(NSArray*)nodes;
- (void)ReloadAndRestoreSelectionsNow:(BOOL)onlyIfQueued;
- (void)ReloadAndRestoreSelectionsNow;
- (BOOL)isReloadQueued;
- (void)endRowEditing;
- (void)endRowEditing:(int)row;
- (void)reloadCellPreservingFocusAtRow:(int)row Column:(int)column;
- (void)sortRows;
// Sorts the children of node and of every node below it by the descriptor (the list rule).
- (void)sortChildrenOf:(LCocoaOutlineViewNode*)node descriptor:(NSSortDescriptor*)descriptor;
- (LListViewSorter*)sorterForSort;  // NULL in the base
- (void)outlineView:(NSOutlineView*)view sortDescriptorsDidChange:(NSArray*)oldDescriptors;
- (void)outlineViewSelectionDidChange:(NSNotification*)note;

// ---- Images ----
- (void)setImages:(const int*)resourceIds;
- (int)setIcon:(NSImage*)image;  // appends, answers its index; -1 for nil
// Appends each of icons[0..count) not in the list yet (nil ones are passed over); the indexes
// of the images already there stay.
- (void)setIcons:(NSImage* const*)icons nIcons:(int)count;
// The index of image in the list; -1 for nil or an image not in it.
- (int)indexOfImage:(NSImage*)image;
- (NSArray*)images;

// ---- Commands and handlers ----
- (void)setClickCommand:(int)command;
- (void)setDoubleClickCommand:(int)command;
- (void)setRightClickCommand:(int)command;
- (int)clickCommand;
- (int)doubleClickCommand;
- (int)rightClickCommand;
- (void)createClickHandler;
- (void)destroyClickHandler;
- (void)handleBeginEditing:(NSNotification*)note;
- (void)handleEndEditing:(NSNotification*)note;
- (void)textFieldReceivedFocus:(NSTextField*)field;
- (NSPoint)screenPointsToWindowPixels:(NSPoint)point;
- (void)resetDraggingSession;
- (id)dragSession;
// The outline view that last gave a pasteboard writer for a drag; nil when none.
+ (LCocoaOutlineViewImpl*)draggedView;
// The rows of nodes become the selection.
- (void)selectDraggedNodes:(NSArray*)nodes;
- (void)rememberDrag:(NSArray*)nodes session:(id)session;
// Drag source (with a framework drag source): the row models are the pasteboard writers.
- (id)outlineView:(NSOutlineView*)view pasteboardWriterForItem:(id)item;
- (void)outlineView:(NSOutlineView*)view
     draggingSession:(LPlatformDraggingSession*)session
    willBeginAtPoint:(NSPoint)screenPoint
            forItems:(NSArray*)items;
- (void)outlineView:(NSOutlineView*)view
    draggingSession:(LPlatformDraggingSession*)session
       endedAtPoint:(NSPoint)screenPoint
          operation:(NSDragOperation)operation;
// Drop target (with a framework drop target, which the view is then registered for; without
// one every drag is refused and reaches the window's content view).
- (NSDragOperation)draggingEntered:(id<NSDraggingInfo>)info;
- (NSDragOperation)draggingUpdated:(id<NSDraggingInfo>)info;
- (void)draggingExited:(id<NSDraggingInfo>)info;
- (void)draggingEnded:(id<NSDraggingInfo>)info;
- (BOOL)prepareForDragOperation:(id<NSDraggingInfo>)info;
- (BOOL)performDragOperation:(id<NSDraggingInfo>)info;
// The text cell (with its image when the list has images) of a node and column.
- (NSView*)cellViewForNode:(LCocoaOutlineViewNode*)node column:(NSTableColumn*)column;
@end
