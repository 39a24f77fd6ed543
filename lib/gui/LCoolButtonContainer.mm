#import "gui/LCoolButtonContainer.h"

#import "gui/LPaintComposite.h"
#include "gui/LMacWindow.h"
#include "gui/LWindow.h"

LCoolButtonContainer::~LCoolButtonContainer()
{
    pWindow = nullptr;
    LCGContextRelease(surface);
}

bool LCoolButtonContainer::EvCoolButtonCustomDraw(int cid, NSGraphicsContext* context, NSRect rect)
{
    if (pWindow == nullptr) return false;
    NSView* v = pWindow->GetControlHandle(cid);
    if (v == nil) return false;
    double scale = LMacWindow::GetBackingScaleFactor(v);
    LPaintCompositePass pass;
    if (!pass.Begin(&surface, v, rect, scale)) return true;
    LCGContextSaveGState(surface);
    if (scale > 1) LCGContextScaleCTM(surface, 1 / scale, 1 / scale);
    LPaintContext ctx;
    ctx.cg = surface;
    ctx.view = v;
    ctx.rect.x = pass.dirty.origin.x * scale;
    ctx.rect.y = pass.dirty.origin.y * scale;
    ctx.rect.width = pass.dirty.size.width * scale;
    ctx.rect.height = pass.dirty.size.height * scale;
    ctx.initialTransform = LCGContextGetCTM(surface);
    ctx.font.pixelSize *= scale;  // the button's font, in pixels, for the call
    CoolButtonCustomDraw(ctx, cid);
    LCGContextRestoreGState(surface);
    pass.End(surface, v);
    (void)context;
    return true;
}
