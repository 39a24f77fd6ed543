// Saved window placement: the clamping of restored values, as pure arithmetic.
//
// A window's placement is five settings under its section: "X", "Y" (the top-left corner of
// the window frame in the desktop pixel plane), "Width", "Height" and "Maximized" ("1"/"0").
// Width and Height are the size of the whole window frame in pixels (title bar included), both
// when stored and when restored, so a window restored from its own values comes back with the
// frame it had, whether its toolbar or status bar exist at restore time or come later.
#pragma once

#include "gui/LGuiGeometry.h"

extern const char* const kLPlacementKeyX;          // "X"
extern const char* const kLPlacementKeyY;          // "Y"
extern const char* const kLPlacementKeyWidth;      // "Width"
extern const char* const kLPlacementKeyHeight;     // "Height"
extern const char* const kLPlacementKeyMaximized;  // "Maximized"

struct LPlacementStored {
    int x = 200;
    int y = 200;
    int width = 0;
    int height = 0;
    const char* maximized = "";  // the stored text; empty when absent
};

struct LPlacementResult {
    bool maximized = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// workArea: the work area of the window's screen in pixels. The minima are first cut to the
// work area; width and height are clamped into [min, work area size]; x into
// [area.left, area.right - width] and y into [area.top, area.bottom - height], the lower bound
// winning. Maximized: empty text means defaultMaximized, else any first character but '0'.
LPlacementResult LPlacementCompute(const LRectangle& workArea, const LPlacementStored& stored, int minWidth,
                                   int minHeight, bool defaultMaximized);

// Clamps v into [lo, hi], the lower bound winning when hi < lo.
int LClampLowWins(int v, int lo, int hi);
