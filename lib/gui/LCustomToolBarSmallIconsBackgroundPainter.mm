#import "gui/LCustomToolBarSmallIconsBackgroundPainter.h"

#include "gui/LPaintSurface.h"

LCustomToolBarSmallIconsBackgroundPainter::~LCustomToolBarSmallIconsBackgroundPainter()
{
    DestroyPaintControl();
    [retainedView release];
}

void LCustomToolBarSmallIconsBackgroundPainter::Init(LWindow& window, int cid)
{
    LPaintControl::Init(window, cid);
    [retainedView release];
    retainedView = [view retain];
    Update();
}

void LCustomToolBarSmallIconsBackgroundPainter::Paint(LPaintContext& ctx)
{
    int w = 0, h = 0;
    ctx.GetClientAreaDimensions(w, h);
    LPaintSurface::_FillRectGradient(ctx, LGuiRGBA(160, 160, 160, 255), LGuiRGBA(170, 170, 170, 255), true, 0, 0, w, h);
}
