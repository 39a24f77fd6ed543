/*
 * Truncates origin and size separately: x 1.6, w 2.6 gives right 3, not 4.
 */
#include "gui/LGuiGeometry.h"

LRectangle LRectangleFromReal(const LRectReal& r)
{
    LRectangle out;
    out.left = static_cast<int>(r.x);
    out.top = static_cast<int>(r.y);
    out.right = out.left + static_cast<int>(r.w);
    out.bottom = out.top + static_cast<int>(r.h);
    return out;
}
