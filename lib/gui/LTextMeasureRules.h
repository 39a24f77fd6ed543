// The arithmetic of text measures: points to device pixels, and the height of wrapped lines
// with the line spacing that static texts get (a third of the point size, rounded down).
// Plain C++.
#pragma once

// ceil(scale x points); 0 for a width of 0 or less.
int LTextPixelsFromPoints(double points, double scale);
// The height in points of lines (n) of a font of pointSize: n x size + (n + 1) x floor(size / 3);
// 0 for no lines.
double LTextLinesHeightPoints(int lines, double pointSize);
