#import "cocoa/LCocoaTextManagerImpl.h"

#include <float.h>
#include <math.h>

#include "LPlatformMainQueue.h"
#include "gui/LPaintContext.h"
#include "gui/LPaintTextLayout.h"

namespace {

NSColor* LTextColour(const LGuiColorAlpha& c)
{
    double k[4];
    LGuiColorComponents(c, k);
    return [NSColor colorWithCalibratedRed:k[0] green:k[1] blue:k[2] alpha:k[3]];
}

const char* LTextUTF8(NSString* text)
{
    const char* utf8 = [text UTF8String];
    return utf8 ? utf8 : "";
}

}  // namespace

@implementation LCocoaTextManagerImpl

+ (LCocoaTextManagerImpl*)sharedTextManager
{
    static LCocoaTextManagerImpl* shared = nil;
    if (shared == nil) shared = [[LCocoaTextManagerImpl alloc] init];
    return shared;
}

- (instancetype)initWithPaintData:(LPaintContext*)context
{
    self = [super init];
    if (!self) return nil;
    // The text system is made (and released) on the main thread, as it is used there.
    LPlatformMainQueueSync(^{
        layoutManager = [[NSLayoutManager alloc] init];
        textStorage = [[NSTextStorage alloc] init];
        textContainer = [[NSTextContainer alloc] initWithContainerSize:NSMakeSize(0, 0)];
        [layoutManager addTextContainer:textContainer];
        [textStorage addLayoutManager:layoutManager];
        paragraphStyle = [[NSParagraphStyle defaultParagraphStyle] mutableCopy];
    });
    nszText = nil;
    originPoint = NSMakePoint(0, 0);
    dOriginPointOffset = 0;
    nsSizeContainer = NSMakeSize(0, 0);
    ppd = context;
    bIsTransparent = false;
    return self;
}

- (instancetype)init
{
    return [self initWithPaintData:nullptr];
}

- (void)dealloc
{
    LPlatformMainQueueSync(^{
        [nszText release];
        [layoutManager release];
        [textContainer release];
        [textStorage release];
        [paragraphStyle release];
    });
    [super dealloc];
}

// ---- Entry points ----

- (void)drawText:(NSString*)text
    withPaintData:(LPaintContext*)context
       textFormat:(LDrawTextFormat)format
           inRect:(LBoundingBox2T<float>)rect
       background:(bool)transparent
{
    if (context && context->cg) {
        LPaintTextDraw(*context, LTextUTF8(text), format, rect, transparent);
        return;
    }
    if (![NSThread isMainThread]) {
        // GNUstep's text system is not safe beside the main thread's: the call runs there, into
        // the caller's graphics context.
        NSGraphicsContext* callers = [NSGraphicsContext currentContext];
        LPlatformMainQueueSync(^{
            NSGraphicsContext* mains = [NSGraphicsContext currentContext];
            [NSGraphicsContext setCurrentContext:callers];
            [self drawText:text withPaintData:context textFormat:format inRect:rect background:transparent];
            [NSGraphicsContext setCurrentContext:mains];
        });
        return;
    }
    [self setPaintData:context];
    [self setText:text];
    [self setBoundingRect:NSMakeRect(rect.left, rect.top, (double)rect.right - rect.left, (double)rect.bottom - rect.top)];
    [self setFormat:format];
    [self setTransparentBackground:transparent];
    [self draw];
}

- (NSSize)measureText:(NSString*)text
        withPaintData:(LPaintContext*)context
           textFormat:(LDrawTextFormat)format
               inRect:(LBoundingBox2T<float>)rect
{
    if ([text length] == 0) return NSMakeSize(0, 0);  // the layout would answer a caret's width
    if (context && context->cg) {
        double w = 0, h = 0;
        LPaintTextMeasure(*context, LTextUTF8(text), format, rect, w, h);
        return NSMakeSize(w, h);
    }
    if (![NSThread isMainThread]) {  // as in drawing
        __block NSSize size = NSMakeSize(0, 0);
        LPlatformMainQueueSync(^{
            size = [self measureText:text withPaintData:context textFormat:format inRect:rect];
        });
        return size;
    }
    [self setPaintData:context];
    [self setText:text];
    double w = (double)rect.right - rect.left, h = (double)rect.bottom - rect.top;
    if (w > 0 && h > 0)
        [self setBoundingRect:NSMakeRect(rect.left, rect.top, w, h)];
    else
        [self setBoundingRect:NSMakeRect(0, 0, DBL_MAX, DBL_MAX)];
    [self setFormat:format];
    return [self measure];
}

// ---- Steps ----

- (void)setText:(NSString*)text
{
    [nszText release];
    nszText = [text copy];
    NSAttributedString* plain = [[NSAttributedString alloc] initWithString:nszText ? nszText : @""];
    [textStorage beginEditing];
    [textStorage setAttributedString:plain];
    [textStorage endEditing];
    [plain release];
}

- (void)setPaintData:(LPaintContext*)context
{
    ppd = context;
}

- (void)setBoundingRect:(NSRect)rect
{
    originPoint = rect.origin;
    [self setTextContainerSize:rect.size];
    [textContainer setLineFragmentPadding:0];
}

- (void)setTransparentBackground:(bool)transparent
{
    bIsTransparent = transparent;
}

- (double)originOffset
{
    return dOriginPointOffset;
}

- (NSString*)laidOutText
{
    return [textStorage string];
}

- (NSSize)getTextContainerSize
{
    return nsSizeContainer;
}

- (void)setTextContainerSize:(NSSize)size
{
    nsSizeContainer = size;
    [textContainer setContainerSize:size];
}

- (NSFont*)getTextStorageFont
{
    NSFont* font = [textStorage length] ? [textStorage attribute:NSFontAttributeName atIndex:0 effectiveRange:NULL] : nil;
    return font ? font : [NSFont systemFontOfSize:[NSFont systemFontSize]];
}

- (void)setTextStorageFont:(NSFont*)font
{
    if (font == nil) return;
    [textStorage addAttribute:NSFontAttributeName value:font range:NSMakeRange(0, [textStorage length])];
}

- (NSFont*)getCocoaFont:(id)unused
{
    (void)unused;
    if (ppd == nullptr) return nil;
    const LPlatformFont& f = ppd->font;
    CGFloat size = f.pixelSize > 0 ? f.pixelSize : [NSFont systemFontSize];
    NSFont* font = nil;
    if (f.family[0]) {
        NSFontTraitMask traits = (f.bold ? NSBoldFontMask : 0) | (f.italic ? NSItalicFontMask : 0);
        font = [[NSFontManager sharedFontManager] fontWithFamily:[NSString stringWithUTF8String:f.family]
                                                          traits:traits
                                                          weight:5
                                                            size:size];
    }
    if (font == nil) font = f.bold ? [NSFont boldSystemFontOfSize:size] : [NSFont systemFontOfSize:size];
    if (font && f.italic && !f.family[0]) font = [[NSFontManager sharedFontManager] convertFont:font toHaveTrait:NSItalicFontMask];
    return font;
}

- (NSFont*)createFontFromFont:(NSFont*)font withSize:(CGFloat)size
{
    return [[NSFontManager sharedFontManager] convertFont:font toSize:size];
}

- (void)setTextStorageForegroundColor:(const LGuiColorAlpha*)colour
{
    if (colour == nullptr) return;
    [textStorage addAttribute:NSForegroundColorAttributeName
                        value:LTextColour(*colour)
                        range:NSMakeRange(0, [textStorage length])];
}

- (void)updateFont
{
    if (ppd == nullptr) return;
    NSRange all = NSMakeRange(0, [textStorage length]);
    [textStorage beginEditing];
    [self setTextStorageFont:[self getCocoaFont:nil]];
    [self setTextStorageForegroundColor:&ppd->textColour];
    [textStorage addAttribute:NSUnderlineStyleAttributeName
                        value:[NSNumber numberWithInt:ppd->font.underline ? NSUnderlineStyleSingle : NSUnderlineStyleNone]
                        range:all];
    [textStorage addAttribute:NSStrikethroughStyleAttributeName
                        value:[NSNumber numberWithInt:ppd->font.strikethrough ? NSUnderlineStyleSingle : NSUnderlineStyleNone]
                        range:all];
    if (ppd->bOutline) {
        [textStorage addAttribute:NSStrokeColorAttributeName value:LTextColour(ppd->outlineColour) range:all];
        [textStorage addAttribute:NSStrokeWidthAttributeName value:[NSNumber numberWithDouble:-ppd->outlineWidth] range:all];
    }
    [textStorage endEditing];
}

- (NSSize)measure
{
    [self updateFont];
    [layoutManager glyphRangeForTextContainer:textContainer];  // lays the whole container out
    NSSize size = [layoutManager usedRectForTextContainer:textContainer].size;
    CGFloat points = [[self getTextStorageFont] pointSize];
    NSUInteger glyphs = [layoutManager numberOfGlyphs];
    if (size.height < 1 && points < 1 && glyphs > 0) {
        int n = 0;
        for (NSUInteger i = 0; i < glyphs;) {
            NSRange fragment;
            [layoutManager lineFragmentRectForGlyphAtIndex:i effectiveRange:&fragment];
            if (fragment.length == 0) break;
            i = NSMaxRange(fragment);
            n++;
        }
        size.height = n * points + (n + 1) * floor(points / 3);
    }
    return size;
}

- (void)lcocoaApplyParagraphStyle
{
    [textStorage beginEditing];
    [textStorage addAttribute:NSParagraphStyleAttributeName value:paragraphStyle range:NSMakeRange(0, [textStorage length])];
    [textStorage endEditing];
}

// One line wider than the container ends in "..." where it is cut: the longest start of the
// text that fits with the ellipsis (the platform's layout does not truncate by itself).
- (void)lcocoaTrimLineWithEllipsis
{
    CGFloat width = nsSizeContainer.width;
    if (!(width > 0) || [nszText length] == 0) return;
    NSSize keep = nsSizeContainer;
    [self setTextContainerSize:NSMakeSize(DBL_MAX, keep.height)];
    NSString* whole = [[nszText retain] autorelease];
    if ([self measure].width > width) {
        // Ends of whole characters; the longest start that fits with "..." (at least none).
        NSMutableArray* ends = [NSMutableArray arrayWithObject:[NSNumber numberWithUnsignedInteger:0]];
        for (NSUInteger i = 0; i < [whole length];) {
            i = NSMaxRange([whole rangeOfComposedCharacterSequenceAtIndex:i]);
            [ends addObject:[NSNumber numberWithUnsignedInteger:i]];
        }
        NSUInteger lo = 0, hi = [ends count] - 1;
        while (lo < hi) {
            NSUInteger mid = (lo + hi + 1) / 2;
            [self setText:[[whole substringToIndex:[[ends objectAtIndex:mid] unsignedIntegerValue]] stringByAppendingString:@"..."]];
            if ([self measure].width <= width)
                lo = mid;
            else
                hi = mid - 1;
        }
        [self setText:[[whole substringToIndex:[[ends objectAtIndex:lo] unsignedIntegerValue]] stringByAppendingString:@"..."]];
    }
    [self setTextContainerSize:keep];
}

- (void)setFormat:(LDrawTextFormat)format
{
    NSTextAlignment alignment = format.alignX == 0   ? NSLeftTextAlignment
                                : format.alignX == 1 ? NSCenterTextAlignment
                                : format.alignX == 2 ? NSRightTextAlignment
                                                     : NSNaturalTextAlignment;
    [paragraphStyle setAlignment:alignment];
    [paragraphStyle setLineBreakMode:NSLineBreakByWordWrapping];
    [self lcocoaApplyParagraphStyle];
    CGFloat h = [self measure].height;
    dOriginPointOffset = [[self getTextStorageFont] defaultLineHeightForFont] < 1 ? h : 0;
    if (format.alignY == kLAlignCentreY)
        dOriginPointOffset += (nsSizeContainer.height - h) / 2;
    else if (format.alignY == kLAlignBottom)
        dOriginPointOffset += nsSizeContainer.height - h;
    if (format.wrapping != kLTextSingleLine) {
        SEL containerMode = @selector(setLineBreakMode:);
        if ([textContainer respondsToSelector:containerMode]) {
            NSLineBreakMode mode = format.trimming == 1   ? NSLineBreakByCharWrapping
                                   : format.trimming == 2 ? NSLineBreakByWordWrapping
                                   : format.trimming == 3 ? NSLineBreakByTruncatingTail
                                                          : NSLineBreakByClipping;
            ((void (*)(id, SEL, NSLineBreakMode))[textContainer methodForSelector:containerMode])(textContainer, containerMode, mode);
        } else {
            [self updateFont];
            [self lcocoaApplyParagraphStyle];
            [self trimText:format.trimming];
        }
    } else if (format.trimming == 1 || format.trimming == 2) {
        [paragraphStyle setLineBreakMode:NSLineBreakByClipping];
    } else if (format.trimming == 3) {
        [paragraphStyle setLineBreakMode:NSLineBreakByTruncatingTail];
    }
    [self lcocoaApplyParagraphStyle];
    if (format.wrapping == kLTextSingleLine && format.trimming == 3) {
        [self lcocoaTrimLineWithEllipsis];
        [self lcocoaApplyParagraphStyle];
    }
}

- (void)trimText:(int)mode
{
    if (mode == 0) return;
    NSUInteger glyphs = [layoutManager numberOfGlyphs];
    if (glyphs == 0) return;
    NSString* s = [textStorage string];
    NSCharacterSet* letters = [NSCharacterSet letterCharacterSet];
    NSUInteger cut = 0;
    BOOL lastPassedLetter = NO, found = NO;
    for (NSUInteger g = glyphs; g-- > 0;) {
        NSPoint p = [layoutManager locationForGlyphAtIndex:g];
        NSRect fragment = [layoutManager lineFragmentRectForGlyphAtIndex:g effectiveRange:NULL];
        // A glyph the layout did not place (y 0) or placed beyond the width overflows.
        BOOL overflow = p.y == 0 || fragment.origin.x + p.x >= nsSizeContainer.width;
        NSUInteger ci = [layoutManager characterIndexForGlyphAtIndex:g];
        if (overflow) {
            lastPassedLetter = ci < [s length] && [letters characterIsMember:[s characterAtIndex:ci]];
            continue;
        }
        if (g == glyphs - 1) return;  // the last glyph lies inside: nothing to cut
        cut = ci + 1;
        if (mode == 2 && lastPassedLetter)
            while (cut > 0 && [letters characterIsMember:[s characterAtIndex:cut - 1]])
                cut--;
        found = YES;
        break;
    }
    NSString* result;
    if (mode == 1 || mode == 2) {
        result = found ? [s substringToIndex:cut] : @"";
    } else {
        if (!found) cut = 0;
        result = cut < 3 ? @"..." : [[s substringToIndex:cut - 3] stringByAppendingString:@"..."];
    }
    [self setText:result];
}

- (void)draw
{
    @autoreleasepool {
        [self updateFont];
        NSRange glyphs = [layoutManager glyphRangeForTextContainer:textContainer];
        NSGraphicsContext* gc = [NSGraphicsContext currentContext];
        [gc saveGraphicsState];
        [gc setShouldAntialias:YES];
        if (nsSizeContainer.width < DBL_MAX && nsSizeContainer.height < DBL_MAX)
            NSRectClip(NSMakeRect(originPoint.x, originPoint.y, nsSizeContainer.width, nsSizeContainer.height));
        NSPoint at = NSMakePoint(originPoint.x, originPoint.y + dOriginPointOffset);
        if (!bIsTransparent) [layoutManager drawBackgroundForGlyphRange:glyphs atPoint:at];
        [layoutManager drawGlyphsForGlyphRange:glyphs atPoint:at];
        [gc restoreGraphicsState];
    }
}

@end
