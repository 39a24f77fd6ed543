// The queueing step of the cross-thread notifications (LThreadQueuedNotify,
// LQueuedNotifyDataHandler): items go to the main run loop in posting order and are handed to
// the current receiver there. Objective-C++ only.
#pragma once

#import <Foundation/Foundation.h>

@class LPlatformMainQueueGroup;

@interface LNotifyMessageDispatcher : NSObject {
@public
    LPlatformMainQueueGroup* dispatchGroup;
    volatile BOOL bDrainingMessages;
    id receiver;  // not retained; nil once the owner went away
}
// Any thread. Dropped while draining; else, on the main thread, [receiver performSelector:
// selector withObject:data] when a receiver is still set.
- (void)dispatchData:(id)data toSelector:(SEL)selector;
// Main thread: stops taking items, forgets the receiver (queued items then do nothing).
- (void)drainMessages;
- (id)receiver;
- (void)setReceiver:(id)receiver;
@end
