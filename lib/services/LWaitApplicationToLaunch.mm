// The observer listens to the platform's launch announcements; the comparison is of paths
// without a trailing '/', the file-system form of comparing the bundle URLs.
#include "services/LWaitApplicationToLaunch.h"

#include <string.h>

#include "LPlatformLaunchAnnounce.h"

static bool LWaitSamePath(const char* a, const char* b)
{
    size_t na = strlen(a), nb = strlen(b);
    while (na > 1 && a[na - 1] == '/')
        --na;
    while (nb > 1 && b[nb - 1] == '/')
        --nb;
    return na == nb && strncmp(a, b, na) == 0;
}

static void LWaitApplicationLaunched(void* context, const char* bundlePath)
{
    LWaitApplicationToLaunch* self = (LWaitApplicationToLaunch*)context;
    if (self->path[0] && LWaitSamePath(self->path, bundlePath)) self->soLaunched.Signal();
}

@implementation LWaitApplicationToLaunch
- (id)initWithApplication:(NSURL*)application signalObject:(LSignalObjectRef)signal
{
    if ((self = [super init])) {
        appBundlePath = [application retain];
        soLaunched = signal;
        path[0] = 0;
        const char* text = [application isFileURL] ? [[application path] fileSystemRepresentation] : nullptr;
        if (text && strlen(text) < sizeof path) strcpy(path, text);
        LPlatformLaunchObserverAdd(&LWaitApplicationLaunched, self);
    }
    return self;
}

- (void)dealloc
{
    LPlatformLaunchObserverRemove(&LWaitApplicationLaunched, self);
    [appBundlePath release];
    [super dealloc];
}

- (void)handleLaunch:(NSNotification*)notification
{
    NSURL* launched = [[notification userInfo] objectForKey:@"NSApplicationBundleURL"];
    if (launched && appBundlePath && [[launched absoluteString] isEqualToString:[appBundlePath absoluteString]])
        soLaunched.Signal();
}
@end
