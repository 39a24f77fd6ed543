#import "cocoa/LCocoaRadioButtonGroupImpl.h"

@implementation LCocoaRadioButtonGroupImpl

- (instancetype)initWithFrame:(NSRect)frame
{
    self = [super initWithFrame:frame];
    if (!self) return nil;
    arrDisabledChildren = [[NSMutableArray alloc] init];
    enabled = 1;
    return self;
}

- (void)dealloc
{
    [arrDisabledChildren release];
    [super dealloc];
}

- (BOOL)isFlipped
{
    return YES;
}

- (BOOL)acceptsFirstMouse:(NSEvent*)event
{
    (void)event;
    return YES;
}

- (NSView*)hitTest:(NSPoint)point
{
    NSView* hit = [super hitTest:point];
    return hit == self ? nil : hit;
}

- (void)setEnabled:(BOOL)enable
{
    if ((enable ? 1 : 0) == enabled) return;
    enabled = enable ? 1 : 0;
    NSArray* subs = [[[self subviews] copy] autorelease];
    if (!enable) {
        [arrDisabledChildren removeAllObjects];
        for (NSView* sub in subs) {
            if (![sub isKindOfClass:[NSControl class]]) continue;
            if ([(NSControl*)sub isEnabled])
                [(NSControl*)sub setEnabled:NO];
            else
                [arrDisabledChildren addObject:sub];
        }
    } else {
        for (NSView* sub in subs) {
            if (![sub isKindOfClass:[NSControl class]]) continue;
            if ([arrDisabledChildren indexOfObjectIdenticalTo:sub] == NSNotFound) [(NSControl*)sub setEnabled:YES];
        }
    }
    [self setNeedsDisplay:YES];
}

- (BOOL)isEnabled
{
    return enabled != 0;
}

- (BOOL)enabled
{
    return enabled != 0;
}

@end
