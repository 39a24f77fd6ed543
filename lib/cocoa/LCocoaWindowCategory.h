// NSWindow(LCocoaWindowCatagory): the per-window flag that loseEditControlFocus uses.
// YES only between a loseEditControlFocus that acted and the next turn of the main queue.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

@interface NSWindow (LCocoaWindowCatagory)
- (void)setFirstResponderResignDone:(BOOL)done;
- (BOOL)firstResponderResignDone;                        // NO when never set
- (void)lcocoaClearFirstResponderResignDone:(id)unused;  // the deferred reset
@end

// A category alone gives the linker no reason to take its object file out of the static
// library: every file that includes this header refers to this anchor, which pulls it in.
extern "C" const char LCocoaWindowCategoryLinkAnchor;
static __attribute__((used)) const char* const LCocoaWindowCategoryLinkAnchorRef = &LCocoaWindowCategoryLinkAnchor;
