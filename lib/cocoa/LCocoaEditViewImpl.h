// LCocoaEditViewImpl: the multi-line (or one-line) text view that a window's edit control
// holds as the document view of its scroll view (the scroll view carries the control id as
// its tag). The view is its own delegate: it filters what the user types and pastes (letter
// case, digits only, one line, the maximum length), keeps the user's selection across focus
// changes, shows a grey prompt while empty and reports focus, clicks, selection and text
// changes to its window object through the event keys (cocoa/LCocoaEventKeys.h). Flipped.
// Main thread only.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

#include <stdint.h>

#include "foundation/LStringLongTemplate.h"
#include "gui/LControlFlags.h"

class LWindow;

@interface LCocoaEditViewImpl : NSTextView {
@private
    LWindow* pWindow;  // not owned
    BOOL bIsUppercase;
    BOOL bIsLowercase;
    BOOL bIsNumber;
    BOOL bIsSingleline;
    BOOL bIsTextChanged;
    BOOL bIsDoubleClick;
    uint32_t uTextMaximumLength;
    BOOL bEnabled;
    NSUndoManager* undoMgr;  // owned
    NSRange savedSelectionRange;
    BOOL bValidSavedSelectionRange;
    BOOL bHandlingTextChange;
    unsigned char _acceptsFirstResponder;
    NSString* _prompt;             // owned
    NSTrackingArea* trackingArea;  // owned; the one area over the bounds
}
@property (nonatomic, copy) NSString* prompt;
@property (nonatomic, getter=isTextChanged) BOOL textChanged;

- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window flags:(LEditFlags)flags;

// The whole text. setText: turns line feeds into blanks in a one-line view and reports the
// change (textDidChange: with nil); invalid UTF-8 takes the string conversion's fallbacks.
- (void)setText:(const char*)text;
// buffer holds at least 260 bytes: the text cut to 259 bytes between characters.
- (void)getText:(char*)buffer;
- (void)getTextLong:(LStringLongTemplate<char>&)text;
- (void)setMaximumTextLength:(uint32_t)limit;
- (uint32_t)maximumTextLength;
// The text-change report (AppKit sends it too); note may be nil.
- (void)textDidChange:(NSNotification*)note;
- (void)setEnabled:(BOOL)enabled;
- (BOOL)isEnabled;
- (void)setReadonly:(BOOL)readOnly;
- (void)setVerticalScroll:(BOOL)vertical;
- (void)setHorizontalScroll:(BOOL)horizontal;
- (BOOL)isSingleLine;
// Whether a user's selection is kept for the next gain of focus (for tests).
- (BOOL)hasSavedSelection;
- (NSRange)savedSelection;
@end

// Offered text operations (LCocoaEditViewImplText.mm). Each setter reports the change.
@interface LCocoaEditViewImpl (LCocoaEditViewImplText)
- (void)setRTFText:(const char*)bytes length:(unsigned long)length;
- (void)setTextFromFile:(const char*)path;
- (void)setRTFTextFromFile:(const char*)path;
// The whole text as RTF; text is left alone when no RTF can be made.
- (void)getRTFTextLong:(LStringLongTemplate<char>&)text;
- (void)getText:(char*)buffer nCharCount:(unsigned long)size;
- (void)setInt:(int)value;
- (int)getInt;
// Lines: indexes count UTF-16 units and a line ends after its line break.
- (int)getNumberOfLinesBasedOnLineBreaks;
- (int)getNumberOfLinesWrappedText;
- (int)getCharIndexOfLine:(int)line;
- (int)getLineLength:(int)charIndex;
- (int)getLineFromCharIndex:(int)charIndex;
- (NSRange)getSelectionRange;
- (void)setLeftMargin:(CGFloat)left rightMargin:(CGFloat)right;
- (void)showSelection:(BOOL)show withFocus:(BOOL)focus;
- (BOOL)isSelectionSameCharProperties;
@end

// Offered rich-text operations (LCocoaEditViewImplRichText.mm). A range of length 0 changes or
// reads the typing attributes; any other range outside the text does nothing (getters answer
// NO, 0 or nil). Each setter registers its inverse with the view's undo manager. The family
// setter is setFontFamily:range: (AppKit's own setFont:range: takes a font object).
@interface LCocoaEditViewImpl (LCocoaEditViewImplRichText)
- (void)setBold:(BOOL)bold range:(NSRange)r;
- (void)setItalic:(BOOL)italic range:(NSRange)r;
- (void)setUnderline:(BOOL)on range:(NSRange)r;
- (void)setStrikeOut:(BOOL)on range:(NSRange)r;
- (void)setFontSize:(CGFloat)size range:(NSRange)r;
- (void)setFontFamily:(const char*)family range:(NSRange)r;
// nil is black; reports a change of colour as a text change.
- (void)setFontColor:(NSColor*)colour range:(NSRange)r;
// nil removes the background colour.
- (void)setBackColor:(NSColor*)colour range:(NSRange)r;
- (void)setFirstLineHeadIndent:(CGFloat)indent range:(NSRange)r;
- (void)setParagraphSpaceBefore:(CGFloat)space range:(NSRange)r;
- (void)setParagraphSpaceAfter:(CGFloat)space range:(NSRange)r;
// 2 right, 1 centred, any other left.
- (void)setAlignmentX:(int)alignment range:(NSRange)r;
- (BOOL)getBoldForRange:(NSRange)r;
- (BOOL)getItalicForRange:(NSRange)r;
- (BOOL)getUnderlineForRange:(NSRange)r;
- (BOOL)getStrikeOutForRange:(NSRange)r;
- (CGFloat)getFontSizeForRange:(NSRange)r;
// family: 260 bytes, "" first; YES only when the whole range has one family.
- (BOOL)getFontForRange:(NSRange)r fontFamily:(char*)family;
- (NSColor*)getFontColorForRange:(NSRange)r;
- (NSColor*)getBackColorForRange:(NSRange)r;
- (CGFloat)getFirstLineHeadIndent:(NSRange)r;
- (CGFloat)getParagraphSpaceBefore:(NSRange)r;
- (CGFloat)getParagraphSpaceAfter:(NSRange)r;
// 2 right, 1 centred, 0 otherwise, -1 without a paragraph style.
- (int)getAlignmentX:(NSRange)r;
@end

// Categories alone give the linker no reason to take their object files: this header refers to
// their anchors.
extern "C" const char LCocoaEditViewImplTextLinkAnchor;
extern "C" const char LCocoaEditViewImplRichTextLinkAnchor;
static __attribute__((used)) const char* const LCocoaEditViewImplTextLinkAnchorRef = &LCocoaEditViewImplTextLinkAnchor;
static __attribute__((used)) const char* const LCocoaEditViewImplRichTextLinkAnchorRef =
    &LCocoaEditViewImplRichTextLinkAnchor;
