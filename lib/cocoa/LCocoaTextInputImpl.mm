#import "cocoa/LCocoaTextInputImpl.h"

#import "cocoa/LCocoaDefaultButton.h"
#import "cocoa/LCocoaDefer.h"
#import "cocoa/LCocoaFrameworkCalls.h"
#import "cocoa/LCocoaTextFieldFormatter.h"
#import "cocoa/LCocoaViewCategory.h"
#import "cocoa/LNumberValueFormatter.h"
#import "cocoa/LTextFieldAdditions.h"
#import "gui/LGuiFont.h"
#include "gui/LWindow.h"
#import "LPlatformTrackingAreas.h"

void LCocoaDrawPrompt(NSString* prompt, NSFont* font, NSRect bounds, NSColor* color)
{
    if ([prompt length] == 0) return;
    if (!font) font = [NSFont labelFontOfSize:[NSFont systemFontSize]];
    int line = (int)([font pointSize] * LMacFontSizeGetRatio() + 0.5);
    NSRect r = NSMakeRect(bounds.origin.x + 7, bounds.origin.y + (bounds.size.height - line) * 0.5, bounds.size.width,
                          bounds.size.height);
    NSDictionary* attrs = [NSDictionary dictionaryWithObjectsAndKeys:font, NSFontAttributeName,
                                                                     color ? color : [NSColor lightGrayColor],
                                                                     NSForegroundColorAttributeName, nil];
    [prompt drawInRect:r withAttributes:attrs];
}

// Carries a refused-input report to the next turn of the main loop.
@interface LCocoaRefusedInputReport : NSObject {
@public
    NSView* view;    // retained
    NSString* text;  // retained
}
- (void)deliver:(id)unused;
@end

@implementation LCocoaRefusedInputReport
- (void)dealloc
{
    [view release];
    [text release];
    [super dealloc];
}
- (void)deliver:(id)unused
{
    (void)unused;
    LWindow* w = LMacWindow::GetControlParent(view);
    if (!w || !LCocoaIsWindowLiveForView(view, w)) return;
    const char* utf8 = [text UTF8String];
    w->BubbleTipShow(w->bubbleTip, (int)[view tag], utf8 ? utf8 : "", 0, nullptr);
}
@end

void LCocoaShowRefusedInputLater(NSView* view, NSString* text)
{
    if (!view || !text) return;
    LCocoaRefusedInputReport* report = [[LCocoaRefusedInputReport alloc] init];
    report->view = [view retain];
    report->text = [text copy];
    LCocoaPerformLater(report, @selector(deliver:), nil);
    [report release];
}

@implementation LCocoaTextInputImplCell

- (instancetype)init
{
    self = [super initTextCell:@""];
    if (!self) return nil;
    [self setUsesSingleLineMode:YES];
    return self;
}

- (NSRect)titleRectForBounds:(NSRect)bounds
{
    NSRect r = [super titleRectForBounds:bounds];
    r.origin.x += 5;
    r.size.width -= 10;
    CGFloat h = [[self attributedStringValue] size].height;
    if (h <= 0) h = [[self font] pointSize] * LMacFontSizeGetRatio();
    r.size.height = h + 1;
    r.origin.y = bounds.origin.y + (int)((bounds.size.height - (h + 1)) * 0.5 + 0.5);
    return r;
}

- (void)drawInteriorWithFrame:(NSRect)frame inView:(NSView*)view
{
    NSColor* bg = [self backgroundColor];
    if (bg) {
        [bg set];
        NSRectFill(frame);
    }
    [super drawInteriorWithFrame:[self titleRectForBounds:frame] inView:view];
}

- (void)selectWithFrame:(NSRect)frame
                 inView:(NSView*)view
                 editor:(NSText*)editor
               delegate:(id)delegate
                  start:(NSInteger)start
                 length:(NSInteger)length
{
    [super selectWithFrame:[self titleRectForBounds:frame]
                    inView:view
                    editor:editor
                  delegate:delegate
                     start:start
                    length:length];
}

- (void)editWithFrame:(NSRect)frame inView:(NSView*)view editor:(NSText*)editor delegate:(id)delegate event:(NSEvent*)event
{
    [super editWithFrame:[self titleRectForBounds:frame] inView:view editor:editor delegate:delegate event:event];
}

@end

@implementation LCocoaTextInputImpl

- (instancetype)init
{
    [self release];
    return nil;
}

- (instancetype)initInputWithRect:(NSRect)frame llibWindow:(LWindow*)window
{
    self = [super initWithFrame:frame];
    if (!self) return nil;
    pWindow = window;
    LCocoaTextInputImplCell* cell = [[LCocoaTextInputImplCell alloc] init];
    [self setCell:cell];
    [cell release];
    [self setInput];
    LCocoaTextFieldFormatter* f = [[LCocoaTextFieldFormatter alloc] init];
    [self setFormatter:f];
    [f release];
    [self setDelegate:self];
    [[NSNotificationCenter defaultCenter] addObserver:self
                                             selector:@selector(textDidChange:)
                                                 name:@"LCocoaTextInputSetText"
                                               object:self];
    NSFont* font = [self font];
    [self setFont:[NSFont labelFontOfSize:font ? [font pointSize] : [NSFont systemFontSize]]];
    [[NSUserDefaults standardUserDefaults] setBool:NO forKey:@"NSUseAnimatedFocusRing"];
    _acceptsFirstResponder = 1;
    [self updateTrackingAreas];
    return self;
}

- (void)dealloc
{
    [[NSNotificationCenter defaultCenter] removeObserver:self];
    if (trackingArea) {
        [self removeTrackingArea:trackingArea];
        [trackingArea release];
    }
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

- (void)setMaximumTextLength:(unsigned long long)limit
{
    id f = [self formatter];
    if ([f isKindOfClass:[LCocoaTextFieldFormatter class]])
        [(LCocoaTextFieldFormatter*)f setMaximumTextLength:limit];
    else if ([f isKindOfClass:[LNumberValueFormatter class]])
        [(LNumberValueFormatter*)f setMaximumTextLength:limit];
}

- (void)setReadOnlyFlag:(BOOL)readOnly
{
    bReadOnlyFlag = readOnly;
}

- (void)setEnabled:(BOOL)enable
{
    [super setEnabled:enable];
    [self setSelectable:enable];
    [self setEditable:enable && !bReadOnlyFlag];
    [self setNeedsDisplay:YES];
}

- (void)setFormatDecimal:(BOOL)decimal
{
    LNumberValueFormatter* f = [[LNumberValueFormatter alloc] init];
    [f setDecimalFormat:decimal];
    [self setFormatter:f];
    [f release];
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

- (void)setTextChanged:(BOOL)changed
{
    _textChanged = changed;
}

- (BOOL)textChanged
{
    return _textChanged;
}

// ---- Editing ----

- (void)textDidBeginEditing:(NSNotification*)note
{
    [self lcocoaForgetAcceptedText];
    [super textDidBeginEditing:note];
}

- (void)textDidChange:(NSNotification*)note
{
    BOOL byUser = [[note object] isKindOfClass:[NSText class]];
    if (byUser && ![self lcocoaCheckEdit:(NSText*)[note object]]) return;
    if (byUser) [super textDidChange:note];
    [[self retain] autorelease];
    if (LCocoaWindowExists(pWindow) && pWindow->bubbleTip.control != self) LCocoaWindowBubbleTipHide(pWindow);
    _textChanged = YES;
    if ([self getCommandId:&keyCmdTextChanged] == -1)
        [self sendCommand:(int)[self tag] toWindow:pWindow];
    else
        [self sendCommandWithKey:&keyCmdTextChanged toWindow:pWindow];
    [[NSNotificationCenter defaultCenter] postNotificationName:@"LCocoaTextInputChanged" object:self];
}

- (BOOL)textShouldEndEditing:(NSText*)text
{
    (void)text;
    return YES;
}

- (void)textDidEndEditing:(NSNotification*)note
{
    [[self retain] autorelease];
    if ([self getCommandId:&keyCmdTextFocusLost] == -1)
        [self sendCommand:(int)[self tag] toWindow:pWindow];
    else
        [self sendCommandWithKey:&keyCmdTextFocusLost toWindow:pWindow];
    [[NSNotificationCenter defaultCenter] postNotificationName:NSTextDidEndEditingNotification object:self];
    [super textDidEndEditing:note];
    LCocoaReturnPressesDefaultButton(self, note);
}

- (void)control:(NSControl*)control didFailToValidatePartialString:(NSString*)string errorDescription:(NSString*)error
{
    (void)control;
    (void)string;
    if (error) LCocoaShowRefusedInputLater(self, error);
}

// ---- Other events ----

- (BOOL)performKeyEquivalent:(NSEvent*)event
{
    if ([self performKeyEquivalentCommon:event]) return YES;
    return [super performKeyEquivalent:event];
}

- (void)rightMouseDown:(NSEvent*)event
{
    (void)event;
    [self sendCommandWithKey:&keyCmdCtrlRightClick toWindow:pWindow];
}

- (void)updateTrackingAreas
{
    trackingArea = [self lpReplaceTrackingAreas:trackingArea options:NSTrackingMouseEnteredAndExited | NSTrackingCursorUpdate | NSTrackingActiveAlways];
}

- (void)cursorUpdate:(NSEvent*)event
{
    (void)event;
    if ([self isEnabled]) [[NSCursor IBeamCursor] set];
}

- (void)mouseExited:(NSEvent*)event
{
    if ([self isEnabled]) [[NSCursor arrowCursor] set];
    [super mouseExited:event];
}

- (void)drawRect:(NSRect)dirty
{
    [super drawRect:dirty];
    [[NSColor controlShadowColor] set];
    NSFrameRect([self bounds]);
    if ([[self stringValue] length] == 0 && [_prompt length] > 0 && [self currentEditor] == nil)
        LCocoaDrawPrompt(_prompt, [self font], [self bounds]);
}

@end
