#include "services/LSuiteDividerControl.h"

#include "services/LTopicWindowBase.h"

void LSuiteDividerControl::Paint(LPaintContext& ctx)
{
    LPaintSurface::FillRect(ctx, LGuiSolidBrush(LGuiRGBA(kLSuiteFrameRed, kLSuiteFrameGreen, kLSuiteFrameBlue, 255)), 0, 0,
                            (float)width, (float)height);
}
