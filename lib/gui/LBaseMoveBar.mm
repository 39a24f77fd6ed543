#import "gui/LBaseMoveBar.h"

#include <math.h>

#import "cocoa/LCocoaMouseCaptureImpl.h"
#import "cocoa/LCocoaFrameworkCalls.h"
#import "cocoa/LMacWindowManager.h"
#include "gui/LGuiCursor.h"
#include "gui/LMacWindow.h"
#include "gui/LWindow.h"

LBaseMoveBar::~LBaseMoveBar()
{
    LGuiCursor::Restore();
    DestroyPaintControl();
}

void LBaseMoveBar::Init(LWindow& window, int id, int start, int length)
{
    window.AddPaintControl(id, 0, 0, 0, 0, LPaintControlFlags());
    LPaintControl::Init(window, id);
    lineStart = start;
    lineLength = length;
}

void LBaseMoveBar::SetLineBounds(int start, int length)
{
    lineStart = start;
    lineLength = length;
    SetControlPosition(position);
}

int LBaseMoveBar::GetThickness() const
{
    if (pWindow == nullptr) return 8;
    return (int)(pWindow->charWidthPixels + 0.5);
}

void LBaseMoveBar::GetBounds(int& lo, int& hi)
{
    int max = GetMaxControlPosition();
    lo = (int)(max * minFraction);
    hi = (int)(max * maxFraction);
}

void LBaseMoveBar::UpdateRatio()
{
    if (extent != 0 && position != INT_MAX) ratio = (double)position / extent;
}

void LBaseMoveBar::EvSize(int newExtent)
{
    if (newExtent <= 0 || view == nil) return;
    extent = newExtent;
    if (ratio != 0) {
        double p = ratio * extent;
        SetControlPosition(p >= INT_MAX - 1 ? INT_MAX - 1 : (p <= INT_MIN ? INT_MIN : (int)p));
    } else {
        UpdateRatio();  // nothing while the bar is not placed
    }
}

void LBaseMoveBar::SetControlPosition(int pos)
{
    if (view == nil) return;
    int lo, hi;
    GetBounds(lo, hi);
    position = lo >= pos ? lo : (pos < hi ? pos : hi);
    NSView* parent = (pWindow && pWindow->bTopLevel) ? pWindow->GetContentView() : [[view window] contentView];
    if (parent != nil && [view superview] == parent && [[parent subviews] lastObject] != view) {
        [view retain];
        [view removeFromSuperview];
        [parent addSubview:view];
        [view release];
    }
}

void LBaseMoveBar::Paint(LPaintContext& ctx)
{
    if (view == nil || pWindow == nullptr) return;
    if ([view respondsToSelector:@selector(isEnabled)] && ![(id)view isEnabled]) return;
    LGuiSolidBrush grey(LGuiRGBA(128, 128, 128, 255));
    if (mouseHandler.HoldsCapture()) {
        LPaintSurface::FillRect(ctx, grey, 0, 0, (float)((int)ctx.rect.width + 1), (float)((int)ctx.rect.height + 1));
        return;
    }
    int t = GetThickness();
    int L = lineLength;
    if (L == 0) {
        int w = 0, h = 0;
        pWindow->GetWindowSize(w, h);
        L = bVertical ? h : w;
    }
    int s = t / 2, o = (t - t / 2) / 2, m = (L - t) / 2;
    if (bVertical)
        LPaintSurface::FillRect(ctx, grey, (float)o, (float)(o + m), (float)s, (float)s);
    else
        LPaintSurface::FillRect(ctx, grey, (float)(o + m), (float)o, (float)s, (float)s);
}

void LBaseMoveBar::EvLButtonDown(int, int)
{
    if (view == nil) return;
    SetCapture();
    Update();
}

void LBaseMoveBar::SetArrow()
{
    LGuiCursor::Restore();
    bCursorShown = false;
}

void LBaseMoveBar::EvMouseMove(int x, int y)
{
    if (view == nil) return;
    if (mouseHandler.HoldsCapture() && pWindow != nullptr) {
        NSView* content = pWindow->GetContentView();
        double scale = LMacWindow::GetBackingScaleFactor(view);
        NSPoint corner = [view isFlipped] ? NSMakePoint(0, 0) : NSMakePoint(0, [view frame].size.height);
        NSPoint origin = [view convertPoint:corner toView:content];
        int ox = (int)(origin.x * scale + 0.5), oy = (int)(origin.y * scale + 0.5);
        SetControlPosition(x + ox, y + oy + pWindow->GetToolBarHeightPixels());
        UpdateRatio();
        if (!LCocoaWindowIsEmbedded(pWindow) && pWindow->windowManager != nil) [pWindow->windowManager relayoutControls];
    }
    int lo, hi;
    GetBounds(lo, hi);
    bCursorShown = true;
    if (position == lo && position == hi) {
        SetArrow();
        return;
    }
    LGuiCursor::UnhideIfHidden();
    NSCursor* c;
    if (!bVertical)
        c = position <= lo ? [NSCursor resizeDownCursor] : (position >= hi ? [NSCursor resizeUpCursor] : [NSCursor resizeUpDownCursor]);
    else
        c = position <= lo ? [NSCursor resizeRightCursor] : (position >= hi ? [NSCursor resizeLeftCursor] : [NSCursor resizeLeftRightCursor]);
    [c set];
}

void LBaseMoveBar::EvLButtonUp(int x, int y)
{
    if (view == nil || pWindow == nullptr) return;
    int t = GetThickness();
    bool outside = bVertical ? (x < 0 || x > t) : (y < 0 || y > t);
    if (bCursorShown && outside) SetArrow();
    if (mouseHandler.HoldsCapture()) [[LCocoaMouseCaptureImpl sharedMouseCapture] releaseCapture];
    Update();
    UpdateRatio();
}

void LBaseMoveBar::EvMouseOut() { SetArrow(); }

// ---- LHMoveBar ----

void LHMoveBar::SetControlPosition(int pos)
{
    LBaseMoveBar::SetControlPosition(pos);
    if (view == nil || pWindow == nullptr) return;
    int length = lineLength;
    if (length < 1) {
        int w = 0, h = 0;
        pWindow->GetWindowSize(w, h);
        length = w;
    }
    NSRect before = [view frame];
    pWindow->MoveControlPixels(view, lineStart, position, length, GetThickness());
    if (!NSEqualRects(before, [view frame])) [[view superview] setNeedsDisplayInRect:before];  // the strip it left
}

int LHMoveBar::GetMaxControlPosition()
{
    if (extent > 0) return extent;
    if (pWindow == nullptr) return 0;
    int w = 0, h = 0;
    pWindow->GetWindowSize(w, h);
    if (pWindow->bTopLevel) {
        h -= LMacWindow::GetTitleBarHeightPixels(pWindow->GetContentView());
        if (pWindow->GetControlHandle(800) != nil) h -= (int)(30 * backingScale);
    }
    return h;
}
