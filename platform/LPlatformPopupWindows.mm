#import <AppKit/AppKit.h>

#include "LPlatformPopupWindows.h"

#include <X11/Xlib.h>
#include <objc/runtime.h>

namespace {

IMP gOriginalOrderWindow = nullptr;
Display* gDisplay = nullptr;

bool IsPopupLevel(NSInteger level) { return level == NSSubmenuWindowLevel || level == NSPopUpMenuWindowLevel; }

void OrderWindow(NSWindow* self, SEL cmd, NSWindowOrderingMode place, NSInteger other)
{
    bool popup = gDisplay != nullptr && place != NSWindowOut && IsPopupLevel([self level]) &&
                 ([self styleMask] & NSTitledWindowMask) == 0;
    if (popup && ![self isVisible]) {
        // A deferred window gets its X window now, so that it is marked before it is mapped.
        SEL create = sel_registerName("_initBackendWindow");
        if ([self windowNumber] == 0 && [self respondsToSelector:create]) [self performSelector:create];
        Window x = [self windowNumber] != 0 ? (Window)(uintptr_t)[self windowRef] : 0;
        if (x != 0 && x != DefaultRootWindow(gDisplay)) {
            XSetWindowAttributes attributes;
            attributes.override_redirect = True;
            XChangeWindowAttributes(gDisplay, x, CWOverrideRedirect, &attributes);
            XSync(gDisplay, False);  // before GNUstep's own connection maps it
        }
    }
    ((void (*)(NSWindow*, SEL, NSWindowOrderingMode, NSInteger))gOriginalOrderWindow)(self, cmd, place, other);
    // Painted before it was marked: paint it again.
    if (popup) [self display];
}

}  // namespace

void LPlatformPopupWindowsInstall(void)
{
    if (gOriginalOrderWindow != nullptr) return;
    gDisplay = XOpenDisplay(nullptr);
    Method m = class_getInstanceMethod([NSWindow class], @selector(orderWindow:relativeTo:));
    if (m == nullptr) return;
    gOriginalOrderWindow = method_setImplementation(m, (IMP)OrderWindow);
}
