// The generated layout of the "Add Bookmark" dialog: the folder to bookmark and its chooser, at
// fixed rectangles in points from (x0, y0); Help, Cancel and OK only when asked.
#pragma once

#include "gui/LCommandCodes.h"
#include "gui/LControlFlags.h"
#include "gui/LDialog.h"

enum : int {
    kIdBookmarkAddPath = 102,
    kIdBookmarkAddLabel = 103,
    kIdBookmarkAddBrowse = 104,
};

template <class D>
void DlgGendlgBOOKMARKADDER(D& d, int x0, int y0, bool withButtons)
{
    LStaticFlags label;
    LInputFlags input;
    d.AddStatic(kIdBookmarkAddLabel, "Bookmark:", label, x0 + 18, y0 + 16, 214, 21);
    d.AddInput(kIdBookmarkAddPath, input, x0 + 240, y0 + 14, 182);
    d.AddPushButton(kIdBookmarkAddBrowse, "...", x0 + 430, y0 + 14, 32, 21);
    d.AddHLine(kIdButtonRowSeparator, x0 + 18, y0 + 46, 444);
    if (!withButtons)
        return;
    d.AddHelp(x0 + 18, y0 + 62);
    d.AddCancel(x0 + 248, y0 + 62, 100);
    d.AddOk(x0 + 362, y0 + 62, 100);
}
