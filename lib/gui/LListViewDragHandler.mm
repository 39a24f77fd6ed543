#include "gui/LListViewDragHandler.h"

#include "gui/LDragDrop.h"

LListViewDragHandler* LListViewDragHandler::pCurrentHandler = nullptr;
NSObject* LListViewDragHandler::dragSession = nullptr;
NSView* LListViewDragHandler::draggedListview = nullptr;

void LListViewDragHandler::DragSessionFinished()
{
    if (!dragSession) return;
    LDragSource* source = pCurrentHandler ? pCurrentHandler->pDragSource : nullptr;
    if (source && (source->draggingSession == nil || source->draggingSession == (id)dragSession)) source->draggingSession = nil;
    pCurrentHandler = nullptr;
    dragSession = nullptr;
    draggedListview = nullptr;
}
