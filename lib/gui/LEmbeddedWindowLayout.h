// The size arithmetic of an embedded window's layout: what its root table needs against the
// visible area, the room its scrollers take, and the content size that results. Pixels; plain C++.
#pragma once

struct LEmbeddedLayoutFit {
    int neededWidth = 0, neededHeight = 0;        // the table's measure plus what lies outside (cw - w)
    int availableWidth = 0, availableHeight = 0;  // the visible area less a scroller that will show
    bool relayout = false;                        // the table must be laid out again in the available area
    int contentWidth = 0, contentHeight = 0;
};

// cw x ch: the visible area (scroll view frame or client size); w x h: the rectangle the table
// was laid out in; measured: the table's measure there; sw: the room a scroller takes.
LEmbeddedLayoutFit LEmbeddedLayoutFitFor(int cw, int ch, int w, int h, int measuredWidth, int measuredHeight, int sw);

// A wanted scroller that appeared (disappeared) during layout takes (gives back) sw from size.
// True when size changed.
bool LEmbeddedScrollerAdjust(bool wanted, bool shownBefore, bool shownNow, int sw, int& size);
