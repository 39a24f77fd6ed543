/*
 * Turns right edges into part widths, and finds the part under x by summing those widths again.
 */
#include "gui/LStatusBarParts.h"

void LStatusBarWidthsFromEdges(int n, const int* edges, int total, int* widths)
{
    int left = total, given = 0;
    for (int i = 0; i < n; i++) {
        int w;
        if (edges[i] == -1) {
            w = left;
        } else {
            // With total 500, the edges 100, 250, -1 give widths 100, 150, 250.
            w = edges[i] - given;
            if (w < 0) w = 0;
        }
        widths[i] = w;
        given += w;
        left -= w;
    }
}

int LStatusBarPartAt(const int* widths, int count, int x)
{
    long long right = 0;
    for (int i = 0; i < count; i++) {
        // Parts of zero width are passed over, as their right edge adds nothing.
        right += widths[i];
        if (right > x) return i;
    }
    return -1;
}
