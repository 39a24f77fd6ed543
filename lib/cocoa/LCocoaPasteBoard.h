// Watches the general pasteboard for changes made by other applications: on every mouse-button
// press in this application (a local monitor; X11 has no global one) it compares the change
// count and tells the main window. Offered; nothing in the program creates it.
#pragma once

#import <AppKit/AppKit.h>

class LMainWindow;

@interface LCocoaPasteBoard : NSObject {
@public
    LMainWindow* pMainWindow;
    NSPasteboard* nsPasteBoard;
    NSInteger iLastChangeCount;
    id localEventMonitor;
    id globalEventMonitor;
}
- (id)initWithMainWindow:(LMainWindow*)mainWindow;
// Installs the monitors, each once.
- (void)scheduleEventMonitorHandle;
// Calls the main window's EvClipboardChanged when the change count moved.
- (void)checkForChangesInPasteboard;
// What a change is measured by.
- (NSInteger)currentChangeCount;
@end
