#include "services/LSuiteLogoControl.h"

#include "gui/LPaintImage.h"
#include "gui/LWindow.h"

enum { kLogoClick = 5020,
       kLogoHover = 5021 };

void LSuiteLogoControl::Init(LWindow& window, int cid)
{
    logo.LoadFromResource("327");
    LPaintControl::Init(window, cid);
}

void LSuiteLogoControl::Paint(LPaintContext& ctx)
{
    if (!ctx.cg || !logo.HasImage()) return;
    LCGImageRef image = LPaintCreateImageFromNSImage(logo.image);
    if (!image) return;
    // The picture kept square, centred.
    int side = width < height ? width : height;
    LCGContextDrawImageUpright(ctx.cg, LCGRectMake((width - side) / 2, (height - side) / 2, side, side), image,
                               LCGRectMake(0, 0, LCGImageGetWidth(image), LCGImageGetHeight(image)), 1.0);
    LCGImageRelease(image);
}

void LSuiteLogoControl::EvLButtonUp(int x, int y)
{
    if (pWindow && x >= 0 && x < width && y >= 0 && y < height) pWindow->PostCommand(kLogoClick);
}

void LSuiteLogoControl::EvMouseMove(int, int)
{
    if (bTipAsked || !pWindow) return;
    bTipAsked = true;
    pWindow->PostCommand(kLogoHover);
}
