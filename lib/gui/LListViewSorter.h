// LListViewSorter: orders the rows of a list when the owner wants its own order. The list asks
// LVCompareFunc with the two rows' texts in the sort column after storing their item data; the
// function alone decides the direction (the base rule negates its result when descending).
#pragma once

#include <stdint.h>

#include "gui/LGuiObjCTypes.h"

class LWindow;
#ifdef __OBJC__
@class LCocoaListViewManager;
#else
class LCocoaListViewManager;
#endif

class LListViewSorter {
public:
    LListViewSorter() : initialColumn(0) {}
    explicit LListViewSorter(int column) : initialColumn(column) {}
    virtual ~LListViewSorter();

    virtual int LVCompareFunc(LListViewSorter* sorter, const char* a, const char* b);
    virtual void SortStarting() {}
    virtual void SortCompleted() {}

    // Registers with the list id of window; sorts by the initial column unless it is -1.
    void LVSorterInit(LWindow& window, int id, const char* unused);
    // Sorts again with the current column and direction.
    void LVSorterSort();
    int GetSortColumn() const;  // 0 when none
    bool IsAscending() const;   // false when none
    uintptr_t GetItemData1() const { return itemData1; }
    uintptr_t GetItemData2() const { return itemData2; }

    // Fields.
    LCocoaListViewManager* manager = nullptr;  // not owned; set by LVSorterInit
    int initialColumn;
    uintptr_t itemData1 = 0;  // set by the list before each comparison
    uintptr_t itemData2 = 0;
};
