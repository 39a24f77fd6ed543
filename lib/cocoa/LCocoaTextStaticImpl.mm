#import "cocoa/LCocoaTextStaticImpl.h"

#import "cocoa/LTextFieldAdditions.h"
#import "gui/LGuiFont.h"

NSColor* LCocoaStaticDisabledColor(void)
{
    CGFloat c = (float)(160.0 / 255.0);
    return [NSColor colorWithCalibratedRed:c green:c blue:c alpha:1];
}

static BOOL LCocoaStaticSameColor(NSColor* a, NSColor* b)
{
    NSColor* x = [a colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
    NSColor* y = [b colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
    if (!x || !y) return [a isEqual:b];
    return fabs([x redComponent] - [y redComponent]) < 0.002 && fabs([x greenComponent] - [y greenComponent]) < 0.002 &&
           fabs([x blueComponent] - [y blueComponent]) < 0.002 && fabs([x alphaComponent] - [y alphaComponent]) < 0.002;
}

@implementation LCocoaTextStaticImplCell

- (instancetype)init
{
    self = [super initTextCell:@""];
    if (!self) return nil;
    [self setFont:[NSFont labelFontOfSize:[NSFont systemFontSize]]];
    [self setLineBreakMode:NSLineBreakByTruncatingTail];
    vAlign = 0;
    return self;
}

- (int)vAlign
{
    return vAlign;
}

- (void)setVAlign:(int)align
{
    vAlign = align;
}

// A held attributed text carries a paragraph style of its own, made with the mode the cell had
// then, and the drawing follows that style: a later mode (wrapping set after the text) applies to
// it too.
- (void)setLineBreakMode:(NSLineBreakMode)mode
{
    [super setLineBreakMode:mode];
    NSAttributedString* text = [self attributedStringValue];
    NSUInteger length = [text length];
    if (length == 0) return;
    NSMutableAttributedString* copy = nil;
    for (NSUInteger i = 0; i < length;) {
        NSRange range;
        NSParagraphStyle* style = [text attribute:NSParagraphStyleAttributeName atIndex:i effectiveRange:&range];
        if (style && [style lineBreakMode] != mode) {
            if (!copy) copy = [text mutableCopy];
            NSMutableParagraphStyle* changed = [style mutableCopy];
            [changed setLineBreakMode:mode];
            [copy addAttribute:NSParagraphStyleAttributeName value:changed range:range];
            [changed release];
        }
        i = NSMaxRange(range) > i ? NSMaxRange(range) : i + 1;
    }
    if (!copy) return;
    [self setAttributedStringValue:copy];
    [copy release];
}

- (NSRect)drawingRectForBounds:(NSRect)bounds
{
    NSRect r = [super drawingRectForBounds:bounds];
    if ([[self attributedStringValue] length] == 0) return r;
    // Wider by the cell's own margins, but never past the control's bounds: the view clips
    // there, and a text drawn from outside lost its first letter's left edge.
    BOOL centred = [self alignment] == NSCenterTextAlignment;
    CGFloat left = MIN(centred ? 4 : 2, r.origin.x - bounds.origin.x);
    CGFloat right = MIN(centred ? 4 : 2, NSMaxX(bounds) - NSMaxX(r));
    r.origin.x -= MAX(left, 0);
    r.size.width += MAX(left, 0) + MAX(right, 0);
    if (r.size.height >= 21) {
        float line = (float)[NSFont systemFontSize] * LMacFontSizeGetRatio() + 0.5f;
        r.origin.y = 21 - (int)line;
    }
    return r;
}

- (NSRect)titleRectForBounds:(NSRect)bounds
{
    NSRect r = [super titleRectForBounds:bounds];
    NSAttributedString* text = [self attributedStringValue];
    if (vAlign == 0 || [text length] == 0) return r;
    CGFloat freeHeight = bounds.size.height - [text size].height;
    CGFloat offset = vAlign == 2 ? freeHeight : vAlign == 1 ? freeHeight / 2
                                                            : 0;
    r.origin.y = bounds.origin.y + offset;
    r.size.height -= offset;
    return r;
}

- (void)drawInteriorWithFrame:(NSRect)frame inView:(NSView*)view
{
    [super drawInteriorWithFrame:vAlign != 0 ? [self titleRectForBounds:frame] : frame inView:view];
}

- (void)selectWithFrame:(NSRect)frame
                 inView:(NSView*)view
                 editor:(NSText*)editor
               delegate:(id)delegate
                  start:(NSInteger)start
                 length:(NSInteger)length
{
    [super selectWithFrame:vAlign != 0 ? [self titleRectForBounds:frame] : frame
                    inView:view
                    editor:editor
                  delegate:delegate
                     start:start
                    length:length];
}

@end

@implementation LCocoaTextStaticImpl

- (instancetype)init
{
    [self release];
    return nil;
}

- (instancetype)initStaticWithRect:(NSRect)frame llibWindow:(LWindow*)window
{
    self = [super initWithFrame:frame];
    if (!self) return nil;
    pWindow = window;
    LCocoaTextStaticImplCell* cell = [[LCocoaTextStaticImplCell alloc] init];
    [self setCell:cell];
    [cell release];
    [self setFont:[NSFont labelFontOfSize:[NSFont systemFontSize]]];
    [self setTextColor:[NSColor textColor]];
    [self setStatic];
    return self;
}

- (BOOL)isFlipped
{
    return YES;
}

- (void)setEnabled:(BOOL)enable
{
    [super setEnabled:enable];
    NSColor* current = [self textColor];
    if (!current || LCocoaStaticSameColor(current, [NSColor textColor]) ||
        LCocoaStaticSameColor(current, LCocoaStaticDisabledColor()))
        [self setTextColor:enable ? [NSColor textColor] : LCocoaStaticDisabledColor()];
}

@end
