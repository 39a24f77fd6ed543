// LCocoaEditViewImpl: the offered rich-text interface. A range of length 0 changes or reads the
// typing attributes; any other range must lie within the text. Every setter registers its
// inverse with the view's undo manager.
#import "cocoa/LCocoaEditViewImpl.h"

#include "foundation/LCFString.h"
#include "foundation/LUnicode.h"

namespace {

const NSUInteger kBoldMask = 2, kUnboldMask = 4, kItalicMask = 1, kUnitalicMask = 16777216;

BOOL LEditRangeFits(NSTextStorage* storage, NSRange r) { return NSMaxRange(r) <= [storage length]; }

// Each run of one font in r, with its font (the view's when the run has none).
void LEditEachFontRun(NSTextStorage* storage, NSRange r, NSTextView* view, void (^run)(NSFont*, NSRange))
{
    NSUInteger index = r.location;
    while (index < NSMaxRange(r)) {
        NSRange effective;
        NSFont* font = [storage attribute:NSFontAttributeName atIndex:index longestEffectiveRange:&effective inRange:r];
        if (font == nil) font = [view font];
        if (effective.length == 0) break;
        run(font, effective);
        index = NSMaxRange(effective);
    }
}

BOOL LEditFontHasTrait(NSFont* font, NSUInteger trait)
{
    return font && ([[NSFontManager sharedFontManager] traitsOfFont:font] & trait) == trait;
}

NSParagraphStyle* LEditParagraphStyleAt(NSTextStorage* storage, NSRange paragraphs)
{
    if (paragraphs.length == 0 || paragraphs.location >= [storage length]) return nil;
    return [storage attribute:NSParagraphStyleAttributeName atIndex:paragraphs.location effectiveRange:NULL];
}

}  // namespace

extern "C" const char LCocoaEditViewImplRichTextLinkAnchor = 0;

@implementation LCocoaEditViewImpl (LCocoaEditViewImplRichText)

- (NSRange)lcocoaParagraphsOf:(NSRange)r
{
    NSString* s = [[self textStorage] string];
    if (NSMaxRange(r) > [s length]) return NSMakeRange(0, 0);
    return [s paragraphRangeForRange:r];
}

// The typing attributes with one attribute changed (nil removes it).
- (void)lcocoaSetTypingAttribute:(NSString*)name value:(id)value
{
    NSMutableDictionary* typing = [[[self typingAttributes] mutableCopy] autorelease];
    if (typing == nil) typing = [NSMutableDictionary dictionary];
    if (value)
        [typing setObject:value forKey:name];
    else
        [typing removeObjectForKey:name];
    [self setTypingAttributes:typing];
}

- (NSFont*)lcocoaTypingFont
{
    NSFont* font = [[self typingAttributes] objectForKey:NSFontAttributeName];
    if (font == nil) font = [self font];
    return font ? font : [NSFont systemFontOfSize:[NSFont systemFontSize]];
}

// ---- Font traits ----

- (void)lcocoaSetTrait:(NSUInteger)trait on:(BOOL)on range:(NSRange)r
{
    NSFontManager* fonts = [NSFontManager sharedFontManager];
    if (r.length == 0) {
        NSFont* f = [self lcocoaTypingFont];
        f = on ? [fonts convertFont:f toHaveTrait:trait] : [fonts convertFont:f toNotHaveTrait:trait];
        [self lcocoaSetTypingAttribute:NSFontAttributeName value:f];
        return;
    }
    NSTextStorage* storage = [self textStorage];
    if (!LEditRangeFits(storage, r)) return;
    NSUInteger mask = trait == kBoldMask ? (on ? kBoldMask : kUnboldMask) : (on ? kItalicMask : kUnitalicMask);
    [storage beginEditing];
    [storage applyFontTraits:mask range:r];
    [storage endEditing];
}

- (void)setBold:(BOOL)bold range:(NSRange)r
{
    if (r.length > 0 && !LEditRangeFits([self textStorage], r)) return;
    [(LCocoaEditViewImpl*)[[self undoManager] prepareWithInvocationTarget:self] setBold:!bold range:r];
    [self lcocoaSetTrait:kBoldMask on:bold range:r];
}

- (void)setItalic:(BOOL)italic range:(NSRange)r
{
    if (r.length > 0 && !LEditRangeFits([self textStorage], r)) return;
    [(LCocoaEditViewImpl*)[[self undoManager] prepareWithInvocationTarget:self] setItalic:!italic range:r];
    [self lcocoaSetTrait:kItalicMask on:italic range:r];
}

- (BOOL)lcocoaEveryRunIn:(NSRange)r hasTrait:(NSUInteger)trait
{
    if (r.length == 0) return LEditFontHasTrait([self lcocoaTypingFont], trait);
    NSTextStorage* storage = [self textStorage];
    if (!LEditRangeFits(storage, r)) return NO;
    __block BOOL all = YES;
    LEditEachFontRun(storage, r, self, ^(NSFont* font, NSRange) {
        if (!LEditFontHasTrait(font, trait)) all = NO;
    });
    return all;
}

- (BOOL)getBoldForRange:(NSRange)r
{
    return [self lcocoaEveryRunIn:r hasTrait:NSBoldFontMask];
}

- (BOOL)getItalicForRange:(NSRange)r
{
    return [self lcocoaEveryRunIn:r hasTrait:NSItalicFontMask];
}

// ---- Underline and strike-out ----

- (void)lcocoaSetFlagAttribute:(NSString*)name on:(BOOL)on range:(NSRange)r
{
    NSNumber* value = [NSNumber numberWithInt:on ? 1 : 0];
    if (r.length == 0) {
        [self lcocoaSetTypingAttribute:name value:value];
        return;
    }
    NSTextStorage* storage = [self textStorage];
    [storage beginEditing];
    [storage addAttribute:name value:value range:r];
    [storage endEditing];
}

- (BOOL)lcocoaFlagAttribute:(NSString*)name range:(NSRange)r
{
    if (r.length == 0) return [[[self typingAttributes] objectForKey:name] intValue] != 0;
    NSTextStorage* storage = [self textStorage];
    if (!LEditRangeFits(storage, r)) return NO;
    NSRange effective;
    id value = [storage attribute:name atIndex:r.location longestEffectiveRange:&effective inRange:NSMakeRange(0, [storage length])];
    return [value intValue] != 0 && NSEqualRanges(effective, r);
}

- (void)setUnderline:(BOOL)on range:(NSRange)r
{
    if (r.length > 0 && !LEditRangeFits([self textStorage], r)) return;
    [(LCocoaEditViewImpl*)[[self undoManager] prepareWithInvocationTarget:self] setUnderline:!on range:r];
    [self lcocoaSetFlagAttribute:NSUnderlineStyleAttributeName on:on range:r];
}

- (void)setStrikeOut:(BOOL)on range:(NSRange)r
{
    if (r.length > 0 && !LEditRangeFits([self textStorage], r)) return;
    [(LCocoaEditViewImpl*)[[self undoManager] prepareWithInvocationTarget:self] setStrikeOut:!on range:r];
    [self lcocoaSetFlagAttribute:NSStrikethroughStyleAttributeName on:on range:r];
}

- (BOOL)getUnderlineForRange:(NSRange)r
{
    return [self lcocoaFlagAttribute:NSUnderlineStyleAttributeName range:r];
}

- (BOOL)getStrikeOutForRange:(NSRange)r
{
    return [self lcocoaFlagAttribute:NSStrikethroughStyleAttributeName range:r];
}

// ---- Size and family ----

- (void)setFontSize:(CGFloat)size range:(NSRange)r
{
    NSFontManager* fonts = [NSFontManager sharedFontManager];
    if (r.length == 0) {
        [(LCocoaEditViewImpl*)[[self undoManager] prepareWithInvocationTarget:self] setFontSize:[self getFontSizeForRange:r]
                                                                                          range:r];
        [self lcocoaSetTypingAttribute:NSFontAttributeName value:[fonts convertFont:[self lcocoaTypingFont] toSize:size]];
        return;
    }
    NSTextStorage* storage = [self textStorage];
    if (!LEditRangeFits(storage, r)) return;
    [(LCocoaEditViewImpl*)[[self undoManager] prepareWithInvocationTarget:self] setFontSize:[self getFontSizeForRange:r]
                                                                                      range:r];
    [storage beginEditing];
    LEditEachFontRun(storage, r, self, ^(NSFont* font, NSRange run) {
        [storage addAttribute:NSFontAttributeName value:[fonts convertFont:font toSize:size] range:run];
    });
    [storage endEditing];
}

- (CGFloat)getFontSizeForRange:(NSRange)r
{
    if (r.length == 0) return [[self lcocoaTypingFont] pointSize];
    NSTextStorage* storage = [self textStorage];
    NSFont* font = r.location < [storage length] ? [storage attribute:NSFontAttributeName atIndex:r.location effectiveRange:NULL] : nil;
    return font ? [font pointSize] : [NSFont systemFontSize];
}

- (void)setFontFamily:(const char*)family range:(NSRange)r
{
    NSString* name = LMacNSStringFromString(family);
    if (name == nil) return;
    NSTextStorage* storage = [self textStorage];
    if (r.length > 0 && !LEditRangeFits(storage, r)) return;
    NSFontManager* fonts = [NSFontManager sharedFontManager];
    char previous[260];
    if ([self getFontForRange:r fontFamily:previous]) {
        NSString* old = [NSString stringWithUTF8String:previous];  // the undo entry keeps its own copy
        [(LCocoaEditViewImpl*)[[self undoManager] prepareWithInvocationTarget:self] lcocoaSetFontFamilyName:old range:r];
    }
    if (r.length == 0) {
        [self lcocoaSetTypingAttribute:NSFontAttributeName value:[fonts convertFont:[self lcocoaTypingFont] toFamily:name]];
        return;
    }
    [storage beginEditing];
    LEditEachFontRun(storage, r, self, ^(NSFont* font, NSRange run) {
        [storage addAttribute:NSFontAttributeName value:[fonts convertFont:font toFamily:name] range:run];
    });
    [storage endEditing];
}

- (void)lcocoaSetFontFamilyName:(NSString*)family range:(NSRange)r
{
    [self setFontFamily:[family UTF8String] range:r];
}

- (BOOL)getFontForRange:(NSRange)r fontFamily:(char*)family
{
    if (family) family[0] = 0;
    NSString* first = nil;
    BOOL single = YES;
    if (r.length == 0) {
        first = [[self lcocoaTypingFont] familyName];
    } else {
        NSTextStorage* storage = [self textStorage];
        if (!LEditRangeFits(storage, r)) return NO;
        __block NSString* seen = nil;
        __block BOOL one = YES;
        LEditEachFontRun(storage, r, self, ^(NSFont* font, NSRange) {
            NSString* f = [font familyName];
            if (seen == nil)
                seen = f;
            else if (![seen isEqualToString:f])
                one = NO;
        });
        first = seen;
        single = one;
    }
    if (family && first) utf8strlcpy(family, [first UTF8String], 260);
    return single && first != nil;
}

// ---- Colours ----

- (NSColor*)getFontColorForRange:(NSRange)r
{
    NSColor* c = nil;
    if (r.length == 0)
        c = [[self typingAttributes] objectForKey:NSForegroundColorAttributeName];
    else if (r.location < [[self textStorage] length])
        c = [[self textStorage] attribute:NSForegroundColorAttributeName atIndex:r.location effectiveRange:NULL];
    return c ? c : [NSColor blackColor];
}

- (NSColor*)getBackColorForRange:(NSRange)r
{
    if (r.length == 0) return [[self typingAttributes] objectForKey:NSBackgroundColorAttributeName];
    if (r.location >= [[self textStorage] length]) return nil;
    return [[self textStorage] attribute:NSBackgroundColorAttributeName atIndex:r.location effectiveRange:NULL];
}

- (void)setFontColor:(NSColor*)colour range:(NSRange)r
{
    if (colour == nil) colour = [NSColor blackColor];
    NSTextStorage* storage = [self textStorage];
    if (r.length > 0 && !LEditRangeFits(storage, r)) return;
    NSColor* previous = [self getFontColorForRange:r];
    [(LCocoaEditViewImpl*)[[self undoManager] prepareWithInvocationTarget:self] setFontColor:previous range:r];
    if (r.length == 0) {
        [self lcocoaSetTypingAttribute:NSForegroundColorAttributeName value:colour];
        [self lcocoaSetTypingAttribute:NSUnderlineColorAttributeName value:colour];
    } else {
        [storage beginEditing];
        [storage addAttribute:NSForegroundColorAttributeName value:colour range:r];
        [storage addAttribute:NSUnderlineColorAttributeName value:colour range:r];
        [storage endEditing];
    }
    if (![previous isEqual:colour]) [self textDidChange:nil];
}

- (void)setBackColor:(NSColor*)colour range:(NSRange)r
{
    NSTextStorage* storage = [self textStorage];
    if (r.length > 0 && !LEditRangeFits(storage, r)) return;
    [(LCocoaEditViewImpl*)[[self undoManager] prepareWithInvocationTarget:self] setBackColor:[self getBackColorForRange:r]
                                                                                       range:r];
    if (r.length == 0) {
        [self lcocoaSetTypingAttribute:NSBackgroundColorAttributeName value:colour];
        return;
    }
    [storage beginEditing];
    if (colour)
        [storage addAttribute:NSBackgroundColorAttributeName value:colour range:r];
    else
        [storage removeAttribute:NSBackgroundColorAttributeName range:r];
    [storage endEditing];
}

// ---- Paragraphs ----

// A copy of the paragraph style at the start of r's paragraphs (a default one when they have
// none), changed by change, over those paragraphs.
- (void)lcocoaChangeParagraphs:(NSRange)r with:(void (^)(NSMutableParagraphStyle*))change
{
    if (r.length == 0) {
        NSParagraphStyle* typing = [[self typingAttributes] objectForKey:NSParagraphStyleAttributeName];
        NSMutableParagraphStyle* style =
            [[(typing ? typing : [NSParagraphStyle defaultParagraphStyle]) mutableCopy] autorelease];
        change(style);
        [self lcocoaSetTypingAttribute:NSParagraphStyleAttributeName value:style];
        return;
    }
    NSTextStorage* storage = [self textStorage];
    NSRange paragraphs = [self lcocoaParagraphsOf:r];
    if (paragraphs.length == 0) return;
    NSParagraphStyle* old = LEditParagraphStyleAt(storage, paragraphs);
    NSMutableParagraphStyle* style = [[(old ? old : [NSParagraphStyle defaultParagraphStyle]) mutableCopy] autorelease];
    change(style);
    [storage beginEditing];
    [storage addAttribute:NSParagraphStyleAttributeName value:style range:paragraphs];
    [storage endEditing];
}

- (NSParagraphStyle*)lcocoaParagraphStyleFor:(NSRange)r
{
    if (r.length == 0) return [[self typingAttributes] objectForKey:NSParagraphStyleAttributeName];
    return LEditParagraphStyleAt([self textStorage], [self lcocoaParagraphsOf:r]);
}

- (void)setFirstLineHeadIndent:(CGFloat)indent range:(NSRange)r
{
    [(LCocoaEditViewImpl*)[[self undoManager] prepareWithInvocationTarget:self] setFirstLineHeadIndent:[self getFirstLineHeadIndent:r]
                                                                                                 range:r];
    [self lcocoaChangeParagraphs:r
                            with:^(NSMutableParagraphStyle* s) {
                                [s setFirstLineHeadIndent:indent];
                            }];
}

- (void)setParagraphSpaceBefore:(CGFloat)space range:(NSRange)r
{
    [(LCocoaEditViewImpl*)[[self undoManager] prepareWithInvocationTarget:self] setParagraphSpaceBefore:[self getParagraphSpaceBefore:r]
                                                                                                  range:r];
    [self lcocoaChangeParagraphs:r
                            with:^(NSMutableParagraphStyle* s) {
                                [s setParagraphSpacingBefore:space];
                            }];
}

- (void)setParagraphSpaceAfter:(CGFloat)space range:(NSRange)r
{
    [(LCocoaEditViewImpl*)[[self undoManager] prepareWithInvocationTarget:self] setParagraphSpaceAfter:[self getParagraphSpaceAfter:r]
                                                                                                 range:r];
    [self lcocoaChangeParagraphs:r
                            with:^(NSMutableParagraphStyle* s) {
                                [s setParagraphSpacing:space];
                            }];
}

- (void)setAlignmentX:(int)alignment range:(NSRange)r
{
    int previous = [self getAlignmentX:r];
    [(LCocoaEditViewImpl*)[[self undoManager] prepareWithInvocationTarget:self] setAlignmentX:previous < 0 ? 0 : previous
                                                                                        range:r];
    NSTextAlignment a = alignment == 2 ? NSRightTextAlignment : alignment == 1 ? NSCenterTextAlignment
                                                                               : NSLeftTextAlignment;
    [self lcocoaChangeParagraphs:r
                            with:^(NSMutableParagraphStyle* s) {
                                [s setAlignment:a];
                            }];
}

- (CGFloat)getFirstLineHeadIndent:(NSRange)r
{
    return [[self lcocoaParagraphStyleFor:r] firstLineHeadIndent];
}

- (CGFloat)getParagraphSpaceBefore:(NSRange)r
{
    return [[self lcocoaParagraphStyleFor:r] paragraphSpacingBefore];
}

- (CGFloat)getParagraphSpaceAfter:(NSRange)r
{
    return [[self lcocoaParagraphStyleFor:r] paragraphSpacing];
}

- (int)getAlignmentX:(NSRange)r
{
    NSParagraphStyle* style = [self lcocoaParagraphStyleFor:r];
    if (style == nil) return -1;
    NSTextAlignment a = [style alignment];
    return a == NSRightTextAlignment ? 2 : a == NSCenterTextAlignment ? 1
                                                                      : 0;
}

@end
