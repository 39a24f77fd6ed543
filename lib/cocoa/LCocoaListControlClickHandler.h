// LCocoaListControlClickHandler: an application-wide local event monitor that turns left and
// right mouse downs on one list into posted window commands (single click, double click, right
// click; -1 posts nothing). It returns every event unchanged; a command is posted, never sent,
// so the window gets it from the run loop after AppKit handled the click. Main thread only.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

class LWindow;

// Which command a mouse down on a list takes, from the facts the click rule looks at; -1 none.
struct LListClickFacts {
    bool windowIsKeyAndOwnsEvent;
    bool inClipView;
    bool windowAliveAndVisible;
    bool listEnabledAndShown;
    bool inHeader;
    bool rightButton;
    long clickCount;
};
int LListClickCommand(const LListClickFacts& facts, int clickCommand, int doubleClickCommand, int rightClickCommand);

@interface LCocoaListControlClickHandler : NSObject {
@public
    NSView* hControl;  // the list's scroll view; not owned (it owns the list that owns us)
    LWindow* pWindow;  // not owned; cleared by invalidate
@private
    id clickEventMonitor;
    int _clickCommand;
    int _doubleClickCommand;
    int _rightClickCommand;
}
@property (nonatomic) int clickCommand;
@property (nonatomic) int doubleClickCommand;
@property (nonatomic) int rightClickCommand;
- (instancetype)initWithControl:(int)controlId llibWindow:(LWindow*)window;
- (void)createEventMonitor;
- (void)invalidate;
@end
