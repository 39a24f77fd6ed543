#import "cocoa/LCommandAssoc.h"

@implementation LCommandAssoc

@synthesize commandId = _commandId;

- (instancetype)init
{
    if ((self = [super init])) _commandId = -1;
    return self;
}

@end
