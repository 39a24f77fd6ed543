#import "cocoa/LCocoaGroupImpl.h"

#include "foundation/LCFString.h"

@implementation LCocoaGroupImpl

- (instancetype)initWithRect:(NSRect)frame withTitle:(const char*)title
{
    self = [super initWithFrame:frame];
    if (!self) return nil;
    [self setBoxType:NSBoxCustom];
    [self setBorderType:NSLineBorder];
    [self setBorderColor:[NSColor controlShadowColor]];
    [self setTitle:LMacNSStringFromString(title ? title : "")];
    enabled = 1;
    return self;
}

- (void)setTitle:(NSString*)title
{
    if ([title length] > 0) {
        [super setTitle:title];
        [self setTitlePosition:NSAtTop];
    } else {
        [super setTitle:@""];
        [self setTitlePosition:NSNoTitle];
    }
    [self setNeedsDisplay:YES];
}

- (void)setEnabled:(BOOL)enable
{
    enabled = enable ? 1 : 0;
    [self setNeedsDisplay:YES];
}

- (BOOL)isEnabled
{
    return enabled != 0;
}

- (NSInteger)tag
{
    return (NSInteger)tag;
}

- (void)setTag:(NSInteger)value
{
    tag = value;
}

- (BOOL)isFlipped
{
    return YES;
}

- (NSFont*)groupTitleFont
{
    NSFont* font = [NSFont labelFontOfSize:[NSFont smallSystemFontSize]];
    return [[NSFontManager sharedFontManager] convertFont:font toHaveTrait:NSBoldFontMask];
}

// The platform's box drawing ignores the border colour: the frame line is drawn here, and
// the title over it at (10, 5).
- (void)drawRect:(NSRect)dirty
{
    (void)dirty;
    NSString* title = [self titlePosition] == NSNoTitle ? @"" : [self title];
    NSDictionary* attrs = [NSDictionary dictionaryWithObjectsAndKeys:[self groupTitleFont], NSFontAttributeName,
                                                                     [NSColor controlTextColor],
                                                                     NSForegroundColorAttributeName, nil];
    NSRect b = [self bounds];
    CGFloat top = 0.5;
    if ([title length] > 0) top = floor([title sizeWithAttributes:attrs].height / 2) + 5.5;
    [[NSColor controlShadowColor] set];
    [NSBezierPath setDefaultLineWidth:1.0];
    [NSBezierPath strokeRect:NSMakeRect(0.5, top, NSWidth(b) - 1, NSHeight(b) - top - 0.5)];
    if ([title length] == 0) return;
    NSSize size = [title sizeWithAttributes:attrs];
    [[NSColor windowBackgroundColor] set];
    NSRectFill(NSMakeRect(6, 5, size.width + 8, size.height));
    [title drawAtPoint:NSMakePoint(10, 5) withAttributes:attrs];
}

@end
