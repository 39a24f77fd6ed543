/*
 * Works out how scrollers and content share an embedded view, from plain numbers and without
 * state.
 */
#include "gui/LEmbeddedWindowLayout.h"

LEmbeddedLayoutFit LEmbeddedLayoutFitFor(int cw, int ch, int w, int h, int measuredWidth, int measuredHeight, int sw)
{
    LEmbeddedLayoutFit f;
    f.neededWidth = measuredWidth + (cw - w);
    f.neededHeight = measuredHeight + (ch - h);
    // Overflow in one direction costs room in the other: with cw 300, sw 15 and too much height,
    // 285 remain.
    f.availableWidth = cw - (f.neededHeight > ch ? sw : 0);
    f.availableHeight = ch - (f.neededWidth > cw ? sw : 0);
    f.relayout = f.neededWidth > cw || f.neededHeight > ch;
    f.contentWidth = f.neededWidth > f.availableWidth ? f.neededWidth : f.availableWidth;
    f.contentHeight = f.neededHeight > f.availableHeight ? f.neededHeight : f.availableHeight;
    return f;
}

bool LEmbeddedScrollerAdjust(bool wanted, bool shownBefore, bool shownNow, int sw, int& size)
{
    if (!wanted || shownBefore == shownNow) return false;
    // Without a change since before the layout, size already accounts for the scroller.
    size += shownNow ? -sw : sw;
    return true;
}
