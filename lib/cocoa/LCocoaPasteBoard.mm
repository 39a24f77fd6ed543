// The pasteboard watcher.
#import "cocoa/LCocoaPasteBoard.h"

#import "LPlatformApplication.h"
#include "LPlatformXClipboard.h"
#include "cocoa/LCocoaFrameworkStandIns.h"
#if __has_include("gui/LMainWindow.h")
#include "gui/LMainWindow.h"
#endif

static const NSEventMask kLCocoaPasteBoardButtons =
    (1ull << NSLeftMouseDown) | (1ull << NSRightMouseDown) | (1ull << NSOtherMouseDown);

@implementation LCocoaPasteBoard

- (id)initWithMainWindow:(LMainWindow*)mainWindow
{
    if ((self = [super init])) {
        pMainWindow = mainWindow;
        nsPasteBoard = [[NSPasteboard generalPasteboard] retain];
        iLastChangeCount = [self currentChangeCount];
    }
    return self;
}

- (void)scheduleEventMonitorHandle
{
    // Not retained by the handlers, so that dealloc can run and remove them.
    __block LCocoaPasteBoard* me = self;
    if (localEventMonitor == nil) {
        localEventMonitor = [[NSEvent lpAddLocalMonitorForEventsMatchingMask:kLCocoaPasteBoardButtons
                                                                     handler:^NSEvent*(NSEvent* event) {
                                                                         [me checkForChangesInPasteboard];
                                                                         return event;
                                                                     }] retain];
    }
    if (globalEventMonitor == nil) {
        globalEventMonitor = [[NSEvent lpAddGlobalMonitorForEventsMatchingMask:kLCocoaPasteBoardButtons
                                                                       handler:^(NSEvent*) {
                                                                           [me checkForChangesInPasteboard];
                                                                       }] retain];
    }
}

// The server's count, and the times another X client took the clipboard from this process, which
// the server does not hear of.
- (NSInteger)currentChangeCount
{
    return [nsPasteBoard changeCount] + (NSInteger)LPlatformXClipboardLosses();
}

- (void)checkForChangesInPasteboard
{
    NSInteger count = [self currentChangeCount];
    if (count == iLastChangeCount) return;
    iLastChangeCount = count;
    if (pMainWindow != nullptr) pMainWindow->EvClipboardChanged();
}

- (void)dealloc
{
    // The monitors go with the object; the general pasteboard stays for everyone else.
    if (localEventMonitor != nil) [NSEvent lpRemoveMonitor:localEventMonitor];
    if (globalEventMonitor != nil) [NSEvent lpRemoveMonitor:globalEventMonitor];
    [localEventMonitor release];
    [globalEventMonitor release];
    pMainWindow = nullptr;
    [nsPasteBoard release];
    [super dealloc];
}

@end
