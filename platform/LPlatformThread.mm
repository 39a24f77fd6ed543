#import "LPlatformThread.h"

#import <Foundation/NSThread.h>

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

@interface LPlatformThreadNoOp : NSObject
+ (void)run:(id)unused;
@end

@implementation LPlatformThreadNoOp
+ (void)run:(id)unused
{
    (void)unused;
}
@end

void LPlatformBecomeMultiThreaded(void)
{
    if ([NSThread isMultiThreaded] || ![NSThread isMainThread]) return;
    // Detaching a thread switches the mode on this thread, before the new one runs.
    [NSThread detachNewThreadSelector:@selector(run:) toTarget:[LPlatformThreadNoOp class] withObject:nil];
}
