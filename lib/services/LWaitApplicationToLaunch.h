// An observer that raises a signal when a given application has launched. The launcher of this
// platform announces its own launches (once the program was executed); the toolkit's workspace
// announces only launches made through it.
#pragma once

#ifdef __OBJC__
#import <Foundation/Foundation.h>

#include "foundation/LSignalObject.h"

// Posted by LWaitApplicationToLaunchAnnounce; userInfo @"NSApplicationBundleURL" is the URL.
extern NSString* const LWaitApplicationDidLaunchNotification;

@interface LWaitApplicationToLaunch : NSObject {
 @public
  NSURL* appBundlePath;
  LSignalObjectRef soLaunched;  // the caller's; never closed here
}
- (id)initWithApplication:(NSURL*)application signalObject:(LSignalObjectRef)signal;
- (void)handleLaunch:(NSNotification*)notification;
@end
#endif

// Announces that the bundle at bundlePath has launched (the program was executed).
void LWaitApplicationToLaunchAnnounce(const char* bundlePath);
