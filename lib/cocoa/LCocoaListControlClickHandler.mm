#import "cocoa/LCocoaListControlClickHandler.h"

#import "LPlatformApplication.h"
#import "cocoa/LCocoaOutlineViewImpl.h"
#import "cocoa/LCocoaViewCategory.h"
#import "cocoa/LCustomCocoaScrollView.h"
#include "gui/LWindow.h"
#include "gui/LWindowRegistry.h"

int LListClickCommand(const LListClickFacts& f, int click, int doubleClick, int rightClick)
{
    if (!f.windowIsKeyAndOwnsEvent || !f.inClipView || !f.windowAliveAndVisible || !f.listEnabledAndShown || f.inHeader)
        return -1;
    if (f.rightButton) return rightClick;
    if (f.clickCount == 1) return click;
    if (f.clickCount == 2) return doubleClick;
    return -1;
}

@interface LCocoaListControlClickHandler ()
- (void)lpHandle:(NSEvent*)event;
@end

@implementation LCocoaListControlClickHandler

@synthesize clickCommand = _clickCommand;
@synthesize doubleClickCommand = _doubleClickCommand;
@synthesize rightClickCommand = _rightClickCommand;

- (instancetype)initWithControl:(int)controlId llibWindow:(LWindow*)window
{
    if (!(self = [super init])) return nil;
    _clickCommand = _doubleClickCommand = _rightClickCommand = -1;
    pWindow = window;
    hControl = window ? window->GetControlHandle(controlId) : nil;
    if ([hControl isKindOfClass:[LCustomCocoaScrollView class]]) [self createEventMonitor];
    return self;
}

- (void)dealloc
{
    [self invalidate];
    [super dealloc];
}

- (void)createEventMonitor
{
    if (clickEventMonitor) return;
    LCocoaListControlClickHandler* handler = self;  // the monitor goes before the handler does
    clickEventMonitor = [NSEvent lpAddLocalMonitorForEventsMatchingMask:NSLeftMouseDownMask | NSRightMouseDownMask
                                                                handler:^NSEvent*(NSEvent* event) {
                                                                    [handler lpHandle:event];
                                                                    return event;
                                                                }];
}

- (void)invalidate
{
    if (!clickEventMonitor) return;
    pWindow = nullptr;
    [NSEvent lpRemoveMonitor:clickEventMonitor];
    clickEventMonitor = nil;
}

- (void)lpHandle:(NSEvent*)event
{
    NSWindow* window = [hControl window];
    LListClickFacts f = {};
    f.windowIsKeyAndOwnsEvent = window && [window isKeyWindow] && [event window] == window;
    if (!f.windowIsKeyAndOwnsEvent) return;
    NSClipView* clip = [(NSScrollView*)hControl contentView];
    f.inClipView = NSPointInRect([clip convertPoint:[event locationInWindow] fromView:nil], [clip bounds]);
    f.windowAliveAndVisible = pWindow && LWindowRegistryContains(pWindow) && pWindow->IsWindowValid() && pWindow->IsWindowVisible();
    f.listEnabledAndShown = [(LCustomCocoaScrollView*)hControl isEnabled] && ![hControl isHiddenOrHasHiddenAncestor];
    NSView* list = [(NSScrollView*)hControl documentView];
    if ([list isKindOfClass:[LCocoaOutlineViewImpl class]]) {
        NSView* header = [(NSTableView*)list headerView];
        f.inHeader = header && NSPointInRect([header convertPoint:[event locationInWindow] fromView:nil], [header bounds]);
    }
    f.rightButton = [event type] == NSRightMouseDown;
    f.clickCount = (long)[event clickCount];
    int command = LListClickCommand(f, _clickCommand, _doubleClickCommand, _rightClickCommand);
    if (command >= 0) [list postCommand:command toWindow:pWindow];
}

@end
