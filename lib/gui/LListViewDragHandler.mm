#include "gui/LListViewDragHandler.h"

LListViewDragHandler* LListViewDragHandler::pCurrentHandler = nullptr;
NSObject* LListViewDragHandler::dragSession = nullptr;
NSView* LListViewDragHandler::draggedListview = nullptr;

void LListViewDragHandler::DragSessionFinished()
{
    pCurrentHandler = nullptr;
    dragSession = nullptr;
    draggedListview = nullptr;
}
