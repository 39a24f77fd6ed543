// No script engine here: creation gives nil and every call reports failure.
#include "services/LCocoaAppleScript.h"

static NSDictionary* LCocoaAppleScriptError()
{
    return [NSDictionary dictionaryWithObject:@"Scripts cannot run on this platform." forKey:@"NSAppleScriptErrorMessage"];
}

@implementation LCocoaAppleScript
- (id)initWithSource:(NSString*)source
{
    [self release];
    return nil;
}

- (id)initWithContentsOfURL:(NSURL*)url error:(NSDictionary**)error
{
    if (error) *error = LCocoaAppleScriptError();
    [self release];
    return nil;
}

- (BOOL)run:(NSDictionary**)error withFunction:(NSString*)name withParameters:(NSArray*)parameters
{
    if (error) *error = LCocoaAppleScriptError();
    return NO;
}

- (id)runWithEventDescriptorReturn:(NSDictionary**)error withFunction:(NSString*)name
{
    if (error) *error = LCocoaAppleScriptError();
    return nil;
}

- (id)runWithEventDescriptorReturn:(NSDictionary**)error withFunction:(NSString*)name withParameters:(NSArray*)parameters
{
    if (error) *error = LCocoaAppleScriptError();
    return nil;
}
@end
