// Where a tip lies around its anchor: offsets, arrow sides, sizes and the order in which the
// places are tried. Points, y up (the platform's screen coordinates). Plain C++.
#pragma once

// Places: 0 below-right, 1 below-centred, 2 below-left, 3 above-right, 4 above-centred,
// 5 above-left, 6 right, 7 left. Arrow sides: 0 none, 1 top, 2 top-right, 3 top-left,
// 4 bottom, 5 bottom-right, 6 bottom-left, 7 left, 8 right.
struct LTipRect {
    float x, y, w, h;
};

int LTipArrowSideFor(int place);
// The frame origin offset of a w x h tip at the place.
void LTipOffsetFor(int place, float w, float h, float& dx, float& dy);
// The full size of a tip with a text of textW x textH, margin and arrow length, for the side.
void LTipFullSize(int side, float textW, float textH, float margin, float arrow, float& w, float& h);

// The text size of a tip and its shape, from which each place's full size follows.
struct LTipShape {
    float textW, textH, margin, arrow;
};
// True when the tip at anchor (ax, ay) with place (and that place's arrow side) fits inside
// screen.
bool LTipFits(int place, float ax, float ay, const LTipShape& shape, const LTipRect& screen);

// The anchor and place for a control's rectangle (y up): below, above, left, right, in this
// order, the first that fits. False when none fits.
bool LTipPlaceAtControl(const LTipRect& control, const LTipShape& shape, const LTipRect& screen, float& ax, float& ay,
                        int& place);
// The place at a point: the current one when it fits, else 0 to 5 (skipping it), else 0.
int LTipPlaceAtPoint(int current, float ax, float ay, const LTipShape& shape, const LTipRect& screen);
