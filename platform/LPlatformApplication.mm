#import "LPlatformApplication.h"
#include "LPlatformXDragIn.h"

#include <math.h>

#import "LPlatformMainQueue.h"
#include "LPlatformContextMenu.h"
#include "LPlatformKeyboard.h"
#include "LPlatformMenuBarWindow.h"
#include "LPlatformPopupWindows.h"

// One installed local monitor.
@interface LPlatformEventMonitor : NSObject {
@public
    NSEventMask mask;
    LPlatformEventMonitorHandler handler;
    BOOL removed;
}
@end

@implementation LPlatformEventMonitor
- (void)dealloc
{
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
+ (void)nudge:(NSTimer*)timer
{
    (void)timer;
}
@end

@implementation LPlatformApplication

// Before the first sharedApplication: the display server reads the modifier keys at start.
+ (void)initialize
{
    if (self != [LPlatformApplication class]) return;
    LPlatformKeyboardRegisterDefaults();
    LPlatformPopupWindowsInstall();
    LPlatformMenuBarWindowInstall();
    LPlatformContextMenuInstall();
}

- (id)init
{
    if ((self = [super init])) {
        _localMonitors = [[NSMutableArray alloc] init];
        LPlatformMainQueueInstall();
        NSTimer* nudge = [NSTimer timerWithTimeInterval:0.05
                                                 target:[LPlatformRunLoopNudge class]
                                               selector:@selector(nudge:)
                                               userInfo:nil
                                                repeats:YES];
        for (NSString* mode in LPlatformRunLoopModes())
            [[NSRunLoop currentRunLoop] addTimer:nudge forMode:mode];
    }
    return self;
}

- (void)dealloc
{
    [_localMonitors release];
    [super dealloc];
}

- (NSUInteger)lpLocalMonitorCount
{
    return [_localMonitors count];
}

- (id)lpAddLocalMonitor:(NSEventMask)mask handler:(LPlatformEventMonitorHandler)handler
{
    LPlatformEventMonitor* m = [[LPlatformEventMonitor alloc] init];
    m->mask = mask;
    m->handler = Block_copy(handler);
    [_localMonitors addObject:m];
    [m release];
    return m;
}

- (void)lpRemoveMonitor:(id)monitor
{
    NSUInteger i = [_localMonitors indexOfObjectIdenticalTo:monitor];
    if (i == NSNotFound) return;
    ((LPlatformEventMonitor*)monitor)->removed = YES;
    [_localMonitors removeObjectAtIndex:i];
}

// X auto-repeat arrives either as more presses of a key that is still down, or (without
// detectable auto-repeat) as a release and a press at the same server time; GNUstep passes
// both on as plain key-downs. The queue hands them out as key-downs with isARepeat set (the
// release of a pair goes).
static NSEvent* LPlatformRepeatOf(NSEvent* down)
{
    return [NSEvent keyEventWithType:NSKeyDown
                            location:[down locationInWindow]
                       modifierFlags:[down modifierFlags]
                           timestamp:[down timestamp]
                        windowNumber:[down windowNumber]
                             context:nil
                          characters:[down characters]
         charactersIgnoringModifiers:[down charactersIgnoringModifiers]
                           isARepeat:YES
                             keyCode:[down keyCode]];
}

- (NSEvent*)nextEventMatchingMask:(NSUInteger)mask
                        untilDate:(NSDate*)expiration
                           inMode:(NSString*)mode
                          dequeue:(BOOL)dequeue
{
    NSEvent* e = [super nextEventMatchingMask:mask untilDate:expiration inMode:mode dequeue:dequeue];
    if (!dequeue || e == nil) return e;
    if ([e type] == NSKeyDown) {
        if ([e isARepeat] || [e keyCode] == 0) return e;
        if (_heldKeyCode == [e keyCode]) return LPlatformRepeatOf(e);
        _heldKeyCode = [e keyCode];
        return e;
    }
    if ([e type] != NSKeyUp) return e;
    if ([e keyCode] == _heldKeyCode) _heldKeyCode = 0;
    if (!(mask & NSKeyDownMask)) return e;
    NSEvent* down = [super nextEventMatchingMask:NSKeyDownMask untilDate:[NSDate distantPast] inMode:mode dequeue:NO];
    if (down == nil || [down keyCode] != [e keyCode] || [down window] != [e window] ||
        fabs([down timestamp] - [e timestamp]) > 0.0005)
        return e;
    down = [super nextEventMatchingMask:NSKeyDownMask untilDate:[NSDate distantPast] inMode:mode dequeue:YES];
    _heldKeyCode = [down keyCode];
    return LPlatformRepeatOf(down);
}

// GNUstep can queue a button press behind its own release (seen for an xdotool click on a window
// of a modal session that runs between socket waits): the press then starts a tracking loop that
// waits for the release already handed out, until the next click. The press goes first, the
// release is put back at the head of the queue for its tracking loop.
- (BOOL)lpSentPressBeforeRelease:(NSEvent*)up
{
    NSEventType downType;
    switch ([up type]) {
    case NSLeftMouseUp: downType = NSLeftMouseDown; break;
    case NSRightMouseUp: downType = NSRightMouseDown; break;
    case NSOtherMouseUp: downType = NSOtherMouseDown; break;
    default: return NO;
    }
    // A mode with nothing in it: only the queue is looked at.
    static NSString* const kPeekMode = @"LPlatformQueuePeekMode";
    NSEvent* down = [super nextEventMatchingMask:NSEventMaskFromType(downType)
                                       untilDate:[NSDate distantPast]
                                          inMode:kPeekMode
                                         dequeue:NO];
    if (down == nil || [down windowNumber] != [up windowNumber] || [down timestamp] > [up timestamp]) return NO;
    down = [super nextEventMatchingMask:NSEventMaskFromType(downType)
                              untilDate:[NSDate distantPast]
                                 inMode:kPeekMode
                                dequeue:YES];
    [self postEvent:up atStart:YES];
    [self sendEvent:down];
    return YES;
}

- (void)sendEvent:(NSEvent*)event
{
    if ([self lpSentPressBeforeRelease:event]) return;
    if (LPlatformXDragSeeEvent(event)) return;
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

void LPlatformStopModalWithCode(NSInteger code)
{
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
    LPlatformMainQueueAsync(^{});
}

@implementation NSEvent (LPlatformEventMonitors)

+ (id)lpAddLocalMonitorForEventsMatchingMask:(NSEventMask)mask handler:(LPlatformEventMonitorHandler)handler
{
    if (!handler || ![NSApp isKindOfClass:[LPlatformApplication class]]) return nil;
    return [(LPlatformApplication*)NSApp lpAddLocalMonitor:mask handler:handler];
}

+ (id)lpAddGlobalMonitorForEventsMatchingMask:(NSEventMask)mask handler:(void (^)(NSEvent* event))handler
{
    return nil;
}

+ (void)lpRemoveMonitor:(id)monitor
{
    if (!monitor || ![NSApp isKindOfClass:[LPlatformApplication class]]) return;
    [(LPlatformApplication*)NSApp lpRemoveMonitor:monitor];
}

@end
