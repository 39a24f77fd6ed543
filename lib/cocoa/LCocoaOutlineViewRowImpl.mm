#import "cocoa/LCocoaOutlineViewRowImpl.h"

#import "cocoa/LCocoaOutlineViewImpl.h"

@implementation LCocoaOutlineViewRowImpl
@synthesize outlineView = _outlineView;
@end

@implementation LCocoaOutlineViewHeaderCell

@synthesize tableColumn = _tableColumn;
@synthesize outlineView = _outlineView;

- (id)initTextCell:(NSString*)title
{
    if ((self = [super initTextCell:title])) [self setFont:[NSFont labelFontOfSize:[NSFont systemFontSize] - 2]];
    return self;
}

- (NSRect)titleRectForBounds:(NSRect)bounds
{
    NSRect r = [super titleRectForBounds:bounds];
    if ([self alignment] == NSLeftTextAlignment)
        r.origin.x += 10;
    else if ([self alignment] == NSRightTextAlignment)
        r.origin.x -= 20;
    return r;
}

- (void)drawInteriorWithFrame:(NSRect)frame inView:(NSView*)view
{
    [super drawInteriorWithFrame:frame inView:view];
    NSArray* sorts = [[_tableColumn tableView] sortDescriptors];
    if ([sorts count] && [[[sorts objectAtIndex:0] key] isEqual:[_tableColumn identifier]])
        [self drawSortIndicatorWithFrame:frame inView:view ascending:[[sorts objectAtIndex:0] ascending] priority:0];
}

- (void)drawSortIndicatorWithFrame:(NSRect)frame inView:(NSView*)view ascending:(BOOL)ascending priority:(NSInteger)priority
{
    (void)view, (void)priority;
    if (![_outlineView sortableHeader]) return;
    // A small triangle at the right end of the header.
    CGFloat s = 7, x = NSMaxX(frame) - s - 6, y = NSMidY(frame);
    NSBezierPath* path = [NSBezierPath bezierPath];
    BOOL flipped = [view isFlipped];
    CGFloat up = (ascending != flipped) ? -s / 2 : s / 2;
    [path moveToPoint:NSMakePoint(x, y - up / 2)];
    [path lineToPoint:NSMakePoint(x + s, y - up / 2)];
    [path lineToPoint:NSMakePoint(x + s / 2, y + up / 2)];
    [path closePath];
    [[NSColor controlTextColor] set];
    [path fill];
}

@end
