#import "LPlatformTableRowView.h"

@implementation LPlatformTableRowView

- (id)initWithFrame:(NSRect)frame
{
    if ((self = [super initWithFrame:frame])) _lpCells = [[NSMutableArray alloc] init];
    return self;
}

- (void)dealloc
{
    [_backgroundColor release];
    [_lpCells release];
    [super dealloc];
}

- (BOOL)isFlipped
{
    return YES;
}

- (BOOL)isOpaque
{
    return NO;
}

- (void)drawRect:(NSRect)rect
{
    if (_backgroundColor && !_selected) [self drawBackgroundInRect:rect];
    if (_selected) [self drawSelectionInRect:rect];
}

- (void)drawBackgroundInRect:(NSRect)rect
{
    [_backgroundColor set];
    NSRectFill(rect);
}

- (void)drawSelectionInRect:(NSRect)rect
{
}

- (NSString*)identifier
{
    return [self lpIdentifier];
}

- (void)setIdentifier:(NSString*)identifier
{
    [self lpSetIdentifier:identifier];
}

- (NSColor*)backgroundColor
{
    return _backgroundColor;
}

- (void)setBackgroundColor:(NSColor*)color
{
    NSColor* old = _backgroundColor;
    _backgroundColor = [color copy];
    [old release];
    [self setNeedsDisplay:YES];
}

- (BOOL)isSelected
{
    return _selected;
}

- (void)setSelected:(BOOL)selected
{
    if (_selected == selected) return;
    _selected = selected;
    [self setNeedsDisplay:YES];
}

@end

@implementation LPlatformTableRowView (LPlatformHosting)

- (id)lpItem
{
    return _lpItem;
}

- (void)lpSetItem:(id)item
{
    _lpItem = item;
}

- (NSMutableArray*)lpCells
{
    return _lpCells;
}

@end
