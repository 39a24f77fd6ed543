#import <AppKit/AppKit.h>

#include "gui/LMouseHandler.h"

#include <math.h>

#import "LPlatformApplication.h"
#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaViewBase.h"
#include "cocoa/LCocoaFrameworkCalls.h"
#include "gui/LGuiObjCHelpers.h"
#include "gui/LWindow.h"

int LMouseWheelDelta(double d, bool precise)
{
    float f = (float)d;
    int r = (int)(f > 0 ? ceilf(f) : floorf(f));
    return precise ? r : r * 8;
}

int LMouseWheelDeltaNearest(double d, bool precise)
{
    int r = (int)lroundf((float)d);
    return precise ? r : r * 8;
}

LMouseHandler::~LMouseHandler() { MouseHandlerDestroy(); }

void LMouseHandler::MouseHandlerInit(LWindow& window)
{
    NSView* content = window.GetContentView();
    if (content == nil) return;
    pWindow = &window;
    view = content;
    if ([LAssociatedData getDataForObject:content withKey:&kHandleMouseEventsDirectly] == 0) {
        if ([content isKindOfClass:[LCocoaViewBase class]]) [(LCocoaViewBase*)content setMouseHandler:this];
        return;
    }
    LMouseHandler* self = this;
    // Left and right down and up, moved, entered, exited, scroll wheel.
    eventMonitor = [NSEvent lpAddLocalMonitorForEventsMatchingMask:(NSEventMask)0x40033E
                                                           handler:^NSEvent*(NSEvent* e) {
                                                               self->MonitorEvent(e);
                                                               return e;
                                                           }];
}

void LMouseHandler::MouseHandlerDestroy()
{
    if (eventMonitor != nil) [NSEvent lpRemoveMonitor:eventMonitor];
    eventMonitor = nil;
    if ([view isKindOfClass:[LCocoaViewBase class]] && [(LCocoaViewBase*)view mouseHandler] == this)
        [(LCocoaViewBase*)view setMouseHandler:NULL];
    view = nullptr;
    pWindow = nullptr;
}

void LMouseHandler::MonitorEvent(NSEvent* e)
{
    if (!LCocoaWindowExists(pWindow) || view == nil) return;
    NSWindow* own = [view window];
    NSWindow* ew = [e window];
    bool enabled = LGuiWindowEnabled(own);
    if (ew == own) {
        if (!enabled || ![own isKeyWindow]) return;
    } else if (!(own == [NSApp mainWindow] && ew == [NSApp keyWindow] && ew != [NSApp modalWindow] && enabled)) {
        return;
    }
    if (!LCocoaIsWindowLive(pWindow)) return;
    NSWindow* key = [NSApp keyWindow];
    NSScreen* screen = [key screen] ? [key screen] : [NSScreen mainScreen];
    double s = [screen backingScaleFactor];
    if (s == 0) return;
    NSPoint p = [NSEvent mouseLocation];
    int x = (int)(p.x * s);
    int y = (int)(([screen frame].size.height - p.y) * s);
    switch ([e type]) {
    case NSLeftMouseDown: EvLButtonDown(x, y); break;
    case NSLeftMouseUp: EvLButtonUp(x, y); break;
    case NSRightMouseDown: EvRButtonDown(x, y); break;
    case NSRightMouseUp: EvRButtonUp(x, y); break;
    case NSMouseMoved: EvMouseMove(x, y); break;
    case NSMouseEntered: EvMouseIn(); break;
    case NSMouseExited: EvMouseOut(); break;
    case NSScrollWheel: {
        double dy = [e deltaY], dx = [e deltaX];
        if (dy != 0)
            EvMouseWheel(x, y, LMouseWheelDeltaNearest(dy, false));
        else if (dx != 0)
            EvMouseHWheel(x, y, LMouseWheelDeltaNearest(dx, false));
        break;
    }
    default: break;
    }
}

bool LMouseHandler::MousePositionGet(NSEvent* event, int& x, int& y)
{
    if (view == nil || pWindow == nullptr) return false;
    NSWindow* own = [view window];
    NSPoint p = [event locationInWindow];
    NSWindow* ew = [event window];
    if (ew != own && own != nil) {
        NSRect r = NSMakeRect(p.x, p.y, 1, 1);
        if (ew != nil) r = [ew convertRectToScreen:r];
        p = [own convertRectFromScreen:r].origin;
    }
    NSView* content = pWindow->GetContentView();
    NSView* target = view;
    if (view != content) {
        NSScrollView* scroll = [view enclosingScrollView];
        if (scroll != nil && [scroll documentView] == view) target = scroll;
    }
    NSPoint q = [target convertPoint:p fromView:nil];
    double s = LMacWindow::GetBackingScaleFactor(view);
    x = (int)(q.x * s);
    y = (int)(q.y * s);
    if (target == content) {
        y += pWindow->GetToolBarHeightPixels();
        if (q.y < 0) return false;
    }
    return true;
}

int LMouseHandler::EvMouseDown(NSEvent* e)
{
    int x, y;
    if (!MousePositionGet(e, x, y)) return 0;
    if ([e modifierFlags] & NSControlKeyMask)
        EvRButtonDown(x, y);
    else if ([e clickCount] == 2)
        EvDoubleClick(x, y);
    else
        EvLButtonDown(x, y);
    return 0;
}

int LMouseHandler::EvMouseUp(NSEvent* e)
{
    int x, y;
    if (!MousePositionGet(e, x, y)) return 0;
    if ([e modifierFlags] & NSControlKeyMask)
        EvRButtonUp(x, y);
    else
        EvLButtonUp(x, y);
    return 0;
}

int LMouseHandler::EvRightMouseDown(NSEvent* e)
{
    int x, y;
    if (MousePositionGet(e, x, y)) EvRButtonDown(x, y);
    return 0;
}

int LMouseHandler::EvRightMouseUp(NSEvent* e)
{
    int x, y;
    if (MousePositionGet(e, x, y)) EvRButtonUp(x, y);
    return 0;
}

int LMouseHandler::EvMouseMoved(NSEvent* e)
{
    int x, y;
    if (MousePositionGet(e, x, y)) EvMouseMove(x, y);
    return 0;
}

int LMouseHandler::EvMouseWheel(NSEvent* e)
{
    int x, y;
    if (!MousePositionGet(e, x, y)) return 0;
    // GNUstep gives line deltas only.
    double dy = [e deltaY], dx = [e deltaX];
    if (dy != 0)
        EvMouseWheel(x, y, LMouseWheelDelta(dy, false));
    else if (dx != 0)
        EvMouseHWheel(x, y, LMouseWheelDelta(dx, false));
    return 0;
}

// ---- Click regions ----

LMouseClickRegions::~LMouseClickRegions()
{
    LMouseClickRegionsReleaseTip(*this);
    if (bHandCursor) [[NSCursor arrowCursor] set];
    while (pRegions != nullptr) {
        Region* next = pRegions->next;
        delete pRegions;
        pRegions = next;
    }
    MouseHandlerDestroy();
}

void LMouseClickRegions::RegionsInit(LWindow& window)
{
    pCommandWindow = &window;
    MouseHandlerInit(window);
}

void LMouseClickRegions::AddMouseClickControl(int controlId, int clickCommand, int hoverCommand)
{
    int x = 0, y = 0, w = 0, h = 0;
    if (pCommandWindow != nullptr) pCommandWindow->GetControlPixels(controlId, x, y, w, h);
    AddMouseClickRegion(controlId, x, y, w, h, clickCommand, hoverCommand);
}

void LMouseClickRegions::AddMouseClickRegion(int controlId, int x, int y, int w, int h, int clickCommand,
                                             int hoverCommand)
{
    pRegions = new Region{pRegions, controlId, x, y, w, h, clickCommand, hoverCommand};
}

const LMouseClickRegions::Region* LMouseClickRegions::RegionAt(int x, int y) const
{
    for (const Region* r = pRegions; r != nullptr; r = r->next)
        if (x >= r->x && x < r->x + r->width && y >= r->y && y < r->y + r->height) return r;
    return nullptr;
}

void LMouseClickRegions::ReadCurrentPosition(int& x, int& y)
{
    if (pCommandWindow == nullptr || !pCommandWindow->bTopLevel) return;
    // Only a mouse event has a position.
    NSEvent* e = [NSApp currentEvent];
    NSEventType t = e != nil ? [e type] : NSApplicationDefined;
    bool mouse = t == NSLeftMouseDown || t == NSLeftMouseUp || t == NSRightMouseDown || t == NSRightMouseUp ||
                 t == NSMouseMoved || t == NSLeftMouseDragged || t == NSRightMouseDragged;
    int cx, cy;
    if (mouse && MousePositionGet(e, cx, cy)) {
        x = cx;
        y = cy;
    }
}

void LMouseClickRegions::EvLButtonDown(int x, int y)
{
    if (!LCocoaWindowExists(pCommandWindow)) return;
    ReadCurrentPosition(x, y);
    if (const Region* r = RegionAt(x, y)) pCommandWindow->PostCommand(r->clickCommand);
}

void LMouseClickRegions::EvMouseMove(int x, int y)
{
    if (!LCocoaWindowExists(pCommandWindow)) return;
    ReadCurrentPosition(x, y);
    bool wasHand = bHandCursor;
    // Overlapping regions: the newest under the pointer is the one hovered, as for clicks.
    const Region* hit = RegionAt(x, y);
    for (Region* r = pRegions; r != nullptr; r = r->next) {
        bool contains = x >= r->x && x < r->x + r->width && y >= r->y && y < r->y + r->height;
        if (r == hit) {
            [NSCursor unhide];
            [[NSCursor pointingHandCursor] set];
            bHandCursor = true;
            if (r->controlId != iHoverId) {
                if (r->hoverCommand != 0) pCommandWindow->PostCommand(r->hoverCommand);
                iHoverId = r->controlId;
            }
        } else if (!contains && r->controlId == iHoverId) {
            LMouseClickRegionsHideTip(*this);
        }
    }
    if (wasHand && hit == nullptr) {
        [NSCursor unhide];
        [[NSCursor arrowCursor] set];
        bHandCursor = false;
        iHoverId = 0;
    }
}

void LMouseClickRegionsHideTip(LMouseClickRegions& regions)
{
    if (regions.pCommandWindow != nullptr) regions.pCommandWindow->TrackableTipHide(regions.trackableTip);
}

void LMouseClickRegionsReleaseTip(LMouseClickRegions& regions) { LMacWindow::TrackableTipRelease(regions.trackableTip); }
