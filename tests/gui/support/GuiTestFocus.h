// Whether the X input focus is on an AppKit window: AppKit's key window is known before the
// window manager has given the window the keyboard, and a key typed in between goes astray.
#pragma once

#import <AppKit/AppKit.h>

bool GuiWindowHasInputFocus(NSWindow* window);
