// LCustomCocoaScrollView: the library's scroll view. Carries the control id as its tag (the
// framework finds it by id and the control as its document view), legacy scrollers that hide
// when not needed, no elastic scrolling, a filled corner square, and reports every scroll to
// the framework's LScrollView object (UpdateScroll). The LScrollView pointer is borrowed; its
// owner clears it (setLlibScrollView: NULL) before it goes away.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

class LScrollView;
@class LScrollerCornerView;

@interface LCustomCocoaScrollView : NSScrollView {
@private
    LScrollView* pScrollView;         // not owned
    LScrollerCornerView* cornerView;  // subview
    BOOL hasSubView;
    unsigned char _ignoreScrollWheel;
    int64_t tag;
}
- (instancetype)initWithRect:(NSRect)frame cid:(intptr_t)controlId;
- (void)setSubView:(NSView*)documentView;
- (BOOL)hasSubView;
- (void)setLlibScrollView:(LScrollView*)scrollView;
- (LScrollView*)llibScrollView;
- (void)setEnabled:(BOOL)enable;
- (BOOL)isEnabled;
- (void)setIgnoreScrollWheel:(BOOL)ignore;
- (BOOL)isIgnoringScrollWheel;
- (NSInteger)tag;
- (void)setTag:(NSInteger)value;
// Notification handlers.
- (void)boundsDidChange;
- (void)frameDidChange;
- (void)handleFrameChangeDarkTheme:(NSNotification*)note;
@end

// Fills the square between the two scrollers with the window background colour.
@interface LScrollerCornerView : NSView
- (instancetype)initWithRect:(NSRect)frame;
@end
