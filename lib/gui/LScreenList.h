// The platform's screens as LScreenInfo records (main thread).
#pragma once

#include "gui/LGuiObjCTypes.h"
#include "gui/LScreenGeometry.h"

enum { kLScreenListMax = 16 };

// Fills out with the screens of the platform's list (at most max); returns how many.
int LScreenListCurrent(LScreenInfo* out, int max);
// The index of screen in the platform's list, -1 when absent or null.
int LScreenListIndexOf(NSScreen* screen);
// The screen at index, nil when out of range.
NSScreen* LScreenListAt(int index);
// A screen's backing scale factor, never below 1 (the main screen's for nil; 1 without screens).
double LScreenScale(NSScreen* screen);
