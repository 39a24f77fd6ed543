// LCocoaComboBoxImpl: an editable text field with a pop-up list whose items live in its
// manager (LCocoaComboBoxManager.h). Text changes send keyCmdTextChanged (after hiding the
// window's bubble tip), the end of editing keyCmdTextFocusLost unless the list is open, the
// focus keyCmdTextFocusSet. A refused keystroke (number format) leaves the text as it was.
// Flipped. Main thread only.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

class LWindow;
@class LCocoaComboBoxManager;

@interface LCocoaComboBoxImplCell : NSComboBoxCell
@end

// Digits only: one unsigned 64-bit number (own scan, overflow refused).
@interface LCocoaComboBoxNumberFormatter : NSFormatter
@end

@interface LCocoaComboBoxImpl : NSComboBox {
@private
    LWindow* pWindow;  // not owned
    BOOL bNumeric;
    unsigned char _acceptsFirstResponder;
    BOOL _isExtended;
    LCocoaComboBoxManager* _manager;  // retained
    NSTextView* _fieldEditor;         // not retained
    NSString* _prompt;                // copy
    NSTrackingArea* trackingArea;     // owned
}
- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window;
- (LWindow*)llibWindow;
- (void)setID:(int)cid;
- (void)setManager:(LCocoaComboBoxManager*)manager;
- (LCocoaComboBoxManager*)manager;
- (void)setIsExtended:(BOOL)extended;
- (BOOL)isExtended;
- (void)setPrompt:(NSString*)prompt;
- (NSString*)prompt;
- (void)setFieldEditor:(NSTextView*)editor;
- (NSTextView*)fieldEditor;
- (void)setIsNumeric:(BOOL)numeric;
- (BOOL)isNumeric;
- (void)pasteTextOverSelection:(const char*)text;
- (void)selectTextFromIndex:(int)from toIndex:(int)to;
@end
