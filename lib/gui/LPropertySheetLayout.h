// The geometry of a property sheet and the OK check over its pages. Plain C++: the sheet's
// window and tab view sit behind LPropertySheetTabs.
#pragma once

#include "gui/LTabViewMetrics.h"

// v + 0.5 truncated: half-up rounding of a positive product of a factor and a cell size.
inline int LSheetRnd(float v) { return (int)(v + 0.5f); }

struct LPropertySheetLayout {
    int windowWidth = 0, windowHeight = 0;  // client area, pixels
    int tabX = 0, tabY = 0, tabWidth = 0, tabHeight = 0;
};

// labelWidths: each tab label's width in the tab view's font, in points. cw and ch: the
// sheet's character cell in pixels; scale: its backing scale; the page size in points.
LPropertySheetLayout LPropertySheetComputeLayout(const LTabViewMetrics& metrics, double scale, float cw, float ch,
                                                 const double* labelWidths, int labelCount, int pageWidth,
                                                 int pageHeight);

// A page's size in points: the generated size, or what its layout table needs (pixels at
// scale) when that is more.
void LPropertyPageSizePoints(int genWidth, int genHeight, int tableWidthPx, int tableHeightPx, double scale,
                             int& width, int& height);

// The tabs and pages of a sheet as the OK check sees them.
class LPropertySheetTabs {
public:
    virtual ~LPropertySheetTabs() {}
    virtual int TabCount() = 0;
    // False: the tab has no page view.
    virtual bool HasPage(int index) = 0;
    virtual bool IsVisited(int index) = 0;
    virtual bool PageOk(int index) = 0;
    virtual void SelectTab(int index) = 0;
};

// OK of the sheet: every visited page in tab order is asked; the first that refuses is
// selected and the answer is false. A tab without a page refuses too. No tabs: true.
bool LPropertySheetAskVisitedPages(LPropertySheetTabs& tabs);
