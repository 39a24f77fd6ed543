// The generated layout of the "Remove Bookmark" dialog: the list of a side's bookmarks and the
// Delete button, at fixed rectangles in points from (x0, y0); Help and OK only when asked.
#pragma once

#include "gui/LCommandCodes.h"
#include "gui/LDialog.h"
#include "gui/LListViewTypes.h"

enum : int {
    kIdBookmarkRemoveList = 102,
    kIdBookmarkRemoveDelete = 103,
};

template <class D>
void DlgGendlgBOOKMARKREMOVER(D& d, int x0, int y0, bool withButtons)
{
    LListFlags list;
    d.AddList(kIdBookmarkRemoveList, list, x0 + 18, y0 + 14, 444, 170);
    d.AddPushButton(kIdBookmarkRemoveDelete, "Delete", x0 + 18, y0 + 194, 444, 21);
    d.AddHLine(kIdButtonRowSeparator, x0 + 18, y0 + 226, 444);
    if (!withButtons)
        return;
    d.AddHelp(x0 + 18, y0 + 242);
    d.AddOk(x0 + 362, y0 + 242, 100);
}
