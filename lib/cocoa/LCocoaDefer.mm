#import "cocoa/LCocoaDefer.h"

#import "LPlatformMainQueue.h"

void LCocoaPerformLater(id target, SEL selector, id argument)
{
    if (target == nil) return;
    [target performSelector:selector withObject:argument afterDelay:0 inModes:LPlatformRunLoopModes()];
}
