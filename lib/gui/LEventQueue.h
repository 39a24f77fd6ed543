// The library's own pumping of the main event queue while it waits.
//
// Times are measured on the monotonic clock, so a step of the wall clock neither ends a wait
// early nor stretches it.
#pragma once

typedef bool (*LEventQueueStopCondition)(void* context);

// Runs the main run loop and the event queue until stop(context) is true (returns 1) or, with
// hasTimeout, ms milliseconds have passed (returns 2; tested before the condition is asked
// again). stop may be null (never true).
int LEventQueueRunUntilStopConditionOrTimeout(LEventQueueStopCondition stop, void* context, bool hasTimeout,
                                              unsigned ms);

// Sends every queued event to the application; while a modal window exists, key and mouse
// events aimed at another window are dropped.
void LMacDispatchEvents();

// Whether an event of this type aimed at another window than the modal one is dropped:
// mouse buttons, moves, drags, enter/exit, keys (1-11), scroll wheel (22), other mouse
// button down/up/dragged (25-27).
bool LEventTypeIsBlockedByModalWindow(unsigned long type);
