#import "gui/LPaintBackground.h"

#include <math.h>

#import "gui/LPaintComposite.h"
#include "gui/LMacWindow.h"
#include "gui/LWindow.h"

LPaintBackground::~LPaintBackground() { LCGContextRelease(surface); }

void LPaintBackground::UpdateSizeAndPaint()
{
    NSView* content = pWindow ? pWindow->GetContentView() : nil;
    if (content == nil) return;
    double s = LMacWindow::GetBackingScaleFactor(content);
    NSSize f = [content frame].size;
    int w = (int)(f.width * s + 0.5), h = (int)(f.height * s + 0.5);
    if (!bForce && w == width && h == height) return;
    width = w;
    height = h;
    EvSizeChanged(w, h);
}

void LPaintBackground::PaintPass(LCGContextRef cg, NSRect dirty, double scale)
{
    LCGContextSaveGState(cg);
    if (scale > 1) LCGContextScaleCTM(cg, 1 / scale, 1 / scale);
    LPaintContext ctx;
    ctx.cg = cg;
    ctx.view = pWindow ? pWindow->GetContentView() : nil;
    ctx.rect.x = dirty.origin.x * scale;
    ctx.rect.y = dirty.origin.y * scale;
    ctx.rect.width = dirty.size.width * scale;
    ctx.rect.height = dirty.size.height * scale;
    ctx.initialTransform = LCGContextGetCTM(cg);
    Paint(ctx);
    LCGContextRestoreGState(cg);
    bForce = false;
}

void LPaintBackground::EvPaint(NSGraphicsContext* context, NSRect dirty)
{
    NSView* content = pWindow ? pWindow->GetContentView() : nil;
    if (content == nil || [content superview] == nil || pWindow->IsClosing()) return;
    double scale = LMacWindow::GetBackingScaleFactor(content);
    LPaintCompositePass pass;
    if (!pass.Begin(&surface, content, dirty, scale)) return;
    PaintPass(surface, pass.dirty, scale);
    pass.End(surface, content);
    (void)context;
}
