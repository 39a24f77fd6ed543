#import "cocoa/LCocoaWindowImpl.h"

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaWindowKeys.h"
#import "LPlatformWindowStyle.h"

@implementation LCocoaWindowImpl

// The window manager's close request must reach the window, also one without a close button.
- (void)orderWindow:(NSWindowOrderingMode)place relativeTo:(NSInteger)otherWindow
{
    [super orderWindow:place relativeTo:otherWindow];
    if (place != NSWindowOut) [self lpKeepCloseRequest];
}

@synthesize enabled = _enabled;

- (instancetype)initWithContentRect:(NSRect)rect
                          styleMask:(NSUInteger)style
                            backing:(NSBackingStoreType)backing
                              defer:(BOOL)defer
{
    if ((self = [super initWithContentRect:rect styleMask:style backing:backing defer:defer])) _enabled = YES;
    return self;
}

- (BOOL)isOpaque
{
    return YES;
}

- (BOOL)canBecomeKeyWindow
{
    if ([LAssociatedData getDataForObject:self withKey:&kFullscreenWindowKey] != 0) return YES;
    if (!_enabled) return NO;
    return [super canBecomeKeyWindow];
}

- (BOOL)canBecomeMainWindow
{
    if ([LAssociatedData getDataForObject:self withKey:&kFullscreenWindowKey] != 0) return YES;
    if (!_enabled) return NO;
    return [super canBecomeMainWindow];
}

- (BOOL)performKeyEquivalent:(NSEvent*)event
{
    if (LCocoaWindowHandleSpaceEquivalent(self, event)) return YES;
    return [super performKeyEquivalent:event];
}

- (void)keyDown:(NSEvent*)event
{
    if (LCocoaWindowRouteKeyDown(self, event)) return;
    if (LCocoaWindowHandleEscape(self, event)) return;
    [super keyDown:event];
}

- (void)keyUp:(NSEvent*)event
{
    if (LCocoaWindowRouteKeyUp(self, event)) return;
    [super keyUp:event];
}

@end
