/*
 * Tells from two frames which edges moved, as a code from 1 to 8; an unchanged size gives 0, so a
 * plain move is no resize.
 */
#include "gui/LResizable.h"

int LResizeEdgeCode(const LRectReal& prev, const LRectReal& cur)
{
    bool sameW = prev.w == cur.w, sameH = prev.h == cur.h;
    bool xMoved = prev.x != cur.x, yMoved = prev.y != cur.y;
    bool originSame = !xMoved && !yMoved;
    bool rightMoved = prev.MaxX() != cur.MaxX(), topMoved = prev.MaxY() != cur.MaxY();
    if (sameW && sameH) return 0;
    if (sameW) return originSame ? 3 : 6;
    if (sameH) return originSame ? 2 : 1;
    // The tests run in order: once both origins moved the answer is 7, even if the right edge
    // moved too.
    if (xMoved && yMoved) return 7;
    if (rightMoved && yMoved) return 8;
    if (xMoved && topMoved) return 4;
    if (!xMoved && rightMoved && topMoved) return 5;
    return 0;
}
