/*
 * Fits a stored window frame into the work area. The size is settled before the position, because
 * the limits for x and y depend on it.
 */
#include "gui/LWindowPlacement.h"

const char* const kLPlacementKeyX = "X";
const char* const kLPlacementKeyY = "Y";
const char* const kLPlacementKeyWidth = "Width";
const char* const kLPlacementKeyHeight = "Height";
const char* const kLPlacementKeyMaximized = "Maximized";

int LClampLowWins(int v, int lo, int hi)
{
    if (v > hi) v = hi;
    // Tested last so that lo wins: 5 in [10, 3] becomes 3, then 10.
    if (v < lo) v = lo;
    return v;
}

LPlacementResult LPlacementCompute(const LRectangle& area, const LPlacementStored& stored, int minWidth,
                                   int minHeight, bool defaultMaximized)
{
    LPlacementResult r;
    int aw = area.Width(), ah = area.Height();
    // Without this cut the low-wins clamp would return a size larger than the area.
    if (minWidth > aw) minWidth = aw;
    if (minHeight > ah) minHeight = ah;
    r.width = LClampLowWins(stored.width, minWidth, aw);
    r.height = LClampLowWins(stored.height, minHeight, ah);
    const char* m = stored.maximized ? stored.maximized : "";
    r.maximized = m[0] ? m[0] != '0' : defaultMaximized;
    r.x = LClampLowWins(stored.x, area.left, area.right - r.width);
    r.y = LClampLowWins(stored.y, area.top, area.bottom - r.height);
    return r;
}
