// LCocoaScrollBarImpl: a scroller that reports every change as keyCmdScrollBarChanged. Its
// minimum, maximum and thumb size are only kept for the framework.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

class LWindow;

@interface LCocoaScrollBarImpl : NSScroller {
@private
    LWindow* pWindow;  // not owned
    int _minValue, _maxValue, _thumbSize;
    long long tag;
}
- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window;
- (void)setID:(int)cid;
- (void)scrollBarChanged:(id)sender;
- (int)minValue;
- (void)setMinValue:(int)v;
- (int)maxValue;
- (void)setMaxValue:(int)v;
- (int)thumbSize;
- (void)setThumbSize:(int)v;
- (NSInteger)tag;
- (void)setTag:(NSInteger)value;
@end
