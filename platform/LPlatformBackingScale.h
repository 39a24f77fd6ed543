// The notification that a window's backing properties (its scale factor) changed. GNUstep has
// none and X11 windows keep their scale for the whole run, so the library observes this one
// of ours; whoever changes a scale posts it with the window as object. The user info holds the
// old factor and, where the window itself cannot tell, the new one (NSNumber doubles).
#pragma once

#import <Foundation/Foundation.h>

extern NSString* const LPlatformWindowDidChangeBackingPropertiesNotification;
extern NSString* const LPlatformBackingPropertyOldScaleFactorKey;
extern NSString* const LPlatformBackingPropertyNewScaleFactorKey;
