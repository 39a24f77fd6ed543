// Screen rectangles in the desktop pixel plane (see LScreenGeometry.h). Main thread.
#pragma once

#include "gui/LGuiGeometry.h"
#include "gui/LGuiObjCTypes.h"

class LMonitorInfo {
public:
    // Index 0: the union of all screens; index n: the full frame of screen n-1. Zeros when the
    // index is out of range or there are no screens. Returns whether the rectangle is not empty.
    static bool GetMonitorRect(int index, LRectangle& out);
    // The work area (visible frame) of the screen of view's window, else of the main screen.
    static bool GetMonitorRect(NSView* view, LRectangle& out);
};
