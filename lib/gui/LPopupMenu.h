// LPopupMenu: a menu shown as a context menu at a point. Lives on the caller's stack: fill the
// key table, Create(nullptr, ""), append, enable and check items, show, let it go.
#pragma once

#include "gui/LCocoaMenu.h"
#include "gui/LGuiGeometry.h"

// A point in points (screen or view coordinates).
struct LMenuPoint {
    double x, y;
};

class LPopupMenu : public LCocoaMenu {
public:
    // Shows the menu as a context menu at point (in view's coordinates, or the screen's when
    // pointInScreen) kept 10 points inside the screen; returns when it closes. A choice reaches
    // window.
    void ShowPopupMenu(LWindow& window, NSView* view, LMenuPoint point, bool pointInScreen);
};

// Points between the pointer and the corner of a context menu opened there.
constexpr double kLPopupMenuPointerGap = 3;

// Where a context menu of size (w, h) opens for point p (screen points, y up, the menu hanging
// down from p) on a screen of frame s: 10 points inside the screen.
LMenuPoint LPopupMenuClampPoint(LMenuPoint p, double w, double h, LRectReal s);
