// LCocoaTextInputFieldEditor: the field editor of one text control (a text input, a combo box,
// or a control with a paste command): its own undo history, selection colours that keep the
// text readable, Tab and Shift-Tab move the focus, focus and click commands of the control, the
// control's grey prompt while its text is empty, and optionally paste reported as the
// control's keyCmdTextPaste command instead of pasting.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

class LWindow;

@interface LCocoaTextInputFieldEditor : NSTextView {
@private
    NSView* parentView;  // not retained
    LWindow* pWindow;    // not owned
    NSUndoManager* undoMgr;
    NSDictionary* selectionAttributes;
    BOOL _readFromPasteboardDisabled;
}
- (instancetype)initWithParentView:(NSView*)control llibWindow:(LWindow*)window;
- (void)setReadFromPasteboardDisabled:(BOOL)disabled;
- (BOOL)readFromPasteboardDisabled;
- (void)handleEndEditing:(NSNotification*)note;
@end
