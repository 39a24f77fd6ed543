#import "gui/LSmallToolBarButton.h"

#import "cocoa/LCocoaMouseCaptureImpl.h"
#import "cocoa/LCocoaPaintControlImpl.h"
#include "gui/LBitmapVariationHelper.h"
#include "gui/LGuiIcon.h"
#include "gui/LGuiImage.h"
#include "gui/LPaintImage.h"
#include "gui/LPaintSurface.h"
#include "gui/LWindow.h"

LSmallToolBarButton::~LSmallToolBarButton()
{
    DestroyPaintControl();
    [retainedView release];
    LCGImageRelease(imgNormal);
    LCGImageRelease(imgPressed);
    LCGImageRelease(imgDisabled);
}

void LSmallToolBarButton::Init(LWindow& window, int command, int iconId)
{
    LPaintControl::Init(window, command);
    if (view == nil) return;
    [retainedView release];
    retainedView = [view retain];
    LGuiIcon icon(iconId);
    LCGImageRelease(imgNormal);
    LCGImageRelease(imgPressed);
    LCGImageRelease(imgDisabled);
    imgNormal = LPaintCreateImageFromNSImage(icon.image);
    imgPressed = icon.image ? LPaintCreateImageFromNSImage(LBitmapVariationHelper::CreatePressed(icon.image)) : nullptr;
    imgDisabled = icon.image ? LPaintCreateImageFromNSImage(LBitmapVariationHelper::CreateDisabled(icon.image)) : nullptr;
    Update();
}

bool LSmallToolBarButton::IsEnabled() const
{
    return [view isKindOfClass:[LCocoaPaintControlImpl class]] && [(LCocoaPaintControlImpl*)view isEnabled];
}

// The button holds the mouse while pressed: this platform reports leaving a view only when the
// button is released, so a move outside is what tells that the press left.
void LSmallToolBarButton::EvLButtonDown(int, int)
{
    if (!IsEnabled()) return;
    bPressed = true;
    SetCapture();
    Update();
}

void LSmallToolBarButton::EvMouseMove(int x, int y)
{
    bool inside = x >= 0 && x < width && y >= 0 && y < height;
    if (!inside && bPressed && mouseHandler.HoldsCapture()) EvMouseOut();
}

void LSmallToolBarButton::EvLButtonUp(int, int)
{
    if (bPressed && pWindow != nullptr && view != nil) pWindow->PostCommand((int)[view tag]);
    bPressed = false;
    if (mouseHandler.HoldsCapture()) [[LCocoaMouseCaptureImpl sharedMouseCapture] releaseCapture];
    Update();
}

void LSmallToolBarButton::EvMouseOut()
{
    bPressed = false;
    if (mouseHandler.HoldsCapture()) [[LCocoaMouseCaptureImpl sharedMouseCapture] releaseCapture];
    Update();
}

void LSmallToolBarButton::Paint(LPaintContext& ctx)
{
    int w = 0, h = 0;
    ctx.GetClientAreaDimensions(w, h);
    int side = w - 6;
    if (bPressed) {
        LPaintSurface::_FillRectGradient(ctx, LGuiRGBA(160, 160, 160, 255), LGuiRGBA(210, 210, 210, 255), true, 0, 0, w,
                                         h);
        LGuiImage(imgPressed).Draw(ctx.cg, 3, 3, side, side);
        LPaintSurface::DrawFrameAA(ctx, LGuiRGB(130, 130, 130), 0.5f, 0.5f, (float)w - 1, (float)h - 1, 1);
        return;
    }
    LCGImageRef image = (bDrawEnabled && IsEnabled()) ? imgNormal : imgDisabled;
    if (image) LGuiImage(image).Draw(ctx.cg, 3, 3, side, side);
}
