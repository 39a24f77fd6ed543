#import "cocoa/LCocoaEditViewImpl.h"

#import "cocoa/LCocoaTextInputImpl.h"
#import "cocoa/LCocoaViewCategory.h"
#include "gui/LWindow.h"

@implementation LCocoaEditViewImpl

- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window flags:(LEditFlags)editFlags
{
    self = [super initWithFrame:frame];
    if (!self) return nil;
    pWindow = window;
    flags = editFlags;
    [self setEditable:flags.readOnly ? NO : YES];
    [self setSelectable:YES];
    [self setRichText:flags.richText ? YES : NO];
    // Link detection where the platform offers it (this one has none).
    SEL detect = @selector(setAutomaticLinkDetectionEnabled:);
    if ([self respondsToSelector:detect])
        ((void (*)(id, SEL, BOOL))[self methodForSelector:detect])(self, detect, flags.richText && flags.detectLinks);
    [self setFont:[NSFont labelFontOfSize:[NSFont systemFontSize]]];
    NSTextAlignment align = flags.alignment == 1   ? NSCenterTextAlignment
                            : flags.alignment == 2 ? NSRightTextAlignment
                                                   : NSLeftTextAlignment;
    [self setAlignment:align];
    BOOL wraps = !(flags.singleLine || flags.horzScroll);
    [self setHorizontallyResizable:!wraps];
    [self setVerticallyResizable:YES];
    [[self textContainer] setWidthTracksTextView:wraps];
    [[self textContainer] setHeightTracksTextView:NO];
    [[self textContainer] setContainerSize:NSMakeSize(wraps ? frame.size.width : 1.0e7, 1.0e7)];
    [self setMinSize:NSMakeSize(0, frame.size.height)];
    [self setMaxSize:NSMakeSize(1.0e7, 1.0e7)];
    if (flags.fill && !flags.singleLine)
        [self setAutoresizingMask:NSViewWidthSizable | NSViewHeightSizable];
    else
        [self setAutoresizingMask:NSViewWidthSizable];
    if (flags.singleLine) maximumTextLength = 32767;
    [self setDelegate:(id)self];
    return self;
}

- (void)dealloc
{
    [prompt release];
    [super dealloc];
}

- (BOOL)isFlipped
{
    return YES;
}

- (LEditFlags)editFlags
{
    return flags;
}

- (void)setMaximumTextLength:(unsigned long long)limit
{
    maximumTextLength = limit;
}

- (unsigned long long)maximumTextLength
{
    return maximumTextLength;
}

- (void)setPrompt:(NSString*)text
{
    [prompt release];
    prompt = [text copy];
}

- (NSString*)prompt
{
    return prompt;
}

// Case, digits, one line and the length limit, for typed and pasted text alike.
- (BOOL)textView:(NSTextView*)view shouldChangeTextInRange:(NSRange)range replacementString:(NSString*)text
{
    (void)view;
    if (text == nil) return YES;
    if (flags.digitsOnly)
        for (NSUInteger i = 0; i < [text length]; i++) {
            unichar c = [text characterAtIndex:i];
            if (c < '0' || c > '9') return NO;
        }
    if (flags.singleLine && [text rangeOfCharacterFromSet:[NSCharacterSet newlineCharacterSet]].location != NSNotFound)
        return NO;
    if (maximumTextLength > 0 && [[self string] length] - range.length + [text length] > maximumTextLength) return NO;
    if ((flags.lowerCase || flags.upperCase) && [text length] > 0) {
        NSString* cased = flags.lowerCase ? [text lowercaseString] : [text uppercaseString];
        if (![cased isEqualToString:text]) {
            [self replaceCharactersInRange:range withString:cased];
            [self setSelectedRange:NSMakeRange(range.location + [cased length], 0)];
            [self didChangeText];
            return NO;
        }
    }
    return YES;
}

- (void)didChangeText
{
    [super didChangeText];
    [self sendCommandWithKey:&keyCmdTextChanged toWindow:pWindow];
}

- (BOOL)performKeyEquivalent:(NSEvent*)event
{
    if ([self performKeyEquivalentCommon:event]) return YES;
    return [super performKeyEquivalent:event];
}

- (void)drawRect:(NSRect)dirty
{
    [super drawRect:dirty];
    if ([[self string] length] == 0 && [prompt length] > 0) {
        NSRect b = [self bounds];
        LCocoaDrawPrompt(prompt, [self font], NSMakeRect(b.origin.x - 5, b.origin.y, b.size.width, [[self font] pointSize] * 1.5));
    }
}

@end
