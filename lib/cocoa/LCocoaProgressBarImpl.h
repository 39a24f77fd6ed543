// LCocoaProgressBarImpl: the bar of progress windows, determinate at creation. The
// indeterminate bar also moves inside modal sessions and tracking loops. Flipped; tag is the
// control id.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

@interface LCocoaProgressBarImpl : NSProgressIndicator {
@private
    long long tag;
    NSTimer* modalTimer;  // steps the animation in the non-default modes while in a window
}
- (instancetype)initWithFrame:(NSRect)frame;
- (void)enableIndeterminate:(BOOL)on;
- (NSInteger)tag;
- (void)setTag:(NSInteger)value;
@end
