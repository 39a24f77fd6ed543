#import "cocoa/LCocoaWindowWait.h"

#include "cocoa/LCocoaFrameworkCalls.h"

LCocoaWindowStopCondition LCocoaWindowMakeWaitStopCondition(LCocoaWindow* window)
{
    LCocoaWindowStopCondition stop = ^BOOL(void) {
        return LCocoaIsWindowLive(window) ? NO : YES;
    };
    return [[stop copy] autorelease];
}
