#import "LPlatformApplication.h"

#import "LPlatformMainQueue.h"

// One installed local monitor.
@interface LPlatformEventMonitor : NSObject {
 @public
  NSEventMask mask;
  LPlatformEventMonitorHandler handler;
  BOOL removed;
}
@end

@implementation LPlatformEventMonitor
- (void)dealloc {
  if (handler) Block_release(handler);
  [super dealloc];
}
@end

// Wakes the run loop now and then. Drawing that runs just before the run loop waits (window
// flushes) can read X events into Xlib's own queue; GNUstep looks at that queue only after the X
// connection becomes readable again, so a wait without time limit (a table's or button's mouse
// tracking) would sleep on a mouse-up already received until the next X event. Each turn of the
// run loop makes GNUstep take the queued events.
@interface LPlatformRunLoopNudge : NSObject
+ (void)nudge:(NSTimer*)timer;
@end

@implementation LPlatformRunLoopNudge
+ (void)nudge:(NSTimer*)timer {
  (void)timer;
}
@end

@implementation LPlatformApplication

- (id)init {
  if ((self = [super init])) {
    _localMonitors = [[NSMutableArray alloc] init];
    LPlatformMainQueueInstall();
    NSTimer* nudge = [NSTimer timerWithTimeInterval:0.05
                                             target:[LPlatformRunLoopNudge class]
                                           selector:@selector(nudge:)
                                           userInfo:nil
                                            repeats:YES];
    for (NSString* mode in LPlatformRunLoopModes()) [[NSRunLoop currentRunLoop] addTimer:nudge forMode:mode];
  }
  return self;
}

- (void)dealloc {
  [_localMonitors release];
  [super dealloc];
}

- (NSUInteger)lpLocalMonitorCount {
  return [_localMonitors count];
}

- (id)lpAddLocalMonitor:(NSEventMask)mask handler:(LPlatformEventMonitorHandler)handler {
  LPlatformEventMonitor* m = [[LPlatformEventMonitor alloc] init];
  m->mask = mask;
  m->handler = Block_copy(handler);
  [_localMonitors addObject:m];
  [m release];
  return m;
}

- (void)lpRemoveMonitor:(id)monitor {
  NSUInteger i = [_localMonitors indexOfObjectIdenticalTo:monitor];
  if (i == NSNotFound) return;
  ((LPlatformEventMonitor*)monitor)->removed = YES;
  [_localMonitors removeObjectAtIndex:i];
}

- (void)sendEvent:(NSEvent*)event {
  if ([_localMonitors count] == 0) {
    [super sendEvent:event];
    return;
  }
  // A snapshot, so handlers may add or remove monitors; the snapshot keeps removed ones alive.
  NSArray* monitors = [_localMonitors copy];
  [event retain];
  for (LPlatformEventMonitor* m in monitors) {
    if (m->removed || !(m->mask & NSEventMaskFromType([event type]))) continue;
    NSEvent* next = m->handler(event);
    [next retain];
    [event release];
    event = next;
    if (!event) break;
  }
  [monitors release];
  if (event) [super sendEvent:event];
  [event release];
}

@end

void LPlatformStopModalWithCode(NSInteger code) {
  [NSApp stopModalWithCode:code];
  NSWindow* modal = [NSApp modalWindow];
  NSEvent* wake = [NSEvent otherEventWithType:NSApplicationDefined
                                     location:NSZeroPoint
                                modifierFlags:0
                                    timestamp:0
                                 windowNumber:modal ? [modal windowNumber] : 0
                                      context:nil
                                      subtype:0
                                        data1:0
                                        data2:0];
  [NSApp postEvent:wake atStart:YES];
  // From a timer the run loop goes back to poll() without looking at the event queue: an
  // empty main-queue item makes its descriptor readable, so the loop returns and finds the event.
  LPlatformMainQueueAsync(^{
  });
}

@implementation NSEvent (LPlatformEventMonitors)

+ (id)lpAddLocalMonitorForEventsMatchingMask:(NSEventMask)mask handler:(LPlatformEventMonitorHandler)handler {
  if (!handler || ![NSApp isKindOfClass:[LPlatformApplication class]]) return nil;
  return [(LPlatformApplication*)NSApp lpAddLocalMonitor:mask handler:handler];
}

+ (id)lpAddGlobalMonitorForEventsMatchingMask:(NSEventMask)mask handler:(void (^)(NSEvent* event))handler {
  return nil;
}

+ (void)lpRemoveMonitor:(id)monitor {
  if (!monitor || ![NSApp isKindOfClass:[LPlatformApplication class]]) return;
  [(LPlatformApplication*)NSApp lpRemoveMonitor:monitor];
}

@end
