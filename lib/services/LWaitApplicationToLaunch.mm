// The launch announcement goes through the default notification centre.
#include "services/LWaitApplicationToLaunch.h"

#include <string.h>

NSString* const LWaitApplicationDidLaunchNotification = @"LWaitApplicationDidLaunchNotification";

@implementation LWaitApplicationToLaunch
- (id)initWithApplication:(NSURL*)application signalObject:(LSignalObjectRef)signal {
  if ((self = [super init])) {
    appBundlePath = [application retain];
    soLaunched = signal;
    [[NSNotificationCenter defaultCenter] addObserver:self
                                             selector:@selector(handleLaunch:)
                                                 name:LWaitApplicationDidLaunchNotification
                                               object:nil];
  }
  return self;
}

- (void)dealloc {
  [[NSNotificationCenter defaultCenter] removeObserver:self];
  [appBundlePath release];
  [super dealloc];
}

- (void)handleLaunch:(NSNotification*)notification {
  NSURL* launched = [[notification userInfo] objectForKey:@"NSApplicationBundleURL"];
  if (launched && appBundlePath && [[launched absoluteString] isEqualToString:[appBundlePath absoluteString]])
    soLaunched.Signal();
}
@end

void LWaitApplicationToLaunchAnnounce(const char* bundlePath) {
  if (!bundlePath || !*bundlePath) return;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSString* path = [[NSFileManager defaultManager] stringWithFileSystemRepresentation:bundlePath
                                                                                length:strlen(bundlePath)];
  if (path) {
    NSURL* url = [NSURL fileURLWithPath:path isDirectory:YES];
    NSDictionary* info = [NSDictionary dictionaryWithObject:url forKey:@"NSApplicationBundleURL"];
    [[NSNotificationCenter defaultCenter] postNotificationName:LWaitApplicationDidLaunchNotification
                                                        object:nil
                                                      userInfo:info];
  }
  [pool release];
}
