#import "cocoa/LCocoaEditViewImpl.h"

#include <float.h>

#import "cocoa/LCocoaViewCategory.h"
#import "LPlatformDoubleClick.h"
#import "LPlatformTrackingAreas.h"
#include "LPlatformMainQueue.h"
#include "foundation/LCFString.h"
#include "foundation/LUnicode.h"
#include "gui/LMacWindow.h"
#include "gui/LWindow.h"

namespace {

const uint32_t kMultiLineMaximum = 4294967295u;
const uint32_t kSingleLineMaximum = 32767u;
const CGFloat kUnlimitedContainer = 10000000.0;

// Line breaks and tabs of a one-line view's text become blanks.
NSString* LEditOneLine(NSString* text)
{
    NSMutableString* out = [NSMutableString stringWithString:text];
    [out replaceOccurrencesOfString:@"\r\n" withString:@" " options:0 range:NSMakeRange(0, [out length])];
    for (NSUInteger i = 0; i < [out length]; i++) {
        unichar c = [out characterAtIndex:i];
        if (c == '\n' || c == '\r' || c == '\t' || c == 0x2028 || c == 0x2029)
            [out replaceCharactersInRange:NSMakeRange(i, 1) withString:@" "];
    }
    return out;
}

NSCharacterSet* LEditBreaksAndTabs()
{
    static NSCharacterSet* set = [[NSCharacterSet characterSetWithCharactersInString:@"\r\n\t\u2028\u2029"] retain];
    return set;
}

}  // namespace

@implementation LCocoaEditViewImpl

@synthesize prompt = _prompt;

- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window flags:(LEditFlags)f
{
    self = [super initWithFrame:frame];
    if (!self) return nil;
    pWindow = window;
    [self setDelegate:(id)self];
    [self setDrawsBackground:YES];
    NSFont* font = [self font];
    [self setFont:[NSFont labelFontOfSize:font ? [font pointSize] : [NSFont systemFontSize]]];
    bIsTextChanged = NO;
    bIsDoubleClick = NO;
    bIsSingleline = f.singleLine ? YES : NO;
    uTextMaximumLength = bIsSingleline ? kSingleLineMaximum : kMultiLineMaximum;
    [self setVerticalScroll:bIsSingleline ? NO : (f.vertScroll ? YES : NO)];
    [self setHorizontalScroll:bIsSingleline ? YES : (f.horzScroll ? YES : NO)];
    if (bIsSingleline) {
        [self setAutoresizingMask:NSViewWidthSizable];
        [self setMaxSize:NSMakeSize(FLT_MAX, FLT_MAX)];
        [[self textContainer] setWidthTracksTextView:NO];
        [self setVerticallyResizable:YES];
    } else if (f.fill) {
        [self setAutoresizingMask:NSViewWidthSizable | NSViewHeightSizable];
    }
    [self setRichText:f.richText ? YES : NO];
    // Link detection where the platform offers it (this one has none).
    SEL detect = @selector(setAutomaticLinkDetectionEnabled:);
    if ([self respondsToSelector:detect])
        ((void (*)(id, SEL, BOOL))[self methodForSelector:detect])(self, detect, f.richText && f.detectLinks);
    if (f.alignment == 0)
        [self setAlignment:NSLeftTextAlignment];
    else if (f.alignment == 1)
        [self setAlignment:NSCenterTextAlignment];
    else if (f.alignment == 2)
        [self setAlignment:NSRightTextAlignment];
    bIsUppercase = f.upperCase ? YES : NO;
    bIsLowercase = f.lowerCase ? YES : NO;
    bIsNumber = f.digitsOnly ? YES : NO;
    [self setReadonly:f.readOnly ? YES : NO];
    bEnabled = YES;
    undoMgr = [[NSUndoManager alloc] init];
    _acceptsFirstResponder = YES;
    [self setFocusRingType:NSFocusRingTypeExterior];
    return self;
}

- (void)dealloc
{
    if (trackingArea) {
        [self removeTrackingArea:trackingArea];
        [trackingArea release];
    }
    [_prompt release];
    [undoMgr removeAllActions];
    [undoMgr release];
    [super dealloc];
}

// ---- Text ----

- (void)setText:(const char*)text
{
    NSString* s = LMacNSStringFromString(text ? text : "");
    if (s == nil) s = @"";
    if (bIsSingleline) s = LEditOneLine(s);
    [self setString:s];
    [self textDidChange:nil];
}

- (void)getText:(char*)buffer
{
    if (buffer == NULL) return;
    buffer[0] = 0;
    const char* utf8 = [[self string] UTF8String];
    if (utf8) utf8strlcpy(buffer, utf8, 260);
}

- (void)getTextLong:(LStringLongTemplate<char>&)text
{
    text.Clear();
    const char* utf8 = [[self string] UTF8String];
    if (utf8) text.Append(utf8);
}

- (void)setMaximumTextLength:(uint32_t)limit
{
    uTextMaximumLength = limit;
}

- (uint32_t)maximumTextLength
{
    return uTextMaximumLength;
}

- (BOOL)isSingleLine
{
    return bIsSingleline;
}

- (BOOL)isTextChanged
{
    return bIsTextChanged;
}

- (void)setTextChanged:(BOOL)changed
{
    bIsTextChanged = changed;
}

- (BOOL)hasSavedSelection
{
    return bValidSavedSelectionRange;
}

- (NSRange)savedSelection
{
    return savedSelectionRange;
}

// ---- Set-up ----

- (void)setReadonly:(BOOL)readOnly
{
    [self setEditable:readOnly ? NO : YES];
}

- (void)setVerticalScroll:(BOOL)vertical
{
    NSScrollView* scroll = [self enclosingScrollView];
    if (scroll && [scroll documentView] == self) [scroll setHasVerticalScroller:vertical];
    NSTextContainer* container = [self textContainer];
    if (vertical) {
        NSSize size = [container containerSize];
        [container setContainerSize:NSMakeSize(size.width, kUnlimitedContainer)];
    }
    [container setHeightTracksTextView:vertical ? NO : YES];
    [self setVerticallyResizable:vertical];
}

- (void)setHorizontalScroll:(BOOL)horizontal
{
    NSScrollView* scroll = [self enclosingScrollView];
    if (scroll && [scroll documentView] == self) [scroll setHasHorizontalScroller:horizontal];
    NSTextContainer* container = [self textContainer];
    if (horizontal) {
        NSSize size = [container containerSize];
        [container setContainerSize:NSMakeSize(kUnlimitedContainer, size.height)];
        [container setWidthTracksTextView:NO];
    }
    [self setHorizontallyResizable:horizontal];
}

// ---- Enabling ----

- (void)setEnabled:(BOOL)enabled
{
    enabled = enabled ? YES : NO;
    if (enabled == bEnabled) return;
    bEnabled = enabled;
    [self setTextColor:enabled ? [NSColor textColor] : [NSColor disabledControlTextColor]];
    [self setFocusRingType:enabled ? NSFocusRingTypeExterior : NSFocusRingTypeNone];
    [self setNeedsDisplay:YES];
}

- (BOOL)isEnabled
{
    return bEnabled;
}

// ---- Filtering (the view is its own delegate) ----

- (BOOL)textView:(NSTextView*)view doCommandBySelector:(SEL)command
{
    (void)view;
    if (!bIsSingleline) return NO;
    return command == @selector(insertNewline:) || command == @selector(insertLineBreak:) ||
           command == @selector(insertTab:) || command == @selector(insertContainerBreak:) ||
           command == @selector(insertNewlineIgnoringFieldEditor:) || command == @selector(insertTabIgnoringFieldEditor:);
}

- (BOOL)textView:(NSTextView*)view shouldChangeTextInRange:(NSRange)range replacementString:(NSString*)text
{
    (void)view;
    if (!bEnabled) return NO;
    if (text == nil) return YES;  // attributes only
    NSString* converted = text;
    if (bIsSingleline) {
        // GNUstep types Return and Tab as their characters, without a command: a change of
        // nothing but breaks and tabs is refused, and pasted ones become blanks.
        if ([text length] > 0 && [[text stringByTrimmingCharactersInSet:LEditBreaksAndTabs()] length] == 0) return NO;
        converted = LEditOneLine(converted);
    }
    if (bIsUppercase)
        converted = [converted uppercaseString];
    else if (bIsLowercase)
        converted = [converted lowercaseString];
    else if (bIsNumber)
        converted = [[converted componentsSeparatedByCharactersInSet:[[NSCharacterSet decimalDigitCharacterSet] invertedSet]]
            componentsJoinedByString:@""];
    unsigned long long length = [[self string] length];
    unsigned long long after = length - (range.length <= length ? range.length : length) + [converted length];
    if (after > uTextMaximumLength) {
        [self sendCommandWithKey:&keyCmdTextMaximumLength toWindow:pWindow];
        return NO;
    }
    if ([converted isEqualToString:text]) return YES;
    if ([converted length] == 0 && range.length == 0) return NO;  // nothing is left to change
    // The converted text goes in through the view, so that the change is reported as typed.
    [[self textStorage] replaceCharactersInRange:range withString:converted];
    [self setSelectedRange:NSMakeRange(range.location + [converted length], 0)];
    [self didChangeText];
    return NO;
}

// ---- Reporting ----

- (void)textDidChange:(NSNotification*)note
{
    (void)note;
    if (bHandlingTextChange) return;
    if ([[self window] firstResponder] != self && ![self isRichText]) return;
    bIsTextChanged = YES;
    bHandlingTextChange = YES;
    int command = [self getCommandId:&keyCmdTextChanged];
    if (command < 0) {
        NSScrollView* scroll = [self enclosingScrollView];
        [self sendCommand:scroll ? (int)[scroll tag] : (int)[self tag] toWindow:pWindow];
    } else {
        [self sendCommand:command toWindow:pWindow];
    }
    bHandlingTextChange = NO;
}

- (void)textViewDidChangeSelection:(NSNotification*)note
{
    (void)note;
    [self sendCommandWithKey:&keyCmdTextSelectionChanged toWindow:pWindow];
}

// ---- Focus and the kept selection ----

- (BOOL)acceptsFirstResponder
{
    return _acceptsFirstResponder ? YES : NO;
}

- (BOOL)acceptsFirstMouse:(NSEvent*)event
{
    (void)event;
    return YES;
}

- (BOOL)resignFirstResponder
{
    savedSelectionRange = [self selectedRange];
    bValidSavedSelectionRange = YES;
    [self sendCommandWithKey:&keyCmdTextFocusLost toWindow:pWindow];
    return [super resignFirstResponder];
}

- (BOOL)becomeFirstResponder
{
    if (bValidSavedSelectionRange) {
        if (NSMaxRange(savedSelectionRange) <= [[self string] length]) {
            bValidSavedSelectionRange = NO;  // the restore itself passes the protection
            [self setSelectedRange:savedSelectionRange];
            bValidSavedSelectionRange = YES;
        } else {
            bValidSavedSelectionRange = NO;
            savedSelectionRange = NSMakeRange(0, 0);
        }
    }
    [self sendCommandWithKey:&keyCmdTextFocusSet toWindow:pWindow];
    return [super becomeFirstResponder];
}

- (NSRange)textView:(NSTextView*)view
    willChangeSelectionFromCharacterRange:(NSRange)oldRange
                         toCharacterRange:(NSRange)newRange
{
    (void)view;
    if (!bValidSavedSelectionRange) return newRange;
    if (savedSelectionRange.length > 0) {
        if (NSEqualRanges([self selectedRange], savedSelectionRange) && newRange.location >= oldRange.location &&
            newRange.location <= NSMaxRange(oldRange))
            return oldRange;
    } else if (newRange.length == 0 && newRange.location == savedSelectionRange.location) {
        return oldRange;
    }
    return newRange;
}

// ---- Mouse and keys ----

- (void)mouseDown:(NSEvent*)event
{
    if (!bEnabled) return;
    bIsDoubleClick = NO;
    [super mouseDown:event];
    bValidSavedSelectionRange = NO;
    NSInteger clicks = [event clickCount];
    if (clicks == 1) {
        unsigned ms = (unsigned)(LPlatformDoubleClickInterval() * 1000.0 + 0.5);
        LCocoaEditViewImpl* view = [self retain];
        LPlatformMainQueueAfter(ms, ^{
            if ([view window] != nil && !view->bIsDoubleClick) {
                if ([[view window] firstResponder] != view) [[view window] makeFirstResponder:view];
                [view sendCommandWithKey:&keyCmdTextClick toWindow:view->pWindow];
            }
            [view release];
        });
    } else if (clicks == 2) {
        bIsDoubleClick = YES;
        [self sendCommandWithKey:&keyCmdTextDoubleClick toWindow:pWindow];
    }
}

- (void)rightMouseDown:(NSEvent*)event
{
    if (!bEnabled) return;
    if (![self sendCommandWithKey:&keyCmdCtrlRightClick toWindow:pWindow]) [super rightMouseDown:event];
    bValidSavedSelectionRange = NO;
}

- (void)keyUp:(NSEvent*)event
{
    bValidSavedSelectionRange = NO;
    [super keyUp:event];
}

- (BOOL)performKeyEquivalent:(NSEvent*)event
{
    if ([self performKeyEquivalentCommon:event]) return YES;
    return [super performKeyEquivalent:event];
}

- (NSUndoManager*)undoManager
{
    return undoMgr;
}

- (void)changeColor:(id)sender
{
    (void)sender;
}

- (BOOL)isFlipped
{
    return YES;
}

- (void)updateTrackingAreas
{
    trackingArea = [self lpReplaceTrackingAreas:trackingArea options:NSTrackingMouseEnteredAndExited | NSTrackingCursorUpdate | NSTrackingActiveAlways];
}

- (void)cursorUpdate:(NSEvent*)event
{
    (void)event;
    if (bEnabled) [[NSCursor IBeamCursor] set];
}

- (void)mouseExited:(NSEvent*)event
{
    if (bEnabled) [[NSCursor arrowCursor] set];
    [super mouseExited:event];
}

// ---- Drawing ----

- (void)drawRect:(NSRect)dirty
{
    if (NSIsEmptyRect([self visibleRect])) return;
    [super drawRect:dirty];
    if ([[self string] length] != 0 || [_prompt length] == 0) return;
    NSFont* font = [self font];
    if (font == nil) font = [NSFont labelFontOfSize:[NSFont systemFontSize]];
    NSDictionary* attributes =
        [NSDictionary dictionaryWithObjectsAndKeys:font, NSFontAttributeName, [NSColor lightGrayColor],
                                                   NSForegroundColorAttributeName, nil];
    NSPoint origin = [self textContainerOrigin];
    CGFloat left = origin.x + [[self textContainer] lineFragmentPadding];
    NSRect area = NSMakeRect(left, origin.y, NSMaxX(dirty) - left, NSMaxY(dirty) - origin.y);
    if (area.size.width > 0 && area.size.height > 0) [_prompt drawInRect:area withAttributes:attributes];
}

@end
