#import "LPlatformViewIdentifier.h"

#import "LPlatformAssociatedObjects.h"

namespace {
const char kIdentifierKey = 0;
}

extern "C" void LPlatformViewIdentifierLinked(void) {}

@implementation NSView (LPlatformViewIdentifier)

- (NSString*)lpIdentifier
{
    return LPlatformGetAssociatedObject(self, &kIdentifierKey);
}

- (void)lpSetIdentifier:(NSString*)identifier
{
    LPlatformSetAssociatedObject(self, &kIdentifierKey, identifier, LPlatformAssociationCopyNonatomic);
}

@end
