// Main-queue work without libdispatch: blocks run on the main thread from its run loop.
//
// Every item is run by a perform on the main run loop registered for the modes of
// LPlatformRunLoopModes() (default, modal-panel and event-tracking), so work posted while a
// modal session ([NSApp runModalSession:] runs only the modal-panel mode), a modal window or
// a tracking loop runs still goes through. Any thread may post; a post from another thread
// wakes the main run loop.
//
// Order: items posted with LPlatformMainQueueAsync run one by one in the order they were
// posted (one FIFO for all threads). An item that runs a nested run loop (a modal dialog) does
// not stall the items behind it: they run inside the nested loop.
//
// Blocks are copied when posted and released after they ran. Nothing runs until the main
// thread runs its run loop in one of the modes (or pumps events through NSApp).
// Waits here are measured on the monotonic clock.
#pragma once

#import <Foundation/Foundation.h>

typedef void (^LPlatformBlock)(void);

#ifdef __cplusplus
extern "C" {
#endif

// The three run-loop modes every perform and timer of the program names.
NSArray* LPlatformRunLoopModes(void);

// Starts the main run loop watching the queue. Call it on the main thread early (the
// application object does); the first post made on the main thread does it too. Posts from
// other threads before that are held until the main thread runs its loop in a mode.
void LPlatformMainQueueInstall(void);

// Runs block on the main thread on a later turn of its run loop (also when called there).
void LPlatformMainQueueAsync(LPlatformBlock block);

// Runs block on the main thread after at least ms milliseconds (a one-shot NSTimer on the main
// run loop in the three modes). Any thread.
void LPlatformMainQueueAfter(unsigned ms, LPlatformBlock block);

// Runs block on the main thread and returns after it ran: at once when called on the main
// thread, else queued behind the items already posted while the caller waits.
void LPlatformMainQueueSync(LPlatformBlock block);

// Milliseconds of the monotonic clock (an arbitrary origin; never steps with the wall clock).
uint64_t LPlatformMonotonicMilliseconds(void);

// Runs the current thread's run loop once in mode for at most ms milliseconds (the run loop
// returns after it handled one input source or timer). Returns NO when the mode has no source.
BOOL LPlatformRunLoopRunOnce(NSString* mode, unsigned ms);

#ifdef __cplusplus
}
#endif

// A dispatch-group stand-in: counts the items posted through it to the main queue.
// - async: posts block like LPlatformMainQueueAsync and counts it until it has run.
// - notify: posts block to the main queue once every counted item has run (at once when none
//   is pending). Several notify blocks run in the order they were given.
// - waitMilliseconds: waits until no counted item is pending; YES when that happened, NO on
//   time-out. On the main thread it runs the main run loop in the current mode (default mode
//   when none runs) while it waits, so the items can run; on other threads it blocks.
// Blocks hold the group retained while they are pending.
@interface LPlatformMainQueueGroup : NSObject {
@private
    void* _state;
}
- (void)async:(LPlatformBlock)block;
- (void)notify:(LPlatformBlock)block;
- (BOOL)waitMilliseconds:(unsigned)ms;
- (unsigned long)pendingCount;
@end
