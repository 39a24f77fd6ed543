// Key routing shared by the window and panel classes (internal to the back end).
#pragma once

#import <AppKit/AppKit.h>

// The content view's handleKeyDown: / handleKeyUp: when it is a library view; NO otherwise.
BOOL LCocoaWindowRouteKeyDown(NSWindow* window, NSEvent* event);
BOOL LCocoaWindowRouteKeyUp(NSWindow* window, NSEvent* event);
// The plain-space rule of key equivalents: a space without modifiers, while no text is being
// edited, goes to the delegate's keyDown:. YES when it was taken.
BOOL LCocoaWindowHandleSpaceEquivalent(NSWindow* window, NSEvent* event);
// Escape not used by the content view: the delegate's cancel: (the window controller).
BOOL LCocoaWindowHandleEscape(NSWindow* window, NSEvent* event);
