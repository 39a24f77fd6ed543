#include "gui/LListViewSorter.h"

#import "cocoa/LCocoaListViewImpl.h"
#import "cocoa/LCocoaListViewManager.h"
#include "gui/LStringCompareLogical.h"
#include "gui/LWindow.h"

LListViewSorter::~LListViewSorter()
{
    if (manager && [manager lvSorter] == this) [manager setLvSorter:nullptr];
}

int LListViewSorter::LVCompareFunc(LListViewSorter* sorter, const char* a, const char* b)
{
    (void)sorter;
    int c = LStringCompareLogical(a, b);
    return IsAscending() ? c : -c;
}

void LListViewSorter::LVSorterInit(LWindow& window, int cid, const char* unused)
{
    (void)unused;
    manager = [window.ListViewImpl(cid) manager];
    if (!manager) return;
    [manager setLvSorter:this];
    SortStarting();
    if (initialColumn != -1) [manager sortRowsUsingColumn:initialColumn];
}

void LListViewSorter::LVSorterSort()
{
    SortStarting();
    [manager sortRows];
}

int LListViewSorter::GetSortColumn() const { return manager ? [manager getSortColumn] : 0; }

bool LListViewSorter::IsAscending() const { return manager && [manager isSortAscending]; }
