// The default button of a window (the one Return presses) and Return in a single-line field.
// This platform offers Return in a text field only to the field itself; the desktop presses the
// window's default button. Main thread.
#pragma once

#import <AppKit/AppKit.h>

// The window's default button cell's button, else the first enabled, visible button whose key
// equivalent is Return without modifiers. nil when there is none.
NSButton* LCocoaDefaultButton(NSWindow* window);

// Called by a single-line field's textDidEndEditing: after super's. When Return ended the edit
// and the field has no action of its own, the window's default button is pressed on the next
// turn of the main queue, while the field is still in that window (the press may close it).
void LCocoaReturnPressesDefaultButton(NSTextField* field, NSNotification* endEditing);
