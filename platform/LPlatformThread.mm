#import "LPlatformThread.h"

#import <Foundation/NSThread.h>

#include <pthread.h>
#include <stdio.h>
#include "LPlatformCrashCapture.h"
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Undoes the registration when its thread ends.
struct LThreadRegistration {
    bool registered = false;
    bool checked = false;
    ~LThreadRegistration()
    {
        if (registered) GSUnregisterCurrentThread();
    }
};

thread_local LThreadRegistration tRegistration;

}  // namespace

bool LPlatformRegisterCurrentThread(void)
{
    if (tRegistration.checked) return false;
    tRegistration.checked = true;
    LPlatformCrashCaptureThreadStart();
    tRegistration.registered = GSRegisterCurrentThread();
    if (syscall(SYS_gettid) != getpid() && [NSThread isMainThread]) {
        // GNUstep takes the first thread that uses it for the main thread.
        fprintf(stderr,
                "LPlatformRegisterCurrentThread: Foundation was first used on a worker thread, which it now takes "
                "for the main thread; use Foundation on the main thread (LPlatformMainQueueInstall) before "
                "starting threads\n");
    }
    return tRegistration.registered;
}

namespace {

// Registers with Foundation and leaves: the first registered thread switches Foundation's mode.
void* BecomeMultiThreadedThread(void*)
{
    LPlatformCrashCaptureThreadStart();
    if (GSRegisterCurrentThread()) GSUnregisterCurrentThread();
    return nullptr;
}

}  // namespace

void LPlatformBecomeMultiThreaded(void)
{
    if ([NSThread isMultiThreaded] || ![NSThread isMainThread]) return;
    // Waited for to its end: the runtime fills a class's method table on its first message, and a
    // thread doing that while this one is in the middle of the same can find no method and crash.
    pthread_t thread;
    if (pthread_create(&thread, nullptr, BecomeMultiThreadedThread, nullptr) == 0) pthread_join(thread, nullptr);
}
