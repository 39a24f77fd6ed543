// An observer that raises a signal when a given application has launched. The toolkit's
// workspace announces only launches made through it; this platform's launcher
// (LLaunchApplicationWithCocoa) announces its own once the program was executed.
#pragma once

#ifdef __OBJC__
#import <Foundation/Foundation.h>

#include "foundation/LSignalObject.h"

@interface LWaitApplicationToLaunch : NSObject {
@public
    NSURL* appBundlePath;
    LSignalObjectRef soLaunched;  // the caller's; never closed here
    char path[4096];              // appBundlePath's file-system path, compared on the launcher's thread
}
- (id)initWithApplication:(NSURL*)application signalObject:(LSignalObjectRef)signal;
// userInfo @"NSApplicationBundleURL": the launched bundle's URL.
- (void)handleLaunch:(NSNotification*)notification;
@end
#endif
