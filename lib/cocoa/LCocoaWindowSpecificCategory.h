// NSView(LWindowSpecific): frame and text helpers offered on every view (nothing sends them).
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

@interface NSView (LWindowSpecific)
- (void)setLWindowRect:(NSRect)rect;
- (void)setLWindowOrigin:(NSPoint)origin;
- (void)setLWindowSize:(NSSize)size;
- (void)setLWindowText:(const char*)text;  // does nothing
- (void)adjustLWindowSize;                 // does nothing
// Writes an empty NUL-terminated string when size is non-zero.
- (void)getLWindowText:(char*)buffer bufferSize:(size_t)size;
- (NSString*)getLWindowText;                        // empty
- (NSView*)getLWindowControlHandle:(int)controlId;  // nil
- (void)startLWindowEditMode;                       // forwarded to the superview
- (void)finishLWindowEditMode;
- (void)relayoutLWindowEditMode;
- (void)setControlContainer:(NSView*)container;
- (NSView*)getControlContainer;  // the view itself when none is set
@end

// A category alone gives the linker no reason to take its object file out of the static
// library: every file that includes this header refers to this anchor, which pulls it in.
extern "C" const char LCocoaWindowSpecificCategoryLinkAnchor;
static __attribute__((used)) const char* const LCocoaWindowSpecificCategoryLinkAnchorRef = &LCocoaWindowSpecificCategoryLinkAnchor;
