#include "gui/LEventQueue.h"

#import <AppKit/AppKit.h>

#include <unistd.h>

#include "LPlatformMainQueue.h"

bool LEventTypeIsBlockedByModalWindow(unsigned long type)
{
    return (type >= 1 && type <= 11) || type == 22 || type == 25 || type == 26 || type == 27;
}

void LMacDispatchEvents()
{
    if (!NSApp) return;
    NSWindow* modal = [NSApp modalWindow];
    for (;;) {
        @autoreleasepool {
            NSEvent* event = [NSApp nextEventMatchingMask:NSAnyEventMask
                                                untilDate:[NSDate distantPast]
                                                   inMode:NSDefaultRunLoopMode
                                                  dequeue:YES];
            if (!event) break;
            if (modal && [event window] != modal && LEventTypeIsBlockedByModalWindow((unsigned long)[event type])) continue;
            [NSApp sendEvent:event];
        }
    }
}

int LEventQueueRunUntilStopConditionOrTimeout(LEventQueueStopCondition stop, void* context, bool hasTimeout,
                                              unsigned ms)
{
    uint64_t start = LPlatformMonotonicMilliseconds();
    if (stop && stop(context)) return 1;
    for (;;) {
        @autoreleasepool {
            if (hasTimeout) {
                uint64_t elapsed = LPlatformMonotonicMilliseconds() - start;
                unsigned remaining = elapsed >= ms ? 0 : static_cast<unsigned>(ms - elapsed);
                if (!LPlatformRunLoopRunOnce(NSDefaultRunLoopMode, remaining ? remaining : 1)) {
                    // Nothing is registered in the mode: sleep out a short slice instead of spinning.
                    usleep((remaining < 10 ? remaining : 10) * 1000);
                }
                LMacDispatchEvents();
                if (LPlatformMonotonicMilliseconds() - start >= ms) return 2;
            } else {
                if (!LPlatformRunLoopRunOnce(NSDefaultRunLoopMode, 1000u * 3600u)) usleep(10 * 1000);
                LMacDispatchEvents();
            }
        }
        if (stop && stop(context)) return 1;
    }
}
