#import "cocoa/LCocoaWindowCategory.h"

#import "cocoa/LAssociatedData.h"

extern "C" const char LCocoaWindowCategoryLinkAnchor = 0;

@implementation NSWindow (LCocoaWindowCatagory)

- (void)setFirstResponderResignDone:(BOOL)done
{
    [LAssociatedData setDataDirect:[NSNumber numberWithBool:done] forObject:self withKey:&keySetfirstResponderResignDone];
}

- (void)lcocoaClearFirstResponderResignDone:(id)unused
{
    [self setFirstResponderResignDone:NO];
}

- (BOOL)firstResponderResignDone
{
    id v = [LAssociatedData getDataDirect:self withKey:&keySetfirstResponderResignDone];
    return [v isKindOfClass:[NSNumber class]] && [(NSNumber*)v boolValue];
}

@end
