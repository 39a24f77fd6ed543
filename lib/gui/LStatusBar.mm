#include "gui/LStatusBar.h"

#include <math.h>
#include <string.h>

#include "LPlatformBackingScale.h"
#include "foundation/LUnicode.h"
#include "gui/LGuiBrush.h"
#include "gui/LMacWindow.h"
#include "gui/LPaintImage.h"
#include "gui/LStatusBarParts.h"
#include "gui/LWindow.h"

namespace {

LGuiColorAlpha LStatusBarColour(NSColor* colour)
{
    NSColor* rgb = [colour colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
    if (rgb == nil) return LGuiRGBA(0, 0, 0, 255);
    CGFloat r = 0, g = 0, b = 0, a = 1;
    [rgb getRed:&r green:&g blue:&b alpha:&a];
    return LGuiRGBA((uint8_t)lround(r * 255), (uint8_t)lround(g * 255), (uint8_t)lround(b * 255), 255);
}

int LStatusBarRound(double v) { return (int)(v + 0.5); }

}  // namespace

// ---- LStatusBarPainter ----

void LStatusBarPainter::EvMouseOut()
{
    if (pOwner) pOwner->EvMouseOut();
}

void LStatusBarPainter::EvMouseMove(int x, int y)
{
    if (pOwner) pOwner->EvMouseMove(x, y);
}

void LStatusBarPainter::EvLButtonUp(int x, int y)
{
    if (pOwner) pOwner->EvLButtonUp(x, y);
}

void LStatusBarPainter::EvDisplayScaleFactorChanged(double)
{
    if (pOwner) pOwner->MakeFont();
}

void LStatusBarPainter::Paint(LPaintContext& ctx)
{
    if (pWindow == nullptr || pOwner == nullptr) return;
    NSView* bar = pWindow->GetControlHandle(LStatusBar::kControlId);
    if (bar == nil || [bar superview] == nil || [bar isHidden]) return;
    bool enabled = pWindow->IsWindowEnabled();
    if (enabled && ctx.rect.x != 0) Update();
    LGuiSolidBrush fill(LGuiRGBA(200, 200, 200, 255));
    LPaintSurface::FillRect(ctx, fill, (float)ctx.rect.x, (float)ctx.rect.y, (float)ctx.rect.width, (float)ctx.rect.height);
    if (ctx.rect.y == 0) {
        LGuiSolidBrush line(LStatusBarColour(enabled ? [NSColor windowFrameColor] : [NSColor lightGrayColor]));
        LPaintSurface::FillRect(ctx, line, (float)ctx.rect.x, 0, (float)ctx.rect.width, 1);
    }
    // The frame's text colour where it reads on the bar (this platform's is white, for its
    // dark title bars: the control text colour then).
    LGuiColorAlpha text = LStatusBarColour([NSColor windowFrameTextColor]);
    if ((text.rgb.red >> 8) + (text.rgb.green >> 8) + (text.rgb.blue >> 8) > 3 * 128)
        text = LStatusBarColour([NSColor controlTextColor]);
    ctx.textColour = text;
    if (NSFont* f = pOwner->font.font) {
        const char* family = [[f familyName] UTF8String];
        utf8strlcpy(ctx.font.family, family ? family : "", sizeof ctx.font.family);
        ctx.font.pixelSize = [f pointSize];
    }
    double cw = pWindow->charWidthPixels, ch = pWindow->charHeightPixels;
    int u = LStatusBarRound(cw * 1.25), s = (int)(16 * backingScale), v = LStatusBarRound(ch * 0.42);
    int barHeight = LStatusBar::StatusBarHeight(bar);
    double areaLeft = ctx.rect.x, areaRight = ctx.rect.x + ctx.rect.width;
    int l = 0;
    for (int i = 0; i < pOwner->partCount; i++) {
        const LStatusBar::Part& part = pOwner->parts[i];
        int t = part.width;
        if (l + u + t < areaLeft) {
            l += t;
            continue;
        }
        if (l + u > areaRight) break;
        int x = l + u;
        if (part.icon != nil) {
            if (LCGImageRef image = LPaintCreateImageFromNSImage(part.icon)) {
                LCGRect r = LCGRectMake(x, v, s, s);
                LCGContextDrawImageUpright(ctx.cg, r, image, LCGRectMake(0, 0, LCGImageGetWidth(image), LCGImageGetHeight(image)), 1.0);
                LCGImageRelease(image);
            }
            x += s + LStatusBarRound(cw * 0.7);
        }
        if (t - u > 0 && part.text[0])
            LPaintSurface::_DrawText(ctx, part.text, (float)x, (float)v, (float)(t - u), (float)barHeight, kLAlignLeft, kLAlignTop,
                                     kLTextSingleLine, kLTrimEllipsis, true);
        l += t;
    }
}

// ---- LStatusBar ----

LStatusBar::LStatusBar() { painter.pOwner = this; }

LStatusBar::~LStatusBar()
{
    for (Part& part : parts) {
        [part.icon release];
        part.icon = nil;
    }
    painter.DestroyPaintControl();
}

void LStatusBar::MakeFont()
{
    if (contentView == nil) return;
    font = LGuiFont::CreateFromDialog(contentView, 0, false, false);
    painter.Update();
}

void LStatusBar::StatusBarInit(NSView* view, bool)
{
    if (view == nil) return;
    LWindow* window = LMacWindow::GetWindowFromView(view);
    if (window == nullptr) return;
    if (window->GetControlHandle(kControlId) == nil) window->AddPaintControl(kControlId, 0, 0, 0, 0, LPaintControlFlags());
    painter.Init(*window, kControlId);
    contentView = view;
    font = LGuiFont::CreateFromDialog(view, 0, false, false);
    int w = 0, h = 0;
    window->GetClientSizeMinusToolbarMinusStatusBar(w, h);
    partCount = 1;
    parts[0].width = w;
    int clientW = 0, clientH = 0;
    window->GetClientSize(clientW, clientH);
    StatusBarLayout(view, clientW, clientH);
}

void LStatusBar::StatusBarSetParts(int n, const int* rightEdges)
{
    if (painter.view == nil || painter.pWindow == nullptr || rightEdges == nullptr) return;
    if (n < 0) n = 0;
    partCount = n < kMaximumParts ? n : kMaximumParts;
    double scale = LMacWindow::GetBackingScaleFactor(painter.view);
    int total = (int)([painter.view bounds].size.width * (scale > 1 ? scale : 1));
    int widths[kMaximumParts];
    LStatusBarWidthsFromEdges(partCount, rightEdges, total, widths);
    for (int i = 0; i < partCount; i++)
        parts[i].width = widths[i];
    painter.Update();
}

void LStatusBar::StatusBarSetText(const char* text, int part)
{
    if (text == nullptr || part < 0 || part >= kMaximumParts || painter.view == nil) return;
    utf8strlcpy(parts[part].text, text, sizeof parts[part].text);
    if (part >= partCount) partCount = part + 1;
    painter.Update();
}

void LStatusBar::StatusBarSetIcon(NSImage* icon, int part)
{
    if (part < 0 || part >= partCount) return;
    [icon retain];
    [parts[part].icon release];
    parts[part].icon = icon;
    painter.Update();
}

int LStatusBar::StatusBarHeight(NSView* view)
{
    LWindow* window = view ? LMacWindow::GetWindowFromView(view) : nullptr;
    if (window == nullptr) window = LMacWindow::GetControlParent(view);
    if (window == nullptr || window->GetControlHandle(kControlId) == nil) return 0;
    return (int)(30 * window->GetBackingScaleFactor());
}

void LStatusBar::StatusBarLayout(NSView* view, int w, int& h)
{
    LWindow* window = view ? LMacWindow::GetWindowFromView(view) : nullptr;
    if (window == nullptr) window = LMacWindow::GetControlParent(view);
    if (window == nullptr || window->GetControlHandle(kControlId) == nil) return;
    int barHeight = StatusBarHeight(view);
    window->MoveControlPixels(kControlId, 0, h - barHeight, w, barHeight);
    h -= barHeight;
}

void LStatusBar::EvMouseMove(int x, int)
{
    if (painter.view == nil) return;
    int widths[kMaximumParts];
    for (int i = 0; i < partCount; i++)
        widths[i] = parts[i].width;
    int i = LStatusBarPartAt(widths, partCount, x);
    if (i >= 0) {
        if (parts[i].tooltip[0]) {
            [painter.view setToolTip:[NSString stringWithUTF8String:parts[i].tooltip]];
            bTooltipShown = true;
        }
        return;
    }
    if (bTooltipShown) EvMouseOut();
}

void LStatusBar::EvMouseOut()
{
    if (!bTooltipShown) return;
    [painter.view setToolTip:nil];
    bTooltipShown = false;
}

void LStatusBar::EvLButtonUp(int x, int)
{
    if (painter.pWindow == nullptr) return;
    int widths[kMaximumParts];
    for (int i = 0; i < partCount; i++)
        widths[i] = parts[i].width;
    int i = LStatusBarPartAt(widths, partCount, x);
    if (i < 0 || parts[i].command == -1) return;
    painter.pWindow->Command(parts[i].command, 0);
}
