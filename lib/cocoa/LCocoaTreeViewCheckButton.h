// LCocoaTreeViewCheckButton: the check box in front of a tree row's text. A click stores its state
// in the row model and lets the tree manager send the check-state command.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

class LWindow;
@class LCocoaOutlineViewRowModel;
@class LCocoaTreeViewManager;

@interface LCocoaTreeViewCheckButton : NSButton {
@private
    LCocoaOutlineViewRowModel* _row;          // not owned
    LCocoaTreeViewManager* _treeViewManager;  // not owned
}
@property (nonatomic, assign) LCocoaOutlineViewRowModel* row;
@property (nonatomic, assign) LCocoaTreeViewManager* treeViewManager;
- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window;
- (void)handleCheckboxClick;
@end
