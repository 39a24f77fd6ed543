#import "cocoa/LTextFieldAdditions.h"

#include <string.h>

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaTextFieldFormatter.h"
#import "cocoa/LCocoaTextStaticImpl.h"
#import "cocoa/LNumberValueFormatter.h"
#include "foundation/LCFString.h"
#include "foundation/LUnicode.h"

extern "C" const char LTextFieldAdditionsLinkAnchor = 0;

static const char kLTextFieldAcceptedTextKey = 0;

static NSTextAlignment LTextFieldAlignmentOf(int which)
{
    // 0 left, 1 right, 2 centre (the platform's own numbering).
    return which == 1 ? NSRightTextAlignment : which == 2 ? NSCenterTextAlignment
                                                          : NSLeftTextAlignment;
}

@implementation NSTextField (LTextFieldAdditions)

- (void)setStatic
{
    [self setAlignment:NSLeftTextAlignment];
    [self setBordered:NO];
    [self setDrawsBackground:NO];
    [self setBezeled:NO];
    [self setEditable:NO];
    [self setSelectable:NO];
}

- (void)setInput
{
    [self setAlignment:NSLeftTextAlignment];
    [self setBordered:NO];
    [self setDrawsBackground:YES];
    [self setBezeled:NO];
    [self setEditable:YES];
    [self setSelectable:YES];
    [[self cell] setWraps:NO];
    [[self cell] setScrollable:YES];
}

- (void)setID:(int)cid
{
    [self setTag:cid];
}

- (void)setText:(const char*)text
{
    NSString* s = LMacNSStringFromString(text ? text : "");
    [self lcocoaForgetAcceptedText];
    if ([self isEditable] || [self isSelectable] || [self drawsBackground]) {
        [self setStringValue:s];
    } else {
        NSAttributedString* old = [self attributedStringValue];
        NSMutableAttributedString* copy = nil;
        if ([old length] > 0) {
            copy = [old mutableCopy];
            [copy replaceCharactersInRange:NSMakeRange(0, [copy length]) withString:s];
        } else {
            NSMutableParagraphStyle* style = [[NSMutableParagraphStyle alloc] init];
            NSFont* label = [NSFont labelFontOfSize:[NSFont systemFontSize]];
            NSFont* font = [self font] ? [self font] : label;
            [style setLineSpacing:floor([label pointSize] / 3)];
            [style setMaximumLineHeight:[font pointSize]];
            [style setLineBreakMode:[[self cell] lineBreakMode]];
            NSDictionary* attrs = [NSDictionary dictionaryWithObjectsAndKeys:font, NSFontAttributeName, style,
                                                                             NSParagraphStyleAttributeName, nil];
            copy = [[NSMutableAttributedString alloc] initWithString:s attributes:attrs];
            [style release];
        }
        if ([copy length] > 0) [copy setAlignment:[self alignment] range:NSMakeRange(0, [copy length])];
        [self setAttributedStringValue:copy];
        [copy release];
    }
    Class input = NSClassFromString(@"LCocoaTextInputImpl");
    if (input && [self isKindOfClass:input])
        [[NSNotificationCenter defaultCenter] postNotificationName:@"LCocoaTextInputSetText" object:self];
}

- (void)getText:(char*)buffer
{
    [self getText:buffer bufferLength:260];
}

- (void)getText:(char*)buffer bufferLength:(unsigned long)size
{
    if (!buffer || size == 0) return;
    buffer[0] = 0;
    const char* s = [[self stringValue] UTF8String];
    if (s) utf8strlcpy(buffer, s, size);
}

- (void)getTextLong:(LStringLongTemplate<char>&)out
{
    const char* s = [[self stringValue] UTF8String];
    out = s ? s : "";
}

- (unsigned long)getTextLength
{
    const char* s = [[self stringValue] UTF8String];
    return s ? (unsigned long)strlen(s) : 0;
}

- (void)setTextAlignment:(NSTextAlignment)alignment
{
    [self setAlignment:alignment];
    NSAttributedString* text = [self attributedStringValue];
    if ([text length] == 0 || [self isEditable]) return;
    NSMutableAttributedString* copy = [text mutableCopy];
    [copy setAlignment:alignment range:NSMakeRange(0, [copy length])];
    [self setAttributedStringValue:copy];
    [copy release];
}

- (void)setTextAlignmentLeft
{
    [self setTextAlignment:LTextFieldAlignmentOf(0)];
}

- (void)setTextAlignmentRight
{
    [self setTextAlignment:LTextFieldAlignmentOf(1)];
}

- (void)setTextAlignmentCenter
{
    [self setTextAlignment:LTextFieldAlignmentOf(2)];
}

- (void)setTextVertAlignment:(int)align
{
    id cell = [self cell];
    if ([cell isKindOfClass:[LCocoaTextStaticImplCell class]]) [(LCocoaTextStaticImplCell*)cell setVAlign:align];
}

- (void)setNumberOnly
{
    unsigned long long limit = 0;
    id old = [self formatter];
    if ([old respondsToSelector:@selector(maximumTextLength)])
        limit = ((unsigned long long (*)(id, SEL))[old methodForSelector:@selector(maximumTextLength)])(
            old, @selector(maximumTextLength));
    LNumberValueFormatter* f = [[LNumberValueFormatter alloc] init];
    [f setMaximumTextLength:limit];
    [self setFormatter:f];
    [f release];
}

- (void)setReadOnly
{
    [self setEditable:NO];
}

- (int)getInt
{
    return [self intValue];
}

- (void)lcocoaForgetAcceptedText
{
    [LAssociatedData setDataDirect:nil forObject:self withKey:&kLTextFieldAcceptedTextKey];
}

- (BOOL)lcocoaCheckEdit:(NSText*)editor
{
    NSFormatter* formatter = [self formatter];
    if (!formatter || !editor) return YES;
    NSString* text = [[[editor string] copy] autorelease];
    NSString* error = nil;
    NSString* replacement = nil;
    if ([formatter isPartialStringValid:text newEditingString:&replacement errorDescription:&error]) {
        [LAssociatedData setDataDirect:text forObject:self withKey:&kLTextFieldAcceptedTextKey];
        return YES;
    }
    NSString* accepted = [LAssociatedData getDataDirect:self withKey:&kLTextFieldAcceptedTextKey];
    if (!accepted) accepted = [self stringValue];
    NSRange sel = [editor selectedRange];
    NSUInteger grown = [text length] > [accepted length] ? [text length] - [accepted length] : 0;
    NSUInteger caret = sel.location >= grown ? sel.location - grown : 0;
    if (caret > [accepted length]) caret = [accepted length];
    [editor setString:accepted];
    [editor setSelectedRange:NSMakeRange(caret, 0)];
    id delegate = [self delegate];
    if ([delegate respondsToSelector:@selector(control:didFailToValidatePartialString:errorDescription:)])
        [delegate control:self didFailToValidatePartialString:text errorDescription:error];
    return NO;
}

@end
