// NSTextField(LTextFieldAdditions): the framework's text operations on every text field
// (static texts, hyperlinks, inputs, password inputs, combo boxes): id, UTF-8 text, alignment,
// number-only input, and the check of each edit against the field's formatter.
//
// Editing check: the platform's text field does not undo a keystroke its formatter refuses.
// The library's fields call lcocoaCheckEdit: from their textDidChange:, which puts the last
// accepted text back into the field editor and tells the delegate
// (control:didFailToValidatePartialString:errorDescription:). Main thread only.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

#include "foundation/LStringLongTemplate.h"

@interface NSTextField (LTextFieldAdditions)
- (void)setStatic;
- (void)setInput;
- (void)setID:(int)cid;
- (void)setText:(const char*)text;
- (void)getText:(char*)buffer;                                   // 260 bytes
- (void)getText:(char*)buffer bufferLength:(unsigned long)size;  // cut between characters
- (void)getTextLong:(LStringLongTemplate<char>&)out;
- (unsigned long)getTextLength;  // UTF-8 bytes
- (void)setTextAlignment:(NSTextAlignment)alignment;
- (void)setTextAlignmentLeft;
- (void)setTextAlignmentRight;
- (void)setTextAlignmentCenter;
- (void)setTextVertAlignment:(int)align;
- (void)setNumberOnly;
- (void)setReadOnly;
- (int)getInt;
// YES when the editor's text passes the formatter (it is then remembered as the last accepted
// text); NO after the last accepted text was put back. Fields without formatter: YES.
- (BOOL)lcocoaCheckEdit:(NSText*)editor;
// Forgets the last accepted text (a new editing session starts from the field's text).
- (void)lcocoaForgetAcceptedText;
@end

extern "C" const char LTextFieldAdditionsLinkAnchor;
static __attribute__((used)) const char* const LTextFieldAdditionsLinkAnchorRef = &LTextFieldAdditionsLinkAnchor;
