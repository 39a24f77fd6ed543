#import "gui/LCustomToolBarSmallIconsBackgroundPainter.h"

#import "cocoa/LAssociatedData.h"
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
    // The buttons lie over the bar as its siblings, and this platform does not redraw a view
    // above one that was drawn: they are asked to draw again after it.
    NSView* bar = view;
    NSView* parent = [bar superview];
    if (parent == nil) return;
    NSRect frame = [bar frame];
    for (NSView* sibling in [parent subviews])
        if (sibling != bar && NSIntersectsRect([sibling frame], frame) &&
            [LAssociatedData getDataForObject:sibling
                                      withKey:&kLToolBarMaxDataKey] != 0)
            [sibling setNeedsDisplay:YES];
}
