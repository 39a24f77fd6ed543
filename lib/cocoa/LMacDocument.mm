#import "cocoa/LMacDocument.h"

@implementation LMacDocument

- (BOOL)readFromData:(NSData*)data ofType:(NSString*)typeName error:(NSError**)outError
{
    return YES;
}

@end
