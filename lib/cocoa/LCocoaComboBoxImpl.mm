#import "cocoa/LCocoaComboBoxImpl.h"

#include <stdint.h>

#import "cocoa/LCocoaComboBoxManager.h"
#import "cocoa/LCocoaFrameworkCalls.h"
#import "cocoa/LCocoaTextInputImpl.h"
#import "cocoa/LCocoaViewCategory.h"
#import "cocoa/LNumberValueFormatter.h"
#import "cocoa/LTextFieldAdditions.h"
#import "gui/LGuiFont.h"
#include "foundation/LCFString.h"
#include "gui/LWindow.h"
#include "LPlatformOSVersion.h"
#import "LPlatformTrackingAreas.h"

@implementation LCocoaComboBoxImplCell

- (instancetype)init
{
    self = [super initTextCell:@""];
    if (!self) return nil;
    [self setFont:[NSFont labelFontOfSize:[NSFont systemFontSize]]];
    return self;
}

- (NSRect)drawingRectForBounds:(NSRect)bounds
{
    NSRect r = [super drawingRectForBounds:bounds];
    r.origin.x += 5;
    r.size.width -= 5;
    unsigned char major = 0, minor = 0, patch = 0;
    LGetOSVersion(major, minor, patch);
    if (major <= 13) {
        r.origin.y -= 3;
        r.size.height += 6;
    }
    return r;
}

@end

// True when text is one unsigned 64-bit number written in digits only.
static BOOL LComboBoxIsUnsignedNumber(NSString* text)
{
    const char* s = [text UTF8String];
    if (!s || !*s) return NO;
    uint64_t value = 0;
    for (; *s; s++) {
        if (*s < '0' || *s > '9') return NO;
        uint64_t digit = (uint64_t)(*s - '0');
        if (value > (UINT64_MAX - digit) / 10) return NO;
        value = value * 10 + digit;
    }
    return YES;
}

@implementation LCocoaComboBoxNumberFormatter

- (NSString*)stringForObjectValue:(id)value
{
    return [value isKindOfClass:[NSString class]] ? value : [value description];
}

- (BOOL)getObjectValue:(id*)value forString:(NSString*)string errorDescription:(NSString**)error
{
    if (error) *error = nil;
    if (value) *value = string;
    return YES;
}

- (BOOL)isPartialStringValid:(NSString*)partial newEditingString:(NSString**)newString errorDescription:(NSString**)error
{
    if (newString) *newString = nil;
    if (error) *error = nil;
    if ([partial length] == 0 || LComboBoxIsUnsignedNumber(partial)) return YES;
    if (error) *error = LNumberOnlyErrorText;
    return NO;
}

@end

@implementation LCocoaComboBoxImpl

- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window
{
    self = [super initWithFrame:frame];
    if (!self) return nil;
    pWindow = window;
    LCocoaComboBoxImplCell* cell = [[LCocoaComboBoxImplCell alloc] init];
    [cell setEditable:YES];
    // The platform's bezel has no fill of its own: the field's white background is drawn, so the
    // text and the grey prompt stand out from the window.
    [cell setDrawsBackground:YES];
    [cell setBackgroundColor:[NSColor textBackgroundColor]];
    [self setCell:cell];
    [cell release];
    [self setEditable:YES];
    [self setSelectable:YES];
    [self setBezeled:YES];  // the platform draws no field without its bezel
    NSFont* font = [self font];
    [self setFont:[NSFont labelFontOfSize:font ? [font pointSize] : [NSFont systemFontSize]]];
    [self setCompletes:YES];
    _acceptsFirstResponder = 1;
    [self updateTrackingAreas];
    return self;
}

- (void)dealloc
{
    if (trackingArea) {
        [self removeTrackingArea:trackingArea];
        [trackingArea release];
    }
    [_manager release];
    [_prompt release];
    [super dealloc];
}

- (LWindow*)llibWindow
{
    return pWindow;
}

- (BOOL)isFlipped
{
    return YES;
}

- (BOOL)acceptsFirstResponder
{
    return _acceptsFirstResponder != 0;
}

- (void)setID:(int)cid
{
    [self setTag:cid];
}

- (void)setManager:(LCocoaComboBoxManager*)manager
{
    [manager retain];
    [_manager release];
    _manager = manager;
}

- (LCocoaComboBoxManager*)manager
{
    return _manager;
}

- (void)setIsExtended:(BOOL)extended
{
    _isExtended = extended;
}

- (BOOL)isExtended
{
    return _isExtended;
}

- (void)setPrompt:(NSString*)prompt
{
    [_prompt release];
    _prompt = [prompt copy];
}

- (NSString*)prompt
{
    return _prompt;
}

- (void)setFieldEditor:(NSTextView*)editor
{
    _fieldEditor = editor;
}

- (NSTextView*)fieldEditor
{
    return _fieldEditor;
}

- (void)setIsNumeric:(BOOL)numeric
{
    bNumeric = numeric;
    LCocoaComboBoxNumberFormatter* f = [[LCocoaComboBoxNumberFormatter alloc] init];
    [self setFormatter:f];
    [f release];
}

- (BOOL)isNumeric
{
    return bNumeric;
}

- (void)pasteTextOverSelection:(const char*)text
{
    NSText* editor = [self currentEditor];
    if (!editor) return;
    NSString* s = LMacNSStringFromString(text);
    NSRange sel = [editor selectedRange];
    [editor replaceCharactersInRange:sel withString:s];
    [editor setSelectedRange:NSMakeRange(sel.location, [s length])];
}

- (void)selectTextFromIndex:(int)from toIndex:(int)to
{
    NSWindow* w = [self window];
    if (!w || from < 0 || to < from) return;
    id old = [w firstResponder];
    BOOL borrowed = [self currentEditor] == nil;
    if (borrowed) [w makeFirstResponder:self];
    NSText* editor = [self currentEditor];
    NSUInteger length = [[editor string] length];
    NSUInteger start = (NSUInteger)from < length ? (NSUInteger)from : length;
    NSUInteger end = (NSUInteger)to + 1 < length ? (NSUInteger)to + 1 : length;
    [editor setSelectedRange:NSMakeRange(start, end - start)];
    if (borrowed && old) [w makeFirstResponder:old];
}

// ---- Editing ----

- (BOOL)becomeFirstResponder
{
    if (![super becomeFirstResponder]) return NO;
    [self sendCommandWithKey:&keyCmdTextFocusSet toWindow:pWindow];
    return YES;
}

- (void)textDidBeginEditing:(NSNotification*)note
{
    [self lcocoaForgetAcceptedText];
    [super textDidBeginEditing:note];
}

- (void)textDidChange:(NSNotification*)note
{
    if ([[note object] isKindOfClass:[NSText class]] && ![self lcocoaCheckEdit:(NSText*)[note object]]) return;
    if (!LCocoaWindowExists(pWindow)) return;
    [[self retain] autorelease];
    LCocoaWindowBubbleTipHide(pWindow);
    [self sendCommandWithKey:&keyCmdTextChanged toWindow:pWindow];
    [[NSNotificationCenter defaultCenter] postNotificationName:NSControlTextDidChangeNotification object:self];
    [self setNeedsDisplay:YES];
}

- (void)textDidEndEditing:(NSNotification*)note
{
    [[self retain] autorelease];
    if (![_manager isPopupMenuOpen] && LCocoaWindowExists(pWindow))
        [self sendCommandWithKey:&keyCmdTextFocusLost toWindow:pWindow];
    [super textDidEndEditing:note];
}

// ---- Mouse, cursor, drawing ----

- (void)mouseDown:(NSEvent*)event
{
    NSPoint p = [self convertPoint:[event locationInWindow] fromView:nil];
    if (p.x >= NSMaxX([self bounds]) - 20) {
        [self loseEditControlFocus];
        [[NSNotificationCenter defaultCenter] postNotificationName:NSComboBoxWillPopUpNotification object:self];
    }
    [super mouseDown:event];
}

- (void)rightMouseDown:(NSEvent*)event
{
    [self loseEditControlFocus];
    [super rightMouseDown:event];
}

- (void)updateTrackingAreas
{
    trackingArea = [self lpReplaceTrackingAreas:trackingArea options:NSTrackingMouseEnteredAndExited | NSTrackingCursorUpdate | NSTrackingActiveInKeyWindow | NSTrackingInVisibleRect];
}

- (void)mouseEntered:(NSEvent*)event
{
    if ([self isEnabled]) [[NSCursor IBeamCursor] set];
    [super mouseEntered:event];
}

- (void)mouseExited:(NSEvent*)event
{
    if ([self isEnabled]) [[NSCursor arrowCursor] set];
    [super mouseExited:event];
}

- (void)cursorUpdate:(NSEvent*)event
{
    (void)event;
    if ([self isEnabled]) [[NSCursor IBeamCursor] set];
}

- (void)drawRect:(NSRect)dirty
{
    [super drawRect:dirty];
    NSString* text = [self stringValue];
    // A greyed box's background is light grey itself: its prompt takes the disabled text colour.
    if ([_prompt length] > 0 && [text length] == 0 && [self currentEditor] == nil)
        LCocoaDrawPrompt(_prompt, [self font], [self bounds], [self isEnabled] ? nil : [NSColor disabledControlTextColor]);
}

@end
