// The stop condition of LCocoaWindow::Wait: a block that answers YES once the window object is
// no longer live (content view gone or out of its window, or being destroyed). The block holds
// the window pointer unretained: it must not outlive the wait that owns the window.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <Foundation/Foundation.h>

class LCocoaWindow;

typedef BOOL (^LCocoaWindowStopCondition)(void);

// Autoreleased block.
LCocoaWindowStopCondition LCocoaWindowMakeWaitStopCondition(LCocoaWindow* window);
