// LCocoaToolbarCheckItem: a toolbar item's view that fills itself with its background colour
// while the first button among its subviews is on. Main thread only.
#pragma once

#import <AppKit/AppKit.h>

@interface LCocoaToolbarCheckItem : NSView {
@private
    NSColor* backgroundColor;
}
- (void)setBackgroundColor:(NSColor*)colour;
- (NSColor*)backgroundColor;
@end
