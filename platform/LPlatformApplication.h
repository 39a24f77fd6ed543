// The application class of the program, and local event monitors on it.
//
// GNUstep has no event monitors. LPlatformApplication's sendEvent: offers every event to the
// installed local monitors first, in the order they were added: a monitor whose mask matches
// the event's type gets the event and returns it (or another event, which the next monitors
// and AppKit then see), or nil to swallow it. This is the place where the platform runs local
// monitors too: events that a control's own tracking loop takes from the queue are not seen.
//
// The application object must be this class: [LPlatformApplication sharedApplication] before
// anything else creates NSApp (the program's principal class). The class sets the keyboard
// defaults of LPlatformKeyboard.h before the application object exists. With another NSApp the add
// methods answer nil and install nothing.
//
// Key repeat: X sends an auto-repeated key as more presses of a key still down, or as a release
// and a press at the same time; the application's event queue hands them out as key-downs
// with isARepeat set.
//
// Global monitors (events of other applications) do not exist on X11: the add method for them
// installs nothing and answers nil. Code that needs to see a click outside the application
// releases its capture when the application or the window resigns active/key instead.
//
// Main thread only. The monitor object returned is retained by the application until it is
// removed; the caller keeps it only to remove it (it does not need to retain it). Removing a
// monitor from inside a handler is allowed; it gets no further events, the current one
// included.
#pragma once

#import <AppKit/AppKit.h>

typedef NSEvent* (^LPlatformEventMonitorHandler)(NSEvent* event);

@interface LPlatformApplication : NSApplication {
@private
    NSMutableArray* _localMonitors;
    unsigned short _heldKeyCode;  // the key down, 0 when none
}
// Number of installed local monitors (for tests).
- (NSUInteger)lpLocalMonitorCount;
@end

// Ends the running modal loop with code ([NSApp stopModalWithCode:]) and posts an empty
// application-defined event, so that a loop stopped from a timer or a main-queue block (no
// event being handled) notices at once instead of at the next user event (GNUstep's run loop
// does not look at the event queue again after a timer fired; the main queue's descriptor
// wakes it). Main thread.
#ifdef __cplusplus
extern "C"
#endif
    void
    LPlatformStopModalWithCode(NSInteger code);

@interface NSEvent (LPlatformEventMonitors)
// Installs handler for events whose type is in mask (NSEventMaskFromType bits, NSAnyEventMask);
// answers the monitor, or nil when NSApp is not an LPlatformApplication or handler is nil.
+ (id)lpAddLocalMonitorForEventsMatchingMask:(NSEventMask)mask handler:(LPlatformEventMonitorHandler)handler;
// Always nil: no global monitors on X11 (see above).
+ (id)lpAddGlobalMonitorForEventsMatchingMask:(NSEventMask)mask handler:(void (^)(NSEvent* event))handler;
// Removes a monitor answered by the add methods; nil or an unknown object does nothing.
+ (void)lpRemoveMonitor:(id)monitor;
@end
