#import "gui/LCommandLinkButton.h"

#include <math.h>
#include <string.h>

#import "cocoa/LCocoaCommandLinkButton.h"
#import "cocoa/LCocoaMouseCaptureImpl.h"
#include "foundation/LUnicode.h"
#include "gui/LMacWindow.h"
#include "gui/LWindow.h"

namespace {

int RoundHalfUp(double v) { return (int)(v + 0.5); }

// A platform colour as 8-bit calibrated RGB, components truncated; black when unavailable.
LGuiColorAlpha ColourOf(NSColor* c)
{
    NSColor* rgb = [c colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
    if (rgb == nil) return LGuiRGBA(0, 0, 0, 255);
    return LGuiRGBA((uint8_t)([rgb redComponent] * 255), (uint8_t)([rgb greenComponent] * 255),
                    (uint8_t)([rgb blueComponent] * 255), 255);
}

void SetStroke(LCGContextRef cg, const LGuiColorAlpha& c)
{
    double v[4];
    LGuiColorComponents(c, v);
    LCGContextSetRGBStrokeColor(cg, v[0], v[1], v[2], v[3]);
    LCGContextSetLineWidth(cg, 1);
    LCGContextSetLineDash(cg, 0, nullptr, 0);
}

}  // namespace

LCommandLinkButton* LCommandLinkButton::AddCommandLink(LWindow& window, int cid, const char* title, const char* desc)
{
    NSView* content = window.GetContentView();
    if (content == nil) return nullptr;
    LCocoaCommandLinkButton* v = [[LCocoaCommandLinkButton alloc] initWithRect:NSMakeRect(0, 0, 500, 30)
                                                                           cid:cid
                                                                    llibWindow:&window];
    [content addSubview:v];
    [v release];
    LCommandLinkButton* b = new LCommandLinkButton;
    [v setCmdLinkBtn:b];
    b->Init(window, cid, title, desc);
    return b;
}

void LCommandLinkButton::Init(LWindow& window, int cid, const char* t, const char* d)
{
    if (window.GetControlHandle(cid) == nil) return;
    utf8strlcpy(title, t ? t : "", sizeof title);
    utf8strlcpy(description, d ? d : "", sizeof description);
    LPaintControl::Init(window, cid);
}

LCommandLinkButton::Metrics LCommandLinkButton::GetMetrics() const
{
    double cw = pWindow ? pWindow->charWidthPixels : 8, ch = pWindow ? pWindow->charHeightPixels : 17;
    return Metrics{RoundHalfUp(0.25 * cw), RoundHalfUp(1.2 * cw), RoundHalfUp(1.25 * cw), RoundHalfUp(1.5 * cw), RoundHalfUp(0.59 * ch), RoundHalfUp(62 * cw)};
}

void LCommandLinkButton::SetFontSize(LPaintContext& ctx, bool big) const
{
    LPlatformFont f = LPaintContextDefaultFont();  // the control's own font, in pixels
    f.pixelSize *= backingScale * (big ? 1.25 : 0.85);
    ctx.secondFont = ctx.font;
    ctx.font = f;
}

void LCommandLinkButton::MeasureParts(LPaintContext& ctx, const Metrics& k, int& tw, int& th, int& D, int& dh) const
{
    LDrawTextFormat one;  // left, top, one line, no trimming
    LDrawTextFormat wrap;
    wrap.wrapping = 1;
    LBoundingBox2T<float> unbounded;
    float w = 0, h = 0;
    SetFontSize(ctx, true);
    LPaintSurface::MeasureText(ctx, w, h, title, unbounded, one);
    tw = (int)ceil(w);
    LBoundingBox2T<float> titleBox;
    titleBox.right = (float)tw;
    titleBox.bottom = 2147483648.0f;
    LPaintSurface::MeasureText(ctx, w, h, title, titleBox, wrap);
    th = (int)ceil(h);
    if (!title[0]) {  // an empty title still has its line
        LPaintSurface::MeasureText(ctx, w, h, " ", unbounded, one);
        th = (int)ceil(h);
    }
    ctx.font = ctx.secondFont;
    SetFontSize(ctx, false);
    LPaintSurface::MeasureText(ctx, w, h, description, unbounded, one);
    int dw = (int)ceil(w);
    D = dw + k.gap < k.wrapMax ? dw + k.gap : k.wrapMax;
    LBoundingBox2T<float> descBox;
    descBox.right = (float)D;
    descBox.bottom = 2147483648.0f;
    LPaintSurface::MeasureText(ctx, w, h, description, descBox, wrap);
    dh = (int)ceil(h);
    ctx.font = ctx.secondFont;
}

void LCommandLinkButton::MeasureCommandLinkButtonSizePixels(int& w, int& h) const
{
    w = h = 0;
    if (pWindow == nullptr) return;
    LPaintContext ctx;
    ctx.view = view;
    Metrics k = GetMetrics();
    int tw, th, D, dh;
    MeasureParts(ctx, k, tw, th, D, dh);
    w = (D > tw ? D : tw) + 2 * (k.m + k.bullet + k.indent);
    h = th + dh + 2 * k.m + 3 * k.row;
}

void LCommandLinkButton::MeasureCommandLinkButtonSizePixels(LWindow& window, int cid, int& w, int& h)
{
    w = h = 0;
    NSView* v = window.GetControlHandle(cid);
    if (![v isKindOfClass:[LCocoaCommandLinkButton class]]) return;
    LCommandLinkButton* b = [(LCocoaCommandLinkButton*)v cmdLinkBtn];
    if (b) b->MeasureCommandLinkButtonSizePixels(w, h);
}

void LCommandLinkButton::EvMouseIn()
{
    bHover = true;
    Update();
}

void LCommandLinkButton::EvMouseOut()
{
    bHover = false;
    bPressed = false;
    Update();
}

// The button holds the mouse while pressed: this platform reports leaving a view only when
// the button is released, so moves outside are what tell that the press left.
void LCommandLinkButton::EvLButtonDown(int, int)
{
    bPressed = true;
    SetCapture();
    Update();
}

void LCommandLinkButton::EvMouseMove(int x, int y)
{
    bool inside = x >= 0 && x < width && y >= 0 && y < height;
    if (!inside && mouseHandler.HoldsCapture() && (bHover || bPressed)) EvMouseOut();
}

void LCommandLinkButton::EvLButtonUp(int x, int y)
{
    bool inside = x >= 0 && x < width && y >= 0 && y < height;
    if (bPressed && inside && pWindow != nullptr && view != nil) pWindow->PostCommand((int)[view tag]);
    bPressed = false;
    if (mouseHandler.HoldsCapture()) [[LCocoaMouseCaptureImpl sharedMouseCapture] releaseCapture];
    bHover = inside;
    Update();
}

void LCommandLinkButton::Paint(LPaintContext& ctx)
{
    if (pWindow == nullptr) return;
    LCGContextRef cg = ctx.cg;
    Metrics k = GetMetrics();
    int W = width, H = height, m = k.m;
    if (bHover) {
        uint8_t g = bPressed ? 200 : 225;
        LPaintSurface::FillRect(ctx, LGuiSolidBrush(LGuiRGBA(g, g, g, 255)), (float)m, (float)m, (float)(W - 2 * m),
                                (float)(H - 2 * m));
    }
    LGuiColorAlpha frame = ColourOf([NSColor windowFrameColor]);
    LGuiColorAlpha light = ColourOf([NSColor lightGrayColor]);
    LGuiColorAlpha text = ColourOf([NSColor controlTextColor]);

    SetStroke(cg, bHover || bPressed ? frame : light);
    double right = W - 1.5, bottom = H - 1.5, midX = (W - 1) / 2.0, midY = (H - 1) / 2.0;
    LCGContextBeginPath(cg);
    LCGContextMoveToPoint(cg, 0.5, midY);
    LCGContextAddArcToPoint(cg, 0.5, 0.5, midX, 0.5, m);
    LCGContextAddArcToPoint(cg, right, 0.5, right, midY, m);
    LCGContextAddArcToPoint(cg, right, bottom, midX, bottom, m);
    LCGContextAddArcToPoint(cg, 0.5, bottom, 0.5, midY, m);
    LCGContextClosePath(cg);
    LCGContextStrokePath(cg);

    SetStroke(cg, text);
    int tw, th, D, dh;
    MeasureParts(ctx, k, tw, th, D, dh);
    SetFontSize(ctx, true);
    int y0 = k.row + m;
    int d = k.bullet, x0 = k.indent + m;
    LPaintSurface::FillEllipse(ctx, (float)x0, (float)(y0 + (th - d) / 2), (float)d, (float)d,
                               LGuiSolidBrush(LGuiRGBA(64, 64, 64, 255)));
    int x1 = x0 + k.indent + d;
    LPaintSurface::_DrawText(ctx, title, (float)x1, (float)y0, 2147483648.0f, 2147483648.0f, 0, 0, 0, 0, false);
    ctx.font = ctx.secondFont;
    if (bHover || bPressed) LPaintSurface::DrawLine(ctx, x1, y0 + th, x1 + tw, y0 + th);
    SetFontSize(ctx, false);
    LPaintSurface::_DrawText(ctx, description, (float)(x1 + k.gap), (float)(y0 + th + k.row), (float)D, (float)dh, 0, 0, 1,
                             0, false);
    ctx.font = ctx.secondFont;
}
