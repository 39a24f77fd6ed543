#include "gui/LQueuedNotifyData.h"

#import <Foundation/Foundation.h>

#import "gui/LNotifyMessageDispatcher.h"

// One queued notification: the code, the length and a copy of the bytes (nil without data).
@interface LNotifyDataObject : NSObject {
@public
    unsigned code;
    unsigned long intData;
    NSData* data;
}
@end

@implementation LNotifyDataObject
- (void)dealloc
{
    [data release];
    [super dealloc];
}
@end

@interface LQueuedNotifyDataHandlerImpl : NSObject {
@public
    LQueuedNotifyDataHandler* interface;
    LNotifyMessageDispatcher* dispatcher;
}
- (id)init:(LQueuedNotifyDataHandler*)handler;
- (void)postNotifyData:(LNotifyDataObject*)object;
- (void)invokeEvNotify:(LNotifyDataObject*)object;
- (void)destroyNotify;
@end

@implementation LQueuedNotifyDataHandlerImpl
- (id)init:(LQueuedNotifyDataHandler*)handler
{
    if ((self = [super init])) {
        interface = handler;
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
- (void)postNotifyData:(LNotifyDataObject*)object
{
    [dispatcher dispatchData:object toSelector:@selector(invokeEvNotify:)];
}
- (void)invokeEvNotify:(LNotifyDataObject*)object
{
    if (!interface) return;
    if (object->data)
        interface->EvQueuedNotifyData(object->code, [object->data bytes], [object->data length]);
    else
        interface->EvQueuedNotifyData(object->code, nullptr, object->intData);
}
- (void)destroyNotify
{
    [dispatcher drainMessages];
    [dispatcher release];
    dispatcher = nil;
}
@end

LQueuedNotifyDataHandler::LQueuedNotifyDataHandler() { pImpl = [[LQueuedNotifyDataHandlerImpl alloc] init:this]; }

LQueuedNotifyDataHandler::~LQueuedNotifyDataHandler() { QueuedNotifyDataHandlerDestroy(); }

void LQueuedNotifyDataHandler::QueuedNotifyDataHandlerDestroy()
{
    LQueuedNotifyDataHandlerImpl* impl = pImpl;
    if (!impl) return;
    pImpl = nullptr;
    [impl destroyNotify];
    impl->interface = nullptr;
    [impl release];
}

void LQueuedNotifyDataSender::PostNotify(unsigned code, const void* data, unsigned long length)
{
    if (!pHandler) return;
    LQueuedNotifyDataHandlerImpl* impl = pHandler->pImpl;
    if (!impl || !impl->dispatcher) return;
    @autoreleasepool {
        LNotifyDataObject* object = [[[LNotifyDataObject alloc] init] autorelease];
        object->code = code;
        object->intData = length;
        if (data) object->data = [[NSData alloc] initWithBytes:data length:length];
        [impl postNotifyData:object];
    }
}
