#import <AppKit/AppKit.h>
#import <GNUstepGUI/GSTheme.h>

#include "LPlatformMenuBarWindow.h"

#include <objc/runtime.h>

namespace {

IMP gOriginalSetMenu = nullptr;
NSWindow* gBarWindow = nil;  // not retained: cleared when it closes

void SetMenuForWindow(GSTheme* self, SEL cmd, NSMenu* menu, NSWindow* window)
{
    if (menu != nil && menu == [NSApp mainMenu] && window != gBarWindow) return;
    ((void (*)(GSTheme*, SEL, NSMenu*, NSWindow*))gOriginalSetMenu)(self, cmd, menu, window);
}

}  // namespace

@interface LPlatformMenuBarWindowCloser : NSObject
+ (void)windowWillClose:(NSNotification*)note;
@end

@implementation LPlatformMenuBarWindowCloser
+ (void)windowWillClose:(NSNotification*)note
{
    if ([note object] == gBarWindow) gBarWindow = nil;
}
@end

void LPlatformMenuBarWindowInstall(void)
{
    if (gOriginalSetMenu != nullptr) return;
    Method m = class_getInstanceMethod([GSTheme class], @selector(setMenu:forWindow:));
    if (m == nullptr) return;
    gOriginalSetMenu = method_setImplementation(m, (IMP)SetMenuForWindow);
    [[NSNotificationCenter defaultCenter] addObserver:[LPlatformMenuBarWindowCloser class]
                                             selector:@selector(windowWillClose:)
                                                 name:NSWindowWillCloseNotification
                                               object:nil];
}

void LPlatformMenuBarWindowSet(NSWindow* window)
{
    gBarWindow = window;
}
