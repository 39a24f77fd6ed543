// LCocoaTextInputPasswdImpl: the password input. It sends only registered commands (a change:
// keyCmdTextChanged, the end of editing: keyCmdTextFocusLost; -1, a refresh, when none) and
// commits the edited text when editing ends. Flipped; its own delegate.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

class LWindow;

@interface LCocoaTextInputPasswdImpl : NSSecureTextField <NSTextFieldDelegate> {
@private
    LWindow* pWindow;  // not owned
    BOOL bReadOnlyFlag;
}
- (instancetype)initInputWithRect:(NSRect)frame llibWindow:(LWindow*)window;
- (void)setMaximumTextLength:(unsigned long long)limit;
- (void)setReadOnlyFlag:(BOOL)readOnly;
- (void)handleEndEditing:(NSNotification*)note;
@end
