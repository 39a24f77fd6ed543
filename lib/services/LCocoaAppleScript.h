// Compiled script subroutine calls. This platform has no script engine: every call fails.
#pragma once

#ifdef __OBJC__
#import <Foundation/Foundation.h>

@interface LCocoaAppleScript : NSObject
- (id)initWithSource:(NSString*)source;                               // nil
- (id)initWithContentsOfURL:(NSURL*)url error:(NSDictionary**)error;  // nil, error set
- (BOOL)run:(NSDictionary**)error withFunction:(NSString*)name withParameters:(NSArray*)parameters;
- (id)runWithEventDescriptorReturn:(NSDictionary**)error withFunction:(NSString*)name;
- (id)runWithEventDescriptorReturn:(NSDictionary**)error withFunction:(NSString*)name withParameters:(NSArray*)parameters;
@end
#endif
