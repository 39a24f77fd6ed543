// LAppDelegate: the delegate of the shared application. It makes the application's main window
// object when the application will finish launching (after the installer step), hands it the
// open, reopen and quit Apple events, creates its window once launching finished, and destroys
// it when the application terminates. A quit during the installer step cancels its wizard and
// ends the start. Main thread only. Objective-C++ only.
#pragma once

#import <AppKit/AppKit.h>

class LMainWindow;

// Makes the application's main window object (its AppKit window does not exist yet).
typedef LMainWindow* (*LMainWindowFactory)(void);

@interface LAppDelegate : NSObject {
@public
    LMainWindow* pMainDialog;  // owned; null before will-finish-launching and after terminate
    LMainWindowFactory factory;
    BOOL bQuitBeforeWindow;  // a quit came while the installer step ran: the start ends after it
}
- (id)initWithFactory:(LMainWindowFactory)factory;
- (void)applicationWillFinishLaunching:(NSNotification*)notification;
- (void)applicationDidFinishLaunching:(NSNotification*)notification;
- (BOOL)applicationShouldTerminateAfterLastWindowClosed:(NSApplication*)application;
- (void)applicationWillTerminate:(NSNotification*)notification;
- (void)applicationWillHide:(NSNotification*)notification;
- (void)applicationWillUnhide:(NSNotification*)notification;
- (void)handleAppleEvent:(id)event withReplyEvent:(id)reply;
@end
