// The registry of live window objects.
//
// Every LCocoaWindow is entered when constructed and removed when destroyed. Deferred
// deliveries (posted commands, cross-thread messages, timers bound to a window) look their
// target up here before calling it, so nothing calls through the pointer of a freed object.
// Main thread only, except LWindowRegistryContains, which any thread may call (a lock guards
// the table; the answer is only stable on the main thread).
#pragma once

class LCocoaWindow;

void LWindowRegistryAdd(LCocoaWindow* window);
void LWindowRegistryRemove(LCocoaWindow* window);
bool LWindowRegistryContains(const LCocoaWindow* window);
// Number of live window objects (for tests).
unsigned long LWindowRegistryCount();
