// LCocoaTooltipImpl: a small floating panel that shows a text next to a control or a screen
// point: the plain tip (a grey rectangle) or the bubble tip (rounded, with an arrow at its
// anchor). It fits on the screen that holds its anchor, hides by itself after 10 s, on a mouse
// press in the application, when its parent window stops being key and when the application
// stops being active. Main thread only.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

@interface LCocoaTooltipView : NSView {
@private
    NSString* nszText;     // owned copy; nil: nothing drawn, every size zero
    NSTextView* textView;  // owned
    BOOL bBubbletip;
    int arrowSide;
    float fArrowSize;
    float fTextMargin;
    float fCornerRadius;
    float fMaxTextWidthPts;
}
- (instancetype)initWithFrame:(NSRect)frame withText:(NSString*)text bubbleTipShape:(BOOL)bubble;
- (void)setText:(NSString*)text;
- (NSString*)text;
- (void)setArrowSide:(int)side;
- (int)arrowSide;
- (void)relayout;
- (NSSize)sizeText;
- (NSSize)getSize;
- (NSSize)getSizeWithArrow:(int)side;
- (float)textMargin;
- (float)arrowSize;
- (void)setMaxWidthPts:(float)width;
- (void)setFontSizePts:(float)size;
@end

@interface LCocoaTooltipImpl : NSPanel {
@private
    NSString* nszText;
    BOOL bBubbletip;
    NSView* hwndControl;  // not owned
    NSPoint nsPoint;      // anchor, screen points
    int tooltipPlace;
    LCocoaTooltipView* tooltipView;
    id localEventMonitor;
    NSWindow* observedParent;  // not retained
    NSTimer* timer;
    BOOL bIsShown;
}
- (instancetype)initWithText:(NSString*)text bubbleTipShape:(BOOL)bubble;
- (void)setParentWindow:(NSWindow*)window;
- (NSWindow*)tipParentWindow;
- (void)setText:(NSString*)text;
- (NSString*)text;
- (void)moveToControl:(NSView*)control;
- (void)moveToScreenPoint:(NSPoint)point;
- (void)moveToScreenPixel:(NSPoint)pixel;
- (void)moveToPoint:(NSPoint)point atControl:(NSView*)control;
- (void)setTooltipPlace:(int)place;
- (int)tooltipPlace;
- (NSPoint)anchor;
- (void)setMaxWidthPts:(float)width;
- (void)setFontSizePts:(float)size;
- (void)show;
- (void)hide;
- (BOOL)isShown;
- (void)updateTooltip;
@end
