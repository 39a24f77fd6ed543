// Threads that GNUstep did not start (std::thread, pthread_create) and GNUstep code.
//
// GNUstep crashes when such a thread uses Foundation (an autorelease pool, NSThread queries,
// performs) before it is registered. LPlatformRegisterCurrentThread registers the calling
// thread once; the registration is undone when the thread ends. Threads started through
// NSThread, and the main thread, are known already: the call then does nothing.
// GNUstep takes the first thread that uses Foundation for the main thread: the process's main
// thread must use it (LPlatformMainQueueInstall, NSApplication) before other threads start;
// a registration that finds the roles swapped says so on stderr.
// The layer's own entry points that other threads may call register the caller themselves.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Returns true when this call registered the thread, false when it was known already.
bool LPlatformRegisterCurrentThread(void);

// Puts GNUstep into its multi-threaded mode now (main thread; once). GNUstep changes modes when
// the first other thread registers, on that thread, and objects that locked nothing before the
// change then unlock locks they never took (an NSLockException on the main thread, seen in text
// layout while a worker registered). LPlatformMainQueueInstall calls it on the main thread.
void LPlatformBecomeMultiThreaded(void);

#ifdef __cplusplus
}
#endif
