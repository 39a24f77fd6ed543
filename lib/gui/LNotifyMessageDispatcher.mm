#import "gui/LNotifyMessageDispatcher.h"

#include "LPlatformMainQueue.h"

@implementation LNotifyMessageDispatcher
- (id)init
{
    if ((self = [super init])) dispatchGroup = [[LPlatformMainQueueGroup alloc] init];
    return self;
}

- (void)dealloc
{
    [dispatchGroup release];
    [super dealloc];
}

- (void)dispatchData:(id)data toSelector:(SEL)selector
{
    if (bDrainingMessages) return;
    // Blocks do not retain the objects they capture on this runtime: the block owns these two
    // references. The dispatcher outlives the group's bookkeeping of this item because the
    // drain's notify block holds it until every queued item has finished.
    LNotifyMessageDispatcher* dispatcher = [self retain];
    [data retain];
    [dispatchGroup async:^{
        id r = dispatcher->receiver;
        if (r) [r performSelector:selector withObject:data];
        [data release];
        [dispatcher release];
    }];
}

- (void)drainMessages
{
    bDrainingMessages = YES;
    receiver = nil;
    LNotifyMessageDispatcher* dispatcher = [self retain];
    // Once every queued block has run (each doing nothing now), accept items again.
    [dispatchGroup notify:^{
        dispatcher->bDrainingMessages = NO;
        [dispatcher release];
    }];
}

- (id)receiver
{
    return receiver;
}

- (void)setReceiver:(id)r
{
    receiver = r;
}
@end
