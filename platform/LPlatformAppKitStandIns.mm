#import "LPlatformAppKitStandIns.h"

#include <math.h>

#import "LPlatformAssociatedObjects.h"

static char kFullScreenRestoreFrameKey;

static NSRect AlignedNearest(NSRect r)
{
    CGFloat x0 = floor(NSMinX(r) + 0.5), y0 = floor(NSMinY(r) + 0.5);
    CGFloat x1 = floor(NSMaxX(r) + 0.5), y1 = floor(NSMaxY(r) + 0.5);
    return NSMakeRect(x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0);
}

@implementation NSView (LPlatformStandIns)
- (CGFloat)lpBackingScaleFactor
{
    return 1.0;
}
- (NSRect)lpConvertRectToBacking:(NSRect)rect
{
    return rect;
}
- (NSRect)lpConvertRectFromBacking:(NSRect)rect
{
    return rect;
}
- (NSPoint)lpConvertPointToBacking:(NSPoint)point
{
    return point;
}
- (NSPoint)lpConvertPointFromBacking:(NSPoint)point
{
    return point;
}
- (NSSize)lpConvertSizeToBacking:(NSSize)size
{
    return size;
}
- (NSSize)lpConvertSizeFromBacking:(NSSize)size
{
    return size;
}
- (NSRect)lpBackingAlignedRect:(NSRect)rect options:(unsigned long long)options
{
    return AlignedNearest(rect);
}
- (NSSize)lpIntrinsicContentSize
{
    if ([self respondsToSelector:@selector(cell)]) {
        id cell = [(NSControl*)self cell];
        if (cell) return [cell cellSize];
    }
    return NSMakeSize(LPlatformNoIntrinsicMetric, LPlatformNoIntrinsicMetric);
}
@end

@implementation NSWindow (LPlatformStandIns)
- (NSRect)lpConvertRectToBacking:(NSRect)rect
{
    return rect;
}
- (NSRect)lpConvertRectFromBacking:(NSRect)rect
{
    return rect;
}
- (NSRect)lpBackingAlignedRect:(NSRect)rect options:(unsigned long long)options
{
    return AlignedNearest(rect);
}
- (NSUInteger)lpOcclusionState
{
    return ([self isVisible] && ![self isMiniaturized]) ? LPlatformWindowOcclusionStateVisible : 0;
}
- (BOOL)lpIsInFullScreen
{
    return LPlatformGetAssociatedObject(self, &kFullScreenRestoreFrameKey) != nil;
}
- (void)lpSendFullScreen:(SEL)selector
{
    id delegate = [self delegate];
    if (![delegate respondsToSelector:selector]) return;
    NSNotification* n = [NSNotification notificationWithName:NSStringFromSelector(selector) object:self];
    [delegate performSelector:selector withObject:n];
}
- (void)lpToggleFullScreen:(id)sender
{
    NSValue* restore = LPlatformGetAssociatedObject(self, &kFullScreenRestoreFrameKey);
    if (!restore) {
        NSScreen* screen = [self screen] ? [self screen] : [NSScreen mainScreen];
        [self lpSendFullScreen:@selector(windowWillEnterFullScreen:)];
        LPlatformSetAssociatedObject(self, &kFullScreenRestoreFrameKey, [NSValue valueWithRect:[self frame]],
                                     LPlatformAssociationRetainNonatomic);
        [self setFrame:[screen visibleFrame] display:YES];
        [self lpSendFullScreen:@selector(windowDidEnterFullScreen:)];
    } else {
        NSRect frame = [restore rectValue];
        [self lpSendFullScreen:@selector(windowWillExitFullScreen:)];
        LPlatformSetAssociatedObject(self, &kFullScreenRestoreFrameKey, nil, LPlatformAssociationRetainNonatomic);
        [self setFrame:frame display:YES];
        [self lpSendFullScreen:@selector(windowDidExitFullScreen:)];
    }
}
@end

void LPlatformAppKitStandInsLinked(void) {}

@implementation NSMenu (LPlatformStandIns)
- (NSSize)lpSize
{
    [self sizeToFit];
    id representation = [self menuRepresentation];
    if ([representation isKindOfClass:[NSView class]]) return [(NSView*)representation frame].size;
    return NSZeroSize;
}
@end
