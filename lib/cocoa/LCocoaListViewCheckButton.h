// LCocoaListViewCheckButton: the check box of a list's check-box column. A click stores its state
// in the row model and lets the manager send the check-state command.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

class LWindow;
@class LCocoaOutlineViewRowModel;
@class LCocoaListViewManager;

@interface LCocoaListViewCheckButton : NSButton {
@public
    LCocoaOutlineViewRowModel* row;          // not owned
    LCocoaListViewManager* listViewManager;  // not owned
}
- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window;
- (void)handleCheckboxClick;
@end
