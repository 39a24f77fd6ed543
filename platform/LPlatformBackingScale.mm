#import "LPlatformBackingScale.h"

NSString* const LPlatformWindowDidChangeBackingPropertiesNotification = @"LPlatformWindowDidChangeBackingPropertiesNotification";
NSString* const LPlatformBackingPropertyOldScaleFactorKey = @"NSBackingPropertyOldScaleFactorKey";
NSString* const LPlatformBackingPropertyNewScaleFactorKey = @"LPlatformBackingPropertyNewScaleFactorKey";
