// LCocoaMouseCaptureImpl: the process-wide mouse capture (made on first use, never freed).
//
// While a handler holds the capture, a local event monitor sends every button, move and drag
// event of the application to the capturing view (mouseDown:, mouseUp:, ... ) and swallows it;
// entered/exited events pass only when their tracking area belongs to that view. There are no
// global monitors on X11: clicks in other applications are not seen, and the window controller
// releases the capture whenever a window stops being key. Main thread only.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

class LMouseHandler;

@interface LCocoaMouseCaptureImpl : NSObject {
@private
    LMouseHandler* pMouseHandler;  // capturing handler; not owned
    id lclEvMonitor;               // local event monitor token, or nil
    id glbEvMonitor;               // global event monitor token (never installed here)
    NSView* captureView;           // view receiving the events; retained while captured
}
+ (LCocoaMouseCaptureImpl*)sharedMouseCapture;
// Releases a previous capture, makes handler the holder and routes the mouse to view.
// Returns the previous holder, or NULL.
- (LMouseHandler*)setCapture:(LMouseHandler*)handler cocoaView:(NSView*)view;
- (LMouseHandler*)getCapture;
// Removes the monitors and clears the holder.
- (void)releaseCapture;
@end
