// LCocoaEditViewImpl: the offered text, line and selection operations.
#import "cocoa/LCocoaEditViewImpl.h"

#include <stdio.h>

#include "foundation/LCFString.h"
#include "foundation/LUnicode.h"

extern "C" const char LCocoaEditViewImplTextLinkAnchor = 0;

@implementation LCocoaEditViewImpl (LCocoaEditViewImplText)

- (void)setRTFText:(const char*)bytes length:(unsigned long)length
{
    if (bytes == NULL) return;
    NSData* data = [NSData dataWithBytes:bytes length:length];
    if (![self lcocoaReplaceTextWithRTF:data]) return;
    [self textDidChange:nil];
}

// The whole text from RTF data; NO (nothing changed) when the data holds no RTF.
- (BOOL)lcocoaReplaceTextWithRTF:(NSData*)data
{
    NSRange range = NSMakeRange(0, [[self textStorage] length]);
    NSAttributedString* text = [[[NSAttributedString alloc] initWithRTF:data documentAttributes:NULL] autorelease];
    if (text == nil) return NO;
    [[self textStorage] replaceCharactersInRange:range withAttributedString:text];
    return YES;
}

- (void)setTextFromFile:(const char*)path
{
    NSString* file = LMacNSStringFromString(path);
    if (file == nil) return;
    NSString* text = [NSString stringWithContentsOfFile:file encoding:NSUTF8StringEncoding error:NULL];
    if (text == nil) return;
    [self setString:text];
    [self textDidChange:nil];
}

- (void)setRTFTextFromFile:(const char*)path
{
    NSString* file = LMacNSStringFromString(path);
    NSData* data = file ? [NSData dataWithContentsOfFile:file] : nil;
    if (data == nil) return;
    if (![self lcocoaReplaceTextWithRTF:data]) return;
    [self textDidChange:nil];
}

- (void)getRTFTextLong:(LStringLongTemplate<char>&)text
{
    NSData* data = [self RTFFromRange:NSMakeRange(0, [[self string] length])];
    if (data == nil) return;
    text.Clear();
    text.Append((const char*)[data bytes], [data length]);
}

- (void)getText:(char*)buffer nCharCount:(unsigned long)size
{
    if (buffer == NULL || size == 0) return;
    buffer[0] = 0;
    const char* utf8 = [[self string] UTF8String];
    if (utf8) utf8strlcpy(buffer, utf8, size);
}

- (void)setInt:(int)value
{
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    [self setString:[NSString stringWithUTF8String:text]];
    [self textDidChange:nil];
}

- (int)getInt
{
    return [[self string] intValue];
}

// ---- Lines ----

- (int)getNumberOfLinesBasedOnLineBreaks
{
    NSString* s = [self string];
    NSUInteger length = [s length], index = 0;
    int lines = 0;
    while (index < length) {
        index = NSMaxRange([s lineRangeForRange:NSMakeRange(index, 0)]);
        lines++;
    }
    return lines;
}

- (int)getNumberOfLinesWrappedText
{
    NSLayoutManager* layout = [self layoutManager];
    NSUInteger glyphs = [layout numberOfGlyphs], index = 0;
    int lines = 0;
    while (index < glyphs) {
        NSRange fragment;
        [layout lineFragmentRectForGlyphAtIndex:index effectiveRange:&fragment];
        if (fragment.length == 0) break;
        index = NSMaxRange(fragment);
        lines++;
    }
    return lines;
}

- (int)getCharIndexOfLine:(int)line
{
    NSString* s = [self string];
    NSUInteger length = [s length], index = 0;
    if (line < 0) return 0;
    for (int n = 0; index < length; n++) {
        if (n == line) return (int)index;
        index = NSMaxRange([s lineRangeForRange:NSMakeRange(index, 0)]);
    }
    return 0;
}

- (int)getLineLength:(int)charIndex
{
    NSString* s = [self string];
    if (charIndex < 0 || (NSUInteger)charIndex > [s length]) return 0;
    return (int)[s lineRangeForRange:NSMakeRange((NSUInteger)charIndex, 0)].length;
}

- (int)getLineFromCharIndex:(int)charIndex
{
    NSString* s = [self string];
    NSUInteger length = [s length], index = 0;
    if (charIndex < 0 || (NSUInteger)charIndex >= length) return 0;
    for (int n = 0; index < length; n++) {
        NSUInteger end = NSMaxRange([s lineRangeForRange:NSMakeRange(index, 0)]);
        if ((NSUInteger)charIndex < end) return n;
        index = end;
    }
    return 0;
}

- (NSRange)getSelectionRange
{
    NSRange r = [self selectedRange];
    if (r.length > 0 || [[self string] length] == 0) return r;
    return r.location == 0 ? NSMakeRange(0, 1) : NSMakeRange(r.location - 1, 1);
}

// ---- Layout and selection look ----

- (void)setLeftMargin:(CGFloat)left rightMargin:(CGFloat)right
{
    NSTextContainer* container = [self textContainer];
    NSSize size = [container containerSize];
    [container setContainerSize:NSMakeSize(size.width - (left + right), size.height)];
    NSSize inset = [self textContainerInset];
    [self setTextContainerInset:NSMakeSize(inset.width + left, inset.height)];
}

- (void)showSelection:(BOOL)show withFocus:(BOOL)focus
{
    NSColor* background = !show ? [NSColor clearColor]
                                : (focus ? [NSColor selectedTextBackgroundColor] : [NSColor lightGrayColor]);
    NSMutableDictionary* look = [NSMutableDictionary dictionaryWithObject:background
                                                                   forKey:NSBackgroundColorAttributeName];
    if (show) [look setObject:[NSColor selectedTextColor] forKey:NSForegroundColorAttributeName];
    [self setSelectedTextAttributes:look];
}

- (BOOL)isSelectionSameCharProperties
{
    NSRange r = [self selectedRange];
    NSTextStorage* storage = [self textStorage];
    if (r.length == 0 || NSMaxRange(r) > [storage length]) return YES;
    NSRange effective;
    [storage attributesAtIndex:r.location longestEffectiveRange:&effective inRange:r];
    return NSMaxRange(effective) >= NSMaxRange(r);
}

@end
