#import "LPlatformHostedTextField.h"

@implementation LPlatformHostedTextField

- (void)dealloc
{
    [_lpTextAtEditStart release];
    [super dealloc];
}

- (NSString*)lpTextAtEditStart
{
    return _lpTextAtEditStart;
}

- (BOOL)becomeFirstResponder
{
    if (![super becomeFirstResponder]) return NO;
    NSString* old = _lpTextAtEditStart;
    _lpTextAtEditStart = [[self stringValue] copy];
    [old release];
    return YES;
}

// Ends the edit by giving the focus to the table the field sits in (else to the window); the
// field editor hands its text to the field as it resigns.
- (void)lpEndEdit
{
    NSWindow* window = [self window];
    NSView* table = [self superview];
    while (table && ![table isKindOfClass:[NSTableView class]])
        table = [table superview];
    if (!(table && [window makeFirstResponder:table]) && ![window makeFirstResponder:window]) [self abortEditing];
}

- (BOOL)textView:(NSTextView*)textView doCommandBySelector:(SEL)command
{
    if (!_lpTextAtEditStart) return [super textView:textView doCommandBySelector:command];
    if (command == @selector(cancelOperation:) || command == @selector(complete:)) {
        [textView setString:_lpTextAtEditStart];
        [self lpEndEdit];
        return YES;
    }
    return [super textView:textView doCommandBySelector:command];
}

- (void)textDidEndEditing:(NSNotification*)note
{
    [super textDidEndEditing:note];
    // After Return GNUstep selects the field again, which would end a second edit when the focus
    // moves on: that edit goes without a word.
    if ([self currentEditor]) {
        [self abortEditing];
        [self lpEndEdit];
    }
    [_lpTextAtEditStart release];
    _lpTextAtEditStart = nil;
}

@end
