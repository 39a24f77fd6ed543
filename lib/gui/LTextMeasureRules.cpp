#include "gui/LTextMeasureRules.h"

#include <math.h>

int LTextPixelsFromPoints(double points, double scale)
{
    if (points <= 0) return 0;
    // A product a hair above a whole number from rounding is that number.
    double px = scale * points;
    double whole = floor(px + 1e-9);
    if (px - whole < 1e-9) return (int)whole;
    return (int)ceil(px);
}

double LTextLinesHeightPoints(int lines, double pointSize)
{
    if (lines <= 0) return 0;
    return lines * pointSize + (lines + 1) * floor(pointSize / 3);
}
