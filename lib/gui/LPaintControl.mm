#import "gui/LPaintControl.h"

#include <math.h>
#include <string.h>

#import "LPlatformBackingScale.h"
#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaMouseCaptureImpl.h"
#import "cocoa/LCocoaPaintControlImpl.h"
#import "cocoa/LCustomCocoaScrollView.h"
#import "gui/LPaintComposite.h"
#include "gui/LMacWindow.h"
#include "gui/LTimerHandler.h"
#include "gui/LWindow.h"

// The display-scale observation of one paint control.
@interface LPaintControlScaleObserver : NSObject {
@public
    LPaintControl* pControl;  // not owned; cleared before the observer goes
}
- (void)backingPropertiesChanged:(NSNotification*)note;
@end

@implementation LPaintControlScaleObserver
- (void)backingPropertiesChanged:(NSNotification*)note
{
    if (pControl == nullptr) return;
    NSView* v = pControl->view;
    if (v == nil || [v window] == nil || [note object] != [v window]) return;
    NSDictionary* info = [note userInfo];
    NSNumber* old = [info objectForKey:LPlatformBackingPropertyOldScaleFactorKey];
    NSNumber* now = [info objectForKey:LPlatformBackingPropertyNewScaleFactorKey];
    double oldScale = old ? [old doubleValue] : pControl->backingScale;
    double newScale = now ? [now doubleValue] : LMacWindow::GetBackingScaleFactor(v);
    pControl->HandleBackingScaleChange(oldScale, newScale);
}
@end

// ---- Mouse handler ----

bool LPaintControlMouseHandler::HoldsCapture() const
{
    return [[LCocoaMouseCaptureImpl sharedMouseCapture] getCapture] == this;
}

void LPaintControlMouseHandler::EvMouseIn()
{
    if (pPaintControl) pPaintControl->EvMouseIn();
}
void LPaintControlMouseHandler::EvMouseOut()
{
    if (pPaintControl) pPaintControl->EvMouseOut();
}
void LPaintControlMouseHandler::EvLButtonDown(int x, int y)
{
    if (pPaintControl) pPaintControl->EvLButtonDown(x, y);
}
void LPaintControlMouseHandler::EvDoubleClick(int x, int y)
{
    if (pPaintControl) pPaintControl->EvDoubleClick(x, y);
}
void LPaintControlMouseHandler::EvLButtonUp(int x, int y)
{
    if (pPaintControl) pPaintControl->EvLButtonUp(x, y);
}
void LPaintControlMouseHandler::EvRButtonUp(int x, int y)
{
    if (pPaintControl) pPaintControl->EvRButtonUp(x, y);
}
void LPaintControlMouseHandler::EvRButtonDown(int x, int y)
{
    if (pPaintControl) pPaintControl->EvRButtonDown(x, y);
}
void LPaintControlMouseHandler::EvMouseMove(int x, int y)
{
    if (!pPaintControl) return;
    bool inside = x >= 0 && x < pPaintControl->width && y >= 0 && y < pPaintControl->height;
    if (inside || HoldsCapture()) pPaintControl->EvMouseMove(x, y);
}
void LPaintControlMouseHandler::EvMouseHover(int x, int y)
{
    if (pPaintControl) pPaintControl->EvMouseHover(x, y);
}
void LPaintControlMouseHandler::EvMouseWheel(int x, int y, int delta)
{
    if (pPaintControl) pPaintControl->EvMouseWheel(x, y, delta);
}
void LPaintControlMouseHandler::EvMouseHWheel(int x, int y, int delta)
{
    if (pPaintControl) pPaintControl->EvMouseHWheel(x, y, delta);
}

// ---- Paint control ----

LPaintControl::LPaintControl() { mouseHandler.pPaintControl = this; }

LPaintControl::~LPaintControl()
{
    DestroyPaintControl();
    LCGContextRelease(surface);
}

NSView* LPaintControl::GetPaintView() const
{
    if (view == nil) return nil;
    if (bScrolled && [view isKindOfClass:[NSScrollView class]]) return [(NSScrollView*)view documentView];
    return view;
}

void LPaintControl::Init(LWindow& window, int cid)
{
    pWindow = &window;
    view = window.GetControlHandle(cid);
    double s = LMacWindow::GetBackingScaleFactor(view);
    backingScale = s > 1 ? s : 1;
    NSView* paintView = nil;
    if (bScrolled) {
        if ([view isKindOfClass:[LCustomCocoaScrollView class]]) paintView = [(NSScrollView*)view documentView];
    } else if ([view isKindOfClass:[LCocoaPaintControlImpl class]]) {
        paintView = view;
    }
    if (![paintView isKindOfClass:[LCocoaPaintControlImpl class]]) {
        view = nil;
        return;
    }
    LCocoaPaintControlImpl* pv = (LCocoaPaintControlImpl*)paintView;
    [pv setPaintControl:this];
    if (![pv ignoresMouseEvents]) {
        mouseHandler.pWindow = &window;
        mouseHandler.view = pv;
        [pv setMouseHandler:&mouseHandler];
    }
    UpdateSize();
    if (scaleObserver == nil) {
        LPaintControlScaleObserver* o = [[LPaintControlScaleObserver alloc] init];
        o->pControl = this;
        [[NSNotificationCenter defaultCenter] addObserver:o
                                                 selector:@selector(backingPropertiesChanged:)
                                                     name:LPlatformWindowDidChangeBackingPropertiesNotification
                                                   object:nil];
        scaleObserver = o;
    }
}

void LPaintControl::HandleBackingScaleChange(double oldScale, double newScale)
{
    if (view == nil || [view window] == nil) return;
    if ((int)(oldScale + 0.5) == (int)(newScale + 0.5)) return;
    double s = newScale > 1 ? newScale : 1;
    EvDisplayScaleFactorChanged(s);
    if (pWindow) [GetPaintView() setNeedsDisplay:YES];
    backingScale = s;
}

void LPaintControl::UpdateSize()
{
    if (view == nil || pWindow == nullptr) {
        width = height = 0;
        return;
    }
    NSSize b = [view bounds].size;
    width = (int)(b.width * backingScale);
    height = (int)(b.height * backingScale);
}

void LPaintControl::Update(int x, int y, int w, int h)
{
    if (pWindow == nullptr) return;
    double s = LMacWindow::GetBackingScaleFactor(pWindow->GetContentView());
    [GetPaintView() setNeedsDisplayInRect:NSMakeRect(x / s, y / s, w / s, h / s)];
}

void LPaintControl::Update()
{
    if (pWindow != nullptr) [GetPaintView() setNeedsDisplay:YES];
}

void LPaintControl::SetCapture()
{
    LCocoaMouseCaptureImpl* capture = [LCocoaMouseCaptureImpl sharedMouseCapture];
    if ([capture getCapture] == &mouseHandler) return;
    NSView* pv = GetPaintView();
    if (pv != nil) [capture setCapture:&mouseHandler cocoaView:pv];
}

void LPaintControl::DestroyPaintControl()
{
    if (view == nil) return;
    if (scaleObserver != nil) {
        LPaintControlScaleObserver* o = (LPaintControlScaleObserver*)scaleObserver;
        [[NSNotificationCenter defaultCenter] removeObserver:o];
        o->pControl = nullptr;
        [o release];
        scaleObserver = nil;
    }
    NSView* pv = GetPaintView();
    if (pv != nil) {
        LTimerHandlerBase* timers = (LTimerHandlerBase*)(uintptr_t)[LAssociatedData getDataForObject:pv
                                                                                             withKey:&kTimerHandlerKey];
        if (timers != nullptr) {
            [LAssociatedData setData:0 forObject:pv withKey:&kTimerHandlerKey];
            timers->TimerDestroy();
        }
    }
    if (mouseHandler.HoldsCapture()) [[LCocoaMouseCaptureImpl sharedMouseCapture] releaseCapture];
    if (mouseHandler.view != nil) mouseHandler.MouseHandlerDestroy();
    if ([pv isKindOfClass:[LCocoaPaintControlImpl class]] && [(LCocoaPaintControlImpl*)pv paintControl] == this)
        [(LCocoaPaintControlImpl*)pv setPaintControl:NULL];
    pWindow = nullptr;
    view = nil;
}

void LPaintControl::PaintPass(LCGContextRef cg, NSRect dirty, double scale)
{
    if (cg == nullptr) return;
    LCGContextSaveGState(cg);
    if (scale > 1) {
        LCGContextScaleCTM(cg, 1 / scale, 1 / scale);
        dirty.origin.x *= scale;
        dirty.origin.y *= scale;
        dirty.size.width *= scale;
        dirty.size.height *= scale;
    }
    {
        LPaintContext ctx;
        ctx.view = view;
        ctx.cg = cg;
        ctx.rect.x = dirty.origin.x - GetScrollOffsetX();
        ctx.rect.y = dirty.origin.y - GetScrollOffsetY();
        ctx.rect.width = dirty.size.width;
        ctx.rect.height = dirty.size.height;
        ctx.initialTransform = LCGContextGetCTM(cg);
        if (bDimWhenDisabled) {
            bool enabled = view != nil && (![view respondsToSelector:@selector(isEnabled)] || [(id)view isEnabled]);
            if (!enabled) LCGContextSetAlpha(cg, 0.5);
        }
        if (cornerRadius != 0) {
            double r = cornerRadius;
            double bw = view ? [view bounds].size.width * scale : width;
            double bh = view ? [view bounds].size.height * scale : height;
            double right = bw - 1, bottom = bh - 1;
            LCGContextBeginPath(cg);
            LCGContextMoveToPoint(cg, r + 1, 1);
            LCGContextAddArcToPoint(cg, right, 1, right, bottom, r);
            LCGContextAddArcToPoint(cg, right, bottom, 1, bottom, r);
            LCGContextAddArcToPoint(cg, 1, bottom, 1, 1, r);
            LCGContextAddArcToPoint(cg, 1, 1, right, 1, r);
            LCGContextClosePath(cg);
            LCGContextClip(cg);
        }
        NSArray* polygon = view ? [LAssociatedData getDataDirect:view withKey:&kPolygonPointsArrayKey] : nil;
        if ([polygon isKindOfClass:[NSArray class]] && [polygon count] > 0) {
            LCGContextBeginPath(cg);
            NSUInteger n = 0;
            for (id p in polygon) {
                if (![p isKindOfClass:[NSArray class]] || [(NSArray*)p count] < 2) continue;
                double x = [[(NSArray*)p objectAtIndex:0] doubleValue], y = [[(NSArray*)p objectAtIndex:1] doubleValue];
                if (n++ == 0)
                    LCGContextMoveToPoint(cg, x, y);
                else
                    LCGContextAddLineToPoint(cg, x, y);
            }
            LCGContextClosePath(cg);
            LCGContextClip(cg);
        }
        Paint(ctx);
    }
    LCGContextRestoreGState(cg);
}

void LPaintControl::EvPaint(NSGraphicsContext* context, NSRect dirty)
{
    if (pWindow == nullptr || view == nil) return;
    NSView* content = pWindow->GetContentView();
    if (content == nil || [content superview] == nil || pWindow->IsClosing()) return;
    NSView* pv = GetPaintView();
    LPaintCompositePass pass;
    if (!pass.Begin(&surface, pv, dirty, LMacWindow::GetBackingScaleFactor(content))) return;
    PaintPass(surface, pass.dirty, pass.scale);
    if (pWindow == nullptr || GetPaintView() != pv) {  // the painter destroyed the control
        LCGContextRestoreGState(surface);
        return;
    }
    pass.End(surface, pv);
    (void)context;
}
