// LCocoaTextInputImpl: a flat single-line input with a thin frame, a grey prompt while empty,
// a maximum length and an optional number-only format. Every change (typed or set by the
// program) sends the command registered for keyCmdTextChanged, else the tag; the end of
// editing sends the one for keyCmdTextFocusLost, else the tag. A refused keystroke leaves the
// text as it was and shows the formatter's error text in the window's bubble tip. Flipped;
// its own delegate. Main thread only.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

class LWindow;

@interface LCocoaTextInputImplCell : NSTextFieldCell
@end

@interface LCocoaTextInputImpl : NSTextField <NSTextFieldDelegate> {
@private
    LWindow* pWindow;  // not owned
    BOOL bReadOnlyFlag;
    unsigned char _acceptsFirstResponder;
    BOOL _textChanged;
    NSString* _prompt;             // owned copy; nil when none
    NSTrackingArea* trackingArea;  // owned
}
- (instancetype)initInputWithRect:(NSRect)frame llibWindow:(LWindow*)window;
- (LWindow*)llibWindow;
- (void)setMaximumTextLength:(unsigned long long)limit;
- (void)setReadOnlyFlag:(BOOL)readOnly;
- (void)setEnabled:(BOOL)enable;
- (void)setFormatDecimal:(BOOL)decimal;
- (void)setPrompt:(NSString*)prompt;
- (NSString*)prompt;
- (void)setTextChanged:(BOOL)changed;
- (BOOL)textChanged;
@end

// The prompt drawn in light grey (or color) 7 points right of the left edge, centred on one line of
// font.
void LCocoaDrawPrompt(NSString* prompt, NSFont* font, NSRect bounds, NSColor* color = nil);
// On the next turn of the main loop: the bubble tip of the window that holds view shows text
// at view (by its tag), when that window object is still live and view still in it.
void LCocoaShowRefusedInputLater(NSView* view, NSString* text);
