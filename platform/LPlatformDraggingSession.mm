#import "LPlatformDraggingSession.h"

@implementation LPlatformDraggingSession

- (instancetype)initWithPasteboard:(NSPasteboard*)pasteboard
{
    if ((self = [super init])) _pasteboard = [pasteboard retain];
    return self;
}

- (void)dealloc
{
    [_pasteboard release];
    [super dealloc];
}

- (NSPasteboard*)draggingPasteboard
{
    return _pasteboard;
}

- (NSPoint)draggingLocation
{
    return _location;
}

- (void)setDraggingLocation:(NSPoint)location
{
    _location = location;
}

@end
