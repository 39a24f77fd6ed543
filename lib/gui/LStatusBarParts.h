// The arithmetic of a status bar's parts: widths from right edges and the part under a point.
// Pixels throughout.
#pragma once

// Fills widths[0..n) from the right edges: an edge of -1 takes all the width that is left,
// any other gives edge minus the widths before it (0 when negative); each width given is
// taken from what is left of total.
void LStatusBarWidthsFromEdges(int n, const int* edges, int total, int* widths);

// The first of count parts whose right edge (running sum of the widths) lies beyond x; -1
// when none.
int LStatusBarPartAt(const int* widths, int count, int x);
