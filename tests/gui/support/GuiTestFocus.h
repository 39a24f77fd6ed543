// Whether the X input focus is on an AppKit window: AppKit's key window is known before the
// window manager has given the window the keyboard, and a key typed in between goes astray.
#pragma once

#import <AppKit/AppKit.h>

bool GuiWindowHasInputFocus(NSWindow* window);

// Asks the window manager to activate window (xdotool windowactivate), as a user would by
// clicking it: openbox does not always give a newly shown window the keyboard while the window
// closed last still holds it. Does not wait for it.
void GuiActivateWindow(NSWindow* window);
