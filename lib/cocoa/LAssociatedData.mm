#import "cocoa/LAssociatedData.h"

#import "LPlatformAssociatedObjects.h"

const char kAssociatedDataKey = 0;
const char kAssociatedLWindowKey = 0;
const char kAssociatedParentLWindowKey = 0;
const char kAssociatedParentWindowHandleKey = 0;
const char kDefaultCursorKey = 0;
const char kControlContainerKey = 0;
const char kFullscreenWindowKey = 0;
const char kPaintBackgroundKey = 0;
const char kTimerHandlerKey = 0;
const char kHandleMouseEventsDirectly = 0;
const char kLHandleCommandActivateApp = 0;
const char kLHandleCommandDeactivateApp = 0;
const char kLHandleCommandActiveWindow = 0;
const char kLHandleCommandDeactiveWindow = 0;
const char kFieldEditorKey = 0;
const char kTabViewItemKey = 0;
const char keySetfirstResponderResignDone = 0;
const char kLModalSessionKey = 0;
const char kLWindowAlreadyShownKey = 0;
const char kPolygonPointsArrayKey = 0;
const char kLToolBarMaxDataKey = 0;

@implementation LAssociatedData

@synthesize data = _data;

+ (void)setData:(uint64_t)value forObject:(id)object withKey:(const void*)key
{
    if (object == nil || key == NULL) return;
    LAssociatedData* holder = [[[LAssociatedData alloc] init] autorelease];
    [holder setData:value];
    objc_setAssociatedObject(object, key, holder, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
}

+ (uint64_t)getDataForObject:(id)object withKey:(const void*)key
{
    if (object == nil || key == NULL) return 0;
    id holder = objc_getAssociatedObject(object, key);
    if (![holder isKindOfClass:[LAssociatedData class]]) return 0;
    return [(LAssociatedData*)holder data];
}

+ (void)setData:(uint64_t)value forObject:(id)object
{
    [self setData:value forObject:object withKey:&kAssociatedDataKey];
}

+ (uint64_t)getDataForObject:(id)object
{
    return [self getDataForObject:object withKey:&kAssociatedDataKey];
}

+ (void)setDataDirect:(id)value forObject:(id)object withKey:(const void*)key
{
    if (object == nil || key == NULL) return;
    objc_setAssociatedObject(object, key, value, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
}

+ (id)getDataDirect:(id)object withKey:(const void*)key
{
    if (object == nil || key == NULL) return nil;
    return objc_getAssociatedObject(object, key);
}

@end
