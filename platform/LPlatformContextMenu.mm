#import <AppKit/AppKit.h>

#include "LPlatformContextMenu.h"

#include <objc/runtime.h>

namespace {

IMP gOriginalDisplay = nullptr;

// Marks the release posted here, so one left behind is found and taken back.
constexpr NSInteger kPostedReleaseNumber = 0x4C504D52;

NSString* const kPeekMode = @"LPlatformContextMenuPeekMode";  // a mode with nothing in it

bool ButtonHeld(NSEvent* e)
{
    switch ([e type]) {
    case NSLeftMouseDown:
    case NSRightMouseDown:
    case NSOtherMouseDown:
    case NSLeftMouseDragged:
    case NSRightMouseDragged:
    case NSOtherMouseDragged: return true;
    default: return false;
    }
}

NSEvent* PostedRelease()
{
    return [NSEvent mouseEventWithType:NSLeftMouseUp
                              location:NSZeroPoint
                         modifierFlags:0
                             timestamp:0
                          windowNumber:0
                               context:nil
                           eventNumber:kPostedReleaseNumber
                            clickCount:1
                              pressure:0];
}

// The posted release when the menu closed before its tracking took it.
void TakeBackPostedRelease()
{
    NSEvent* e = [NSApp nextEventMatchingMask:NSLeftMouseUpMask untilDate:[NSDate distantPast] inMode:kPeekMode dequeue:NO];
    if (e != nil && [e eventNumber] == kPostedReleaseNumber && [e windowNumber] == 0)
        [NSApp nextEventMatchingMask:NSLeftMouseUpMask untilDate:[NSDate distantPast] inMode:kPeekMode dequeue:YES];
}

void DisplayContextMenu(NSMenu* self, SEL cmd, NSEvent* event)
{
    bool posted = false;
    // Only the in-window menu style ignores that release; in the others the posted one would
    // end the tracking at once.
    if (NSInterfaceStyleForKey(@"NSMenuInterfaceStyle", nil) == NSWindows95InterfaceStyle &&
        !ButtonHeld([NSApp currentEvent])) {
        // The release that the tracking ignores, first in the queue.
        [NSApp postEvent:PostedRelease() atStart:YES];
        posted = true;
    }
    ((void (*)(NSMenu*, SEL, NSEvent*))gOriginalDisplay)(self, cmd, event);
    if (posted) TakeBackPostedRelease();
}

}  // namespace

void LPlatformContextMenuInstall(void)
{
    if (gOriginalDisplay != nullptr) return;
    // Every context menu, ours and the toolkit's own, is shown through this method.
    Method m = class_getInstanceMethod([NSMenu class], NSSelectorFromString(@"_rightMouseDisplay:"));
    if (m == nullptr) return;
    gOriginalDisplay = method_setImplementation(m, (IMP)DisplayContextMenu);
}
