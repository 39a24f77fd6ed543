#include "gui/LThreadQueuedNotify.h"

#import <Foundation/Foundation.h>

#import "gui/LNotifyMessageDispatcher.h"

@interface LThreadQueuedNotifyImpl : NSObject {
@public
    LThreadQueuedNotify* interface;
    LNotifyMessageDispatcher* dispatcher;
}
- (id)init:(LThreadQueuedNotify*)notify;
- (void)postNotify;
- (void)invokeEvNotify;
- (void)invokeEvNotify:(id)unused;
- (void)destroyNotify;
@end

@implementation LThreadQueuedNotifyImpl
- (id)init:(LThreadQueuedNotify*)notify
{
    if ((self = [super init])) {
        interface = notify;
        dispatcher = [[LNotifyMessageDispatcher alloc] init];
        [dispatcher setReceiver:self];
    }
    return self;
}
- (void)dealloc
{
    [dispatcher release];
    [super dealloc];
}
- (void)postNotify
{
    [dispatcher dispatchData:nil toSelector:@selector(invokeEvNotify:)];
}
- (void)invokeEvNotify
{
    if (interface) interface->EvNotify();
}
- (void)invokeEvNotify:(id)unused
{
    (void)unused;
    [self invokeEvNotify];
}
- (void)destroyNotify
{
    [dispatcher drainMessages];
    [dispatcher release];
    dispatcher = nil;
}
@end

LThreadQueuedNotify::LThreadQueuedNotify() { pImpl = [[LThreadQueuedNotifyImpl alloc] init:this]; }

LThreadQueuedNotify::~LThreadQueuedNotify() { ThreadQueuedNotifyDestroy(); }

void LThreadQueuedNotify::PostQueueNotify()
{
    if ([NSThread isMainThread]) {
        EvNotify();
        return;
    }
    LThreadQueuedNotifyImpl* impl = pImpl;
    if (impl && impl->dispatcher) [impl postNotify];
}

void LThreadQueuedNotify::ThreadQueuedNotifyDestroy()
{
    LThreadQueuedNotifyImpl* impl = pImpl;
    if (!impl) return;
    pImpl = nullptr;
    [impl destroyNotify];
    impl->interface = nullptr;
    [impl release];
}
