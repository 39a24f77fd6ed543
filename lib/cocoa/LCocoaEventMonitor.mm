#import "cocoa/LCocoaEventMonitor.h"

#include <objc/runtime.h>

@interface LCocoaLocalEventMonitor : NSObject {
@public
    unsigned long long mask;
    id target;  // retained
    SEL selector;
}
@end

@implementation LCocoaLocalEventMonitor
- (void)dealloc
{
    [target release];
    [super dealloc];
}
@end

namespace {

NSMutableArray* gMonitors;  // LCocoaLocalEventMonitor, in order of installation
IMP gOriginalSendEvent;

void HookedSendEvent(id self, SEL cmd, NSEvent* event)
{
    if (gMonitors != nil && [gMonitors count] > 0 && event != nil) {
        unsigned long long bit = 1ull << (unsigned)[event type];
        NSArray* snapshot = [gMonitors copy];
        for (LCocoaLocalEventMonitor* m in snapshot) {
            if ([gMonitors indexOfObjectIdenticalTo:m] == NSNotFound || !(m->mask & bit)) continue;
            event = [m->target performSelector:m->selector withObject:event];
            if (event == nil) break;
        }
        [snapshot release];
        if (event == nil) return;
    }
    ((void (*)(id, SEL, NSEvent*))gOriginalSendEvent)(self, cmd, event);
}

void InstallHook()
{
    if (gOriginalSendEvent != nullptr) return;
    gMonitors = [[NSMutableArray alloc] init];
    Method m = class_getInstanceMethod([NSApplication class], @selector(sendEvent:));
    gOriginalSendEvent = method_setImplementation(m, (IMP)HookedSendEvent);
}

}  // namespace

id LCocoaAddLocalEventMonitor(unsigned long long mask, id target, SEL selector)
{
    if (target == nil || selector == NULL) return nil;
    InstallHook();
    LCocoaLocalEventMonitor* m = [[[LCocoaLocalEventMonitor alloc] init] autorelease];
    m->mask = mask;
    m->target = [target retain];
    m->selector = selector;
    [gMonitors addObject:m];
    return m;
}

void LCocoaRemoveEventMonitor(id token)
{
    if (token == nil || gMonitors == nil) return;
    [gMonitors removeObjectIdenticalTo:token];
}
