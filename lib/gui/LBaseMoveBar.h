// LBaseMoveBar: a painted splitter the user drags across a window. Its position (pixels) stays
// between fractions of the largest position and is kept as a fraction of the window's extent,
// so a resize keeps the split proportional. A resize cursor shows the ways it can still move;
// while dragged it paints itself dark. LHMoveBar is the horizontal bar moving up and down.
// Objective-C++ only; main thread.
#pragma once

#include <limits.h>

#include "gui/LPaintControl.h"

class LBaseMoveBar : public LPaintControl {
public:
    ~LBaseMoveBar() override;

    // Adds a paint view for control id, binds the bar to it, stores the line.
    void Init(LWindow& window, int id, int lineStart, int lineLength);
    using LPaintControl::Init;
    void SetLineBounds(int lineStart, int lineLength);
    int GetControlPosition() const { return position; }
    // The window's new extent along the bar's movement: the bar moves to the same fraction.
    void EvSize(int extent);
    using LPaintControl::EvSize;
    // Clamps pos between the fractions of GetMaxControlPosition and brings the bar to the front.
    virtual void SetControlPosition(int pos);
    virtual void SetControlPosition(int x, int y) = 0;
    virtual int GetMaxControlPosition() = 0;

    void EvMouseOut() override;
    void EvMouseMove(int x, int y) override;
    void EvLButtonDown(int x, int y) override;
    void EvLButtonUp(int x, int y) override;
    void Paint(LPaintContext& ctx) override;

    // The thickness: the window's character cell width in pixels, 8 without a window.
    int GetThickness() const;
    // The bounds of the position: int(max x minimum fraction), int(max x maximum fraction).
    void GetBounds(int& lo, int& hi);

    // Fields, in order.
    int extent = 0;
    double ratio = 0;
    bool bVertical = false;
    bool bCursorShown = false;
    int position = INT_MAX;  // not placed yet
    int lineStart = 0;
    int lineLength = 0;  // below 1: the window's whole width
    double minFraction = 0.15;
    double maxFraction = 0.85;

protected:
    void UpdateRatio();
    void SetArrow();
};

class LHMoveBar : public LBaseMoveBar {
public:
    void SetControlPosition(int pos) override;
    void SetControlPosition(int x, int y) override { SetControlPosition(y); }
    int GetMaxControlPosition() override;
    virtual void DrawMoveBar(NSView*, int) {}
};
