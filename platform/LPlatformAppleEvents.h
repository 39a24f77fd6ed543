// Apple events without an event manager: the open, reopen and quit events of the application,
// made here from what the desktop does.
//
// - 'oapp' (open application) once the main run loop runs after LPlatformAppleEventsStart.
// - 'rapp' (reopen) when the program is started a second time for the same user and display:
//   the first process listens on a local stream socket, mode 0600, in $XDG_RUNTIME_DIR
//   ("ravelinftp-<display>.socket"); the second connects, checks that the listener runs under
//   its own user id (SO_PEERCRED), sends "rapp" and ends. The listener takes the request only
//   from a peer of its own user id.
// - 'quit' with the reason 'shut' on SIGTERM (the session ends the program), without reason on
//   SIGINT. The signal handlers only write a byte to a pipe that the main run loop watches.
//
// Events are descriptors (LPlatformAppleEventDescriptor) carrying the attributes 'evid' (the
// event id) and, for a quit by the system, 'why?'. They go to the handler registered for their
// class and id (LPlatformAppleEventManager), always on the main thread, in the run-loop modes
// of LPlatformRunLoopModes() (a quit arrives also while a modal dialog runs).
#pragma once

#import <Foundation/Foundation.h>

#include <stdint.h>

// A four-character code ('aevt').
#define LPlatformFourCC(a, b, c, d) \
    ((uint32_t)(((uint32_t)(a) << 24) | ((uint32_t)(b) << 16) | ((uint32_t)(c) << 8) | (uint32_t)(d)))

enum : uint32_t {
    kLAppleEventClassCore = LPlatformFourCC('a', 'e', 'v', 't'),
    kLAppleEventClassURL = LPlatformFourCC('G', 'U', 'R', 'L'),
    kLAppleEventOpenApplication = LPlatformFourCC('o', 'a', 'p', 'p'),
    kLAppleEventReopenApplication = LPlatformFourCC('r', 'a', 'p', 'p'),
    kLAppleEventOpenDocuments = LPlatformFourCC('o', 'd', 'o', 'c'),
    kLAppleEventQuitApplication = LPlatformFourCC('q', 'u', 'i', 't'),
    kLAppleEventGetURL = LPlatformFourCC('G', 'U', 'R', 'L'),
    kLAppleEventKeywordEventID = LPlatformFourCC('e', 'v', 'i', 'd'),
    kLAppleEventKeywordQuitReason = LPlatformFourCC('w', 'h', 'y', '?'),
    kLAppleEventTypeType = LPlatformFourCC('t', 'y', 'p', 'e'),
    kLAppleEventQuitAll = LPlatformFourCC('q', 'u', 'i', 'a'),
    kLAppleEventRestart = LPlatformFourCC('r', 'e', 's', 't'),
    kLAppleEventLogOut = LPlatformFourCC('r', 'l', 'g', 'o'),
    kLAppleEventShutDown = LPlatformFourCC('s', 'h', 'u', 't'),
};

// One event: its class, and attributes of 4 bytes by keyword.
@interface LPlatformAppleEventDescriptor : NSObject {
@private
    uint32_t _eventClass;
    NSMutableDictionary* _attributes;  // keyword -> [type, value]
}
// An event of the class and id ('evid' set); why 0: no 'why?' attribute.
+ (LPlatformAppleEventDescriptor*)eventWithClass:(uint32_t)eventClass eventID:(uint32_t)eventID why:(uint32_t)why;
- (uint32_t)eventClass;
- (void)setAttributeType:(uint32_t)type value:(uint32_t)value forKeyword:(uint32_t)keyword;
// The attribute's descriptor type and its 4-byte value; NO when the event has none.
- (BOOL)getAttribute:(uint32_t)keyword type:(uint32_t*)type value:(uint32_t*)value;
@end

// Handlers by event class and id: handler receives selector with (event, reply); the reply is nil.
@interface LPlatformAppleEventManager : NSObject {
@private
    NSMutableDictionary* _handlers;  // "class/id" -> [target, selector name]
}
+ (LPlatformAppleEventManager*)sharedManager;
- (void)setEventHandler:(id)handler
            andSelector:(SEL)selector
          forEventClass:(uint32_t)eventClass
             andEventID:(uint32_t)eventID;
- (void)removeEventHandlerForEventClass:(uint32_t)eventClass andEventID:(uint32_t)eventID;
// Delivers the event to its handler now; NO when none is registered.
- (BOOL)dispatchEvent:(LPlatformAppleEventDescriptor*)event;
@end

#ifdef __cplusplus
extern "C" {
#endif

enum LPlatformInstanceClaim {
    kLPlatformInstanceFirst = 0,       // this process listens now
    kLPlatformInstanceSecond = 1,      // another process of this user and display was told to reopen
    kLPlatformInstanceUnavailable = 2  // no socket could be used: the process runs on its own
};

// The socket path for this user and display (out size bytes); false when there is no usable
// runtime folder ($XDG_RUNTIME_DIR must be a folder of this user without group or other write
// access) or the path does not fit.
bool LPlatformInstanceSocketPath(char* out, size_t size);

// Claims the instance before the application object exists. Second: the first process got
// "rapp" (the caller ends with status 0). Main thread; once per process.
enum LPlatformInstanceClaim LPlatformAppleEventsClaimInstance(void);

// Turns SIGTERM and SIGINT into their 'quit' events from now on (the main run loop watches the
// signal pipe), before the other sources start: the toolkit's own handler works inside the
// signal and can deadlock. Main thread; once (again only after a stop).
void LPlatformAppleEventsCatchSignals(void);

// Starts the sources on the main run loop: the reopen listener (after a first claim), the
// SIGTERM and SIGINT handlers (when not caught yet), and one 'oapp' on the next turn of the loop.
// Main thread.
void LPlatformAppleEventsStart(void);

// Stops the sources, restores the signal actions found before, closes and removes the socket.
void LPlatformAppleEventsStop(void);

#ifdef __cplusplus
}
#endif
