#import "LPaneHostView.h"

@implementation LPaneHostView

- (BOOL)isFlipped
{
    return YES;
}

- (BOOL)isOpaque
{
    return NO;
}

- (NSView*)hitTest:(NSPoint)point
{
    NSView* hit = [super hitTest:point];
    return hit == self ? nil : hit;
}

@end
