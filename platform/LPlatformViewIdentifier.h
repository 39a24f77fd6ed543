// View identifiers (the real platform's -[NSView identifier] and setIdentifier:, the reuse key of
// view-based tables): GNUstep 0.29's views have none. A copied string kept with the view in the
// associated-object table; nil until set. Main thread only.
#pragma once

#import <AppKit/AppKit.h>

@interface NSView (LPlatformViewIdentifier)
- (NSString*)lpIdentifier;
- (void)lpSetIdentifier:(NSString*)identifier;
@end

// Categories in a static library are linked only when something takes their object file in.
#ifdef __cplusplus
extern "C"
#endif
    void
    LPlatformViewIdentifierLinked(void);
__attribute__((used)) static void (*const kLPlatformViewIdentifierLinkedAnchor)(void) = LPlatformViewIdentifierLinked;
