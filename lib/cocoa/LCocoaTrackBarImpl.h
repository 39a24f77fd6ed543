// LCocoaTrackBarImpl: a slider that reports a drag as keyCmdTrackBarStart, keyCmdTrackBarChanged
// for every move, then keyCmdTrackBarEnd; a disabled one ignores presses. Its cell can show
// the value in a bubble over the knob while it is dragged. Flipped.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

class LWindow;
@class LCocoaTooltipImpl;

@interface LCocoaSliderCellImpl : NSSliderCell {
@private
    LCocoaTooltipImpl* sliderValueTooltip;  // owned
    BOOL bTracking;
    NSRect _knobBounds;
}
- (NSRect)knobBounds;
- (LCocoaTooltipImpl*)valueTooltip;
- (BOOL)isTracking;
- (void)updatetooltip;
@end

@interface LCocoaTrackBarImpl : NSSlider {
@private
    LWindow* pWindow;  // not owned
    unsigned char showToolTip;
}
- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window;
- (LWindow*)llibWindow;
- (void)setID:(int)cid;
- (void)setShowToolTip:(unsigned char)show;
- (unsigned char)showToolTip;
- (void)trackBarChanged:(id)sender;
@end
