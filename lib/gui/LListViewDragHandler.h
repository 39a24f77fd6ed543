// LListViewDragHandler: the drag of rows out of a list. The list calls the four operations as
// the drag goes; the statics hold the drag in progress. No list of the program has one.
#pragma once

#include "gui/LGuiObjCTypes.h"

class LDragSource;

class LListViewDragHandler {
public:
    virtual ~LListViewDragHandler() {}
    virtual void EvDragDropRow(int listId, int row) { (void)listId, (void)row; }
    virtual void EvDragBegins(int listId) { (void)listId; }
    virtual void EvDragEndsAt(int listId, int x, int y) { (void)listId, (void)x, (void)y; }
    virtual void EvDragMovesTo(int listId, int x, int y) { (void)listId, (void)x, (void)y; }

    // Clears the current drag (and the drag source's session when it is that one).
    static void DragSessionFinished();

    int tag = 0;
    NSObject* object = nullptr;
    LDragSource* pDragSource = nullptr;  // not owned

    static LListViewDragHandler* pCurrentHandler;
    static NSObject* dragSession;    // not retained
    static NSView* draggedListview;  // not retained
};

// Drop-down cells of a list: filling a cell's menu and the item chosen.
class LListViewDropDownHandler {
public:
    virtual ~LListViewDropDownHandler() {}
    virtual void EvFillDropDown(int listId, int column, int row) { (void)listId, (void)column, (void)row; }
    virtual void EvDropDownItemChosen(int listId, int row, int column, int index, const char* title)
    {
        (void)listId, (void)row, (void)column, (void)index, (void)title;
    }
    NSObject* object = nullptr;
};
