/*
 * Computes pixel geometry for the sheet from point sizes and the character cell, sizes a page in
 * points, and runs the OK check through the tabs interface.
 */
#include "gui/LPropertySheetLayout.h"

LPropertySheetLayout LPropertySheetComputeLayout(const LTabViewMetrics& metrics, double scale, float cw, float ch,
                                                 const double* labelWidths, int labelCount, int pageWidth,
                                                 int pageHeight)
{
    LPropertySheetLayout out;
    // A cell of 8 by 16 gives g 15, b 20 and margin 16.
    int g = LSheetRnd(0.94f * ch);
    int b = LSheetRnd(1.23f * ch);
    int margin = LSheetRnd(2.0f * cw);
    int tabs = 0;
    for (int i = 0; i < labelCount; i++) {
        int label = labelWidths ? (int)labelWidths[i] : 0;
        // Truncated per label, so fractions do not add up across tabs.
        tabs += (int)(scale * (label + metrics.labelPadding));
    }
    int w = (int)(scale * pageWidth);
    if (tabs > w) w = tabs;
    int p = (int)(scale * pageHeight);
    // With that cell, scale 2 and a 300 by 200 page wider than its tabs, t is 460 and the window
    // 632 by 510.
    int t = p + 4 * g;
    out.windowWidth = w + 2 * margin;
    out.windowHeight = t + 2 * g + b;
    int left = (int)(metrics.insetLeft * scale);
    int d = (int)((metrics.insetLeft + metrics.insetRight) * scale);
    // Moved left by the inset, so the tab view's content starts at the margin.
    out.tabX = margin - left;
    out.tabY = g / 2;
    out.tabWidth = w + d;
    out.tabHeight = t;
    return out;
}

void LPropertyPageSizePoints(int genWidth, int genHeight, int tableWidthPx, int tableHeightPx, double scale,
                             int& width, int& height)
{
    // Also keeps a zero scale out of the divisions.
    if (scale < 1.0) scale = 1.0;
    int tw = (int)(tableWidthPx / scale + 0.5);
    int th = (int)(tableHeightPx / scale + 0.5);
    width = genWidth > tw ? genWidth : tw;
    height = genHeight > th ? genHeight : th;
}

bool LPropertySheetAskVisitedPages(LPropertySheetTabs& tabs)
{
    int n = tabs.TabCount();
    for (int i = 0; i < n; i++) {
        if (!tabs.HasPage(i)) return false;
        if (tabs.IsVisited(i) && !tabs.PageOk(i)) {
            tabs.SelectTab(i);
            return false;
        }
    }
    return true;
}
