// LCocoaRadioButtonGroupImpl: the container of one group of radio buttons (the buttons of one
// superview form one group). It covers the content view, so a click that meets none of its
// buttons passes through to the controls below it. Disabling remembers the buttons that were
// already disabled; enabling leaves those disabled. Flipped. Main thread only.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

@interface LCocoaRadioButtonGroupImpl : NSView {
@private
    NSMutableArray* arrDisabledChildren;
    unsigned char enabled;
}
- (instancetype)initWithFrame:(NSRect)frame;
- (void)setEnabled:(BOOL)enable;
- (BOOL)isEnabled;
- (BOOL)enabled;
@end
