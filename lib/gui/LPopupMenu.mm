#import <AppKit/AppKit.h>

#include "gui/LPopupMenu.h"

#import "LPlatformAppKitStandIns.h"
#include "LPlatformMainQueue.h"
#import "cocoa/LCocoaMenuImpl.h"
#include "gui/LWindow.h"

LMenuPoint LPopupMenuClampPoint(LMenuPoint p, double w, double h, LRectReal s)
{
    if (p.x < s.x + 10)
        p.x = s.x + 10;
    else if (p.x + w >= s.x + s.w - 10)
        p.x = s.x + s.w - 10 - w;
    if (p.y - h < s.y + 10)
        p.y = s.y + 10 + h;
    else if (p.y >= s.y + s.h - 10)
        p.y = s.y + s.h - 10;
    return p;
}

void LPopupMenu::ShowPopupMenu(LWindow& window, NSView* view, LMenuPoint point, bool pointInScreen)
{
    if (pMenu == nil || window.GetContentView() == nil) return;
    NSWindow* target = [window.GetContentView() window];
    if (target == nil) return;
    // A right-button release in another window: the menu opens there.
    NSEvent* current = [NSApp currentEvent];
    NSView* v = view;
    if ([current type] == NSRightMouseUp && [current window] != nil && [current window] != target) {
        target = [current window];
        v = [target contentView];
    } else if (v == nil) {
        v = [target contentView];
    }
    if (v == nil) return;
    NSRect frame = [target screen] != nil ? [[target screen] frame] : NSZeroRect;
    NSPoint p = NSMakePoint(point.x, point.y);
    if (!pointInScreen) {
        p = [v convertPoint:p toView:nil];
        p = [target convertRectToScreen:NSMakeRect(p.x, p.y, 1, 1)].origin;
    }
    // The menu opens just off the pointer, so the press that opens it is not over its first item.
    NSSize size = [pMenu lpSize];
    LMenuPoint q = LPopupMenuClampPoint({p.x + kLPopupMenuPointerGap, p.y - kLPopupMenuPointerGap}, size.width, size.height,
                                        LRectReal{frame.origin.x, frame.origin.y, frame.size.width, frame.size.height});
    NSPoint inWindow = [target convertRectFromScreen:NSMakeRect(q.x, q.y, 1, 1)].origin;
    NSEvent* event = [NSEvent mouseEventWithType:NSRightMouseDown
                                        location:inWindow
                                   modifierFlags:0
                                       timestamp:0
                                    windowNumber:[target windowNumber]
                                         context:nil
                                     eventNumber:0
                                      clickCount:1
                                        pressure:1.0];
    if ([LCocoaMenuImpl currentPopupMenuPaintControl] == nullptr) [LCocoaMenuImpl setCurrentPopupMenuWindow:&window];
    if ([target level] != NSPopUpMenuWindowLevel) [target makeKeyAndOrderFront:nil];
    // The caller's objects must outlive the menu's own event loop; so must the menu.
    NSMenu* menu = [pMenu retain];
    // The platform's menu opens at the pointer itself: once its tracking runs (the main queue
    // is drained in the tracking mode), it is moved to the place worked out here.
    NSPoint topLeft = NSMakePoint(q.x, q.y);
    [menu retain];
    LPlatformMainQueueAsync(^{
        NSWindow* shown = [[menu menuRepresentation] window];
        if (shown != nil) [shown setFrameTopLeftPoint:topLeft];
        [menu release];
    });
    [NSMenu popUpContextMenu:menu withEvent:event forView:v];
    [menu release];
    [LCocoaMenuImpl setCurrentPopupMenuWindow:nullptr];
}
