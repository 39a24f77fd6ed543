#import "cocoa/LCocoaSeparatorImpl.h"

@implementation LCocoaSeparatorImpl

- (instancetype)initWithRect:(NSRect)frame
{
    self = [super initWithFrame:frame];
    if (!self) return nil;
    [self setBoxType:NSBoxSeparator];
    [self setTitlePosition:NSNoTitle];
    return self;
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

@end
