// LCocoaOutlineViewTextField: the text of one cell, editable where the list and the column allow.
// While editable it carries its row's node under kOutlineViewRowNode (set by the manager).
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

#import "LPlatformHostedTextField.h"

@class LCocoaOutlineViewImpl;

extern const char kOutlineViewRowNode;  // text field -> its row's LCocoaOutlineViewNode (direct)

@interface LCocoaOutlineViewTextField : LPlatformHostedTextField {
@public
    LCocoaOutlineViewImpl* outlineView;  // not owned
@private
    NSColor* _textColorSave;
}
@property (nonatomic, copy) NSColor* textColorSave;
- (instancetype)initWithOutlineView:(LCocoaOutlineViewImpl*)view
                           columnID:(NSString*)columnId
                          alignment:(NSNumber*)alignment
                               rect:(NSRect)frame;
@end
