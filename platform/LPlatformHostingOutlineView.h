// View-based outline and table views over GNUstep's cell-based NSOutlineView.
//
// GNUstep 0.29 has no view-based tables. LPlatformHostingOutlineView hosts one row view
// (LPlatformTableRowView) per visible row, spanning rectOfRow:, and in it the cell views its
// delegate answers, each at frameOfCellAtColumn:row: (tree cells are indented by their level,
// past the disclosure triangle). GNUstep's own selection highlight and header stay; its cells
// draw nothing (the data source need not answer objectValueForTableColumn:byItem:).
//
// Selectors of the real platform that GNUstep lacks, under their own names:
// - the view: makeViewWithIdentifier:owner: (a view taken back earlier with that identifier, or
//   nil), viewAtColumn:row:makeIfNecessary:, rowViewAtRow:makeIfNecessary:;
// - the delegate (LPlatformHostingOutlineViewDelegate): outlineView:viewForTableColumn:item:,
//   outlineView:rowViewForItem:, outlineView:didAddRowView:forRow:.
// Hosted views are built when their row is drawn or asked for, and taken back (removed, and
// kept for reuse under their identifier, lpIdentifier, when they have one) when the row scrolls out of sight,
// on reloadData, when rows are inserted, removed, expanded or collapsed, and for the cells named
// by reloadDataForRowIndexes:columnIndexes:, which rebuilds exactly those cells at once.
//
// Clicks: a plain click on a hosted view selects its row in the outline view (the hosted
// views are passed over by hitTest:). Shift-click selects the range from the last row clicked
// without Shift (GNUstep's adds the one row); Control- and Command-click add or remove a row
// (never the last one when the selection may not be empty). Views that take input get their
// own clicks: an enabled control that is not a text field or an image view (check buttons, pop-up buttons), an
// editable and enabled text field, and the field editor during an edit.
// Editing: editColumn:row:withEvent:select: makes the hosted text field of that cell first
// responder (GNUstep's edits a copy of a cell and raises for a row other than the selected
// one); the row's selection is not changed. Use LPlatformHostedTextField in cells for Return
// and Escape.
// Row drags: when the data source answers outlineView:pasteboardWriterForItem:
// (LPlatformHostingOutlineViewDragSource), a press on a row and a move start a drag of the
// selected rows that have a writer (none: no drag). The writers' types and property lists go on
// the drag pasteboard, and the drag is reported as the platform reports it, with an
// LPlatformDraggingSession: the data source's outlineView:draggingSession:willBeginAtPoint:forItems:
// and outlineView:draggingSession:endedAtPoint:operation:, and the view's own
// draggingSession:movedToPoint: when a subclass answers it (screen points of the mouse; GNUstep
// reports the image's). The drag image is drawn from the hosted row views.
//
// Type-to-select (allowsTypeSelect, YES at first): printable keys typed without Control,
// Option or Command build a prefix (LPlatformTypeSelect.h) and select the row whose text in the
// outline column (else the first column) starts with it, scrolled into view; the text is the
// delegate's outlineView:typeSelectStringForTableColumn:item: when it answers it, else the
// hosted cell's text field. Keys that select no row go on to the table.
// Flat lists (setLpFlatRows: YES: every row is a child of the root item and none has children)
// skip GNUstep's outline bookkeeping, which rebuilds its row array by inserting at the front
// and finds rowForItem: by a walk: rows are addressed by index through the data source's
// outlineView:child:ofItem: with a nil item, and rowForItem: asks the data source's
// lpOutlineView:rowOfFlatItem: (LPlatformFlatRowsDataSource) when it answers it.
// Main thread only.
#pragma once

#import <AppKit/AppKit.h>

#import "LPlatformDraggingSession.h"
#import "LPlatformTableCellView.h"
#import "LPlatformTableRowView.h"
#import "LPlatformTypeSelect.h"

@class LPlatformHostingOutlineView;

@protocol LPlatformHostingOutlineViewDelegate <NSObject>
@optional
- (NSView*)outlineView:(NSOutlineView*)outlineView viewForTableColumn:(NSTableColumn*)column item:(id)item;
- (LPlatformTableRowView*)outlineView:(NSOutlineView*)outlineView rowViewForItem:(id)item;
- (void)outlineView:(NSOutlineView*)outlineView didAddRowView:(LPlatformTableRowView*)rowView forRow:(NSInteger)row;
- (NSString*)outlineView:(NSOutlineView*)outlineView typeSelectStringForTableColumn:(NSTableColumn*)column item:(id)item;
@end

// A row's pasteboard writer answers writableTypesForPasteboard: and pasteboardPropertyListForType:
// (an NSData, an NSString, written as UTF-8, or a property list).
@protocol LPlatformHostingOutlineViewDragSource <NSObject>
@optional
// Whether a press and a move may start a row drag now (without it: whenever the writer
// selector is answered). A NO leaves GNUstep's own press-and-move selection.
- (BOOL)lpOutlineViewOffersRowDrags:(NSOutlineView*)outlineView;
- (id)outlineView:(NSOutlineView*)outlineView pasteboardWriterForItem:(id)item;
- (void)outlineView:(NSOutlineView*)outlineView
     draggingSession:(LPlatformDraggingSession*)session
    willBeginAtPoint:(NSPoint)screenPoint
            forItems:(NSArray*)items;
- (void)outlineView:(NSOutlineView*)outlineView
    draggingSession:(LPlatformDraggingSession*)session
       endedAtPoint:(NSPoint)screenPoint
          operation:(NSDragOperation)operation;
@end

@protocol LPlatformFlatRowsDataSource <NSObject>
// The row of item among the root's children, -1 when it is not one; answered in constant time.
- (NSInteger)lpOutlineView:(NSOutlineView*)outlineView rowOfFlatItem:(id)item;
@end

@interface LPlatformHostingOutlineView : NSOutlineView {
@private
    NSMutableDictionary* _lpRows;      // NSNumber row -> LPlatformTableRowView in place
    NSMutableDictionary* _lpReusable;  // identifier -> NSMutableArray of views taken back
    BOOL _lpFlatRows;
    NSInteger _lpFlatCount;
    BOOL _lpLayingOut;
    NSInteger _lpAnchorRow;                    // the row of the last click without Shift
    LPlatformDraggingSession* _lpDragSession;  // the row drag in progress
    NSArray* _lpDragItems;
    BOOL _lpDragBegun;
    NSSize _lpDragOffset;    // from the drag image's origin to the mouse
    NSPoint _lpPressScreen;  // the last press, in screen points
    BOOL _lpAllowsTypeSelect;
    LPlatformTypeSelect* _lpTypeSelect;
}
- (NSView*)makeViewWithIdentifier:(NSString*)identifier owner:(id)owner;
- (NSView*)viewAtColumn:(NSInteger)column row:(NSInteger)row makeIfNecessary:(BOOL)make;
- (LPlatformTableRowView*)rowViewAtRow:(NSInteger)row makeIfNecessary:(BOOL)make;
- (void)reloadDataForRowIndexes:(NSIndexSet*)rows columnIndexes:(NSIndexSet*)columns;

- (BOOL)allowsTypeSelect;
- (void)setAllowsTypeSelect:(BOOL)allows;

- (BOOL)lpFlatRows;
- (void)setLpFlatRows:(BOOL)flat;
// Number of row views in place (for tests and benchmarks).
- (NSUInteger)lpHostedRowCount;
// The row whose hosted views hold view; -1 when none does.
- (NSInteger)lpRowForHostedView:(NSView*)view;
// The table column index whose hosted cell holds view; -1 when none does.
- (NSInteger)lpColumnForHostedView:(NSView*)view;
// The row drag in progress; nil when none.
- (LPlatformDraggingSession*)lpDraggingSession;
// The text field of a cell view: the view itself, its textField outlet, or its first text
// field subview; nil when none.
+ (NSTextField*)lpTextFieldOfCellView:(NSView*)view;
@end
