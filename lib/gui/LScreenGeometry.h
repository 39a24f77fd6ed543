// The desktop-wide pixel plane and the conversions between it and screen points.
//
// Pure arithmetic over a list of screens, so it is tested without a display; LMacWindow feeds
// it the platform's screens (LScreenListCurrent in LScreenList.h).
//
// Points: the platform's global screen coordinates, origin at the bottom left of the first
// screen of the list (the menu-bar screen), y up. Pixels: one plane whose origin is the top-left
// corner of the menu-bar screen, y down, each screen scaled by its own backing factor:
//   class 1, right of the menu-bar screen (x >= W0):  px = W0*s0 + (x - W0)*s
//   class 2, below it (top edge y + h <= 0):           py = H0*s0 + (-(y + h))*s
//   class 3, anything else:                            px = x*s, py = (H0 - (y + h))*s
// (W0, H0: the menu-bar screen's size in points; s0 its scale; s the screen's scale).
#pragma once

#include "gui/LGuiGeometry.h"

struct LScreenInfo {
    LRectReal frame;         // points
    LRectReal visibleFrame;  // points, without menu bar and dock
    double scale = 1.0;      // backing scale factor (never below 1)
    bool mirrors = false;    // mirrors another display
};

enum LScreenClass {
    kLScreenRightOfMenuBarScreen = 1,
    kLScreenBelowMenuBarScreen = 2,
    kLScreenOther = 3,
};

LScreenClass LScreenClassify(const LScreenInfo* screens, int count, int index);

// Points to pixels. screenIndex < 0 picks the first screen whose frame holds rect's origin,
// else the menu-bar screen. No screens: the zero rectangle.
LRectReal LScreenPointsToPixels(const LScreenInfo* screens, int count, const LRectReal& rect, int screenIndex);

// Pixels to points, picking the screen that holds the result, else the one with the largest
// overlap (ties keep the earlier screen), else the menu-bar screen. *screenOut (when not null)
// gets the index, -1 when there are no screens.
LRectReal LScreenPixelsToPoints(const LScreenInfo* screens, int count, const LRectReal& pixels, int* screenOut);

// Index 0: the union of all non-mirroring screens (with one screen: that screen); index n: the
// full frame of screen n-1. Out of range or no screens: zeros. Pixels.
LRectangle LScreenMonitorRect(const LScreenInfo* screens, int count, int index);

// The work area (visible frame) of screen index, in pixels; zeros when out of range.
LRectangle LScreenWorkArea(const LScreenInfo* screens, int count, int index);

// Rectangle helpers (points, y up; scale the backing factor).
bool LRectContainsRect(const LRectReal& outer, const LRectReal& inner);  // false for an empty inner
bool LRectContainsPoint(const LRectReal& r, double x, double y);
LRectReal LRectIntersection(const LRectReal& a, const LRectReal& b);  // zero rectangle when disjoint
LRectReal LRectUnion(const LRectReal& a, const LRectReal& b);
// Aligns the four edges to backing pixels, moving each inwards / to the nearest pixel edge.
LRectReal LRectAlignInward(const LRectReal& r, double scale);
LRectReal LRectAlignNearest(const LRectReal& r, double scale);

// Clamps a frame into a screen, per axis: size = min(size, screen size);
// origin = min(max(origin, screen origin) + size, screen origin + screen size) - size.
LRectReal LRectClampToScreen(const LRectReal& frame, const LRectReal& screen);
