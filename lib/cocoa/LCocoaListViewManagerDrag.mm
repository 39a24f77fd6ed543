// The list manager's drag of rows with a list drag handler (without one the base's drag source
// rules apply): the row models are the pasteboard writers, the handler hears the drag begin,
// move and end, with the row of the drop.
#import "cocoa/LCocoaListViewManager.h"

#import "cocoa/LCocoaListViewImpl.h"
#import "cocoa/LCocoaOutlineViewImpl.h"
#include "gui/LListViewDragHandler.h"

extern "C" void LCocoaListViewManagerDragLinked(void) {}

@implementation LCocoaListViewManager (Drag)

- (BOOL)lpOutlineViewOffersRowDrags:(NSOutlineView*)view
{
    return pDragHandler != nullptr || [super lpOutlineViewOffersRowDrags:view];
}

- (id)outlineView:(NSOutlineView*)view pasteboardWriterForItem:(id)item
{
    if (!pDragHandler) return [super outlineView:view pasteboardWriterForItem:item];
    return [item representedObject];
}

- (void)outlineView:(NSOutlineView*)view
     draggingSession:(LPlatformDraggingSession*)session
    willBeginAtPoint:(NSPoint)screenPoint
            forItems:(NSArray*)items
{
    if (!pDragHandler) {
        [super outlineView:view draggingSession:session willBeginAtPoint:screenPoint forItems:items];
        return;
    }
    [self rememberDrag:items session:session];
    if (session && listView) {
        LListViewDragHandler::pCurrentHandler = pDragHandler;
        LListViewDragHandler::dragSession = session;
        LListViewDragHandler::draggedListview = listView;
    }
    pDragHandler->EvDragBegins((int)[listView tag]);
    [self selectDraggedNodes:items];
}

- (void)draggingSession:(LPlatformDraggingSession*)session movedToPoint:(NSPoint)screenPoint
{
    if (!pDragHandler || session != draggingSession) return;
    NSPoint p = [self screenPointsToWindowPixels:screenPoint];
    pDragHandler->EvDragMovesTo((int)[listView tag], (int)p.x, (int)p.y);
}

- (void)outlineView:(NSOutlineView*)view
    draggingSession:(LPlatformDraggingSession*)session
       endedAtPoint:(NSPoint)screenPoint
          operation:(NSDragOperation)operation
{
    if (!pDragHandler) {
        [super outlineView:view draggingSession:session endedAtPoint:screenPoint operation:operation];
        return;
    }
    if (session != draggingSession || !listView) return;
    int listId = (int)[listView tag];
    NSPoint at = screenPoint;
    if ([listView window]) {
        NSRect r = [[listView window] convertRectFromScreen:NSMakeRect(screenPoint.x, screenPoint.y, 0, 0)];
        at = [listView convertPoint:r.origin fromView:nil];
    }
    NSInteger row = [listView rowAtPoint:at];
    // Outside every row: above the list's top the first row, else past the last.
    if (row < 0) row = at.y < NSMinY([listView bounds]) ? 0 : [listView numberOfRows];
    LListViewDragHandler* handler = pDragHandler;
    handler->EvDragDropRow(listId, (int)row);
    NSPoint p = [self screenPointsToWindowPixels:screenPoint];
    handler->EvDragEndsAt(listId, (int)p.x, (int)p.y);
    LListViewDragHandler::DragSessionFinished();
    [self resetDraggingSession];
}

@end
