// Changing a window's style mask after creation (GNUstep has only the getter). The window
// keeps the new mask, the window server restyles it, and the window manager's function hints
// (_MOTIF_WM_HINTS) follow, so the frame drops or regains its close button. Main thread only.
#pragma once

#import <AppKit/AppKit.h>

@interface NSWindow (LPlatformWindowStyle)
- (void)lpSetStyleMask:(NSUInteger)styleMask;
// Puts WM_DELETE_WINDOW back among the window's protocols when the window server left it out
// (it does for a window without a close button, and a window manager that shows one anyway then
// kills the program instead of asking): the request reaches the window, which ignores it when it
// is not closable. Called each time the window is ordered in.
- (void)lpKeepCloseRequest;
@end

// Every file that includes this header references the category's object file, so the static
// library keeps it (a category is reached only through a selector).
extern "C" void LPlatformWindowStyleLinked(void);
__attribute__((used)) static void (*const kLPlatformWindowStyleLinkedAnchor)(void) = LPlatformWindowStyleLinked;
