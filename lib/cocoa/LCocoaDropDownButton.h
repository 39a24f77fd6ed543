// LCocoaDropDownButton: a toolbar button that draws itself, its icon with a small arrow. A
// split button has two parts: a press from the divider line rightwards counts as a press on
// the arrow; a whole button counts every press as one on the arrow. The toolbar back end reads
// isSplitTypeArrowClicked to pick the button's command or its drop-down command. The button
// tracks its own press: the action goes out on a release inside the bounds. Main thread only.
#pragma once

#import <AppKit/AppKit.h>

@interface LCocoaDropDownButton : NSButton {
@private
    BOOL bSplitTypeArrowClicked;
    NSImage* imgNormal;
    NSImage* imgHighlighted;
    NSImage* imgDisabled;
    NSColor* crStart;
    NSColor* crEnd;
    NSColor* crBorder;
    NSColor* crArrow;
    NSColor* crBorderDisabled;
    NSColor* crArrowDisabled;
    NSGradient* theGradient;
    BOOL bWholeType;
    BOOL bClicked;
    NSTrackingArea* trackingArea;
    int _iconID;
    int _dropDownCommand;
}
- (instancetype)initWithFrame:(NSRect)frame type:(BOOL)whole;
- (void)updateColors;
- (void)setIconID:(int)iconID;
- (int)iconID;
- (void)setWholeType;
- (void)setDropDownCommand:(int)command;
- (int)dropDownCommand;
- (BOOL)isSplitTypeArrowClicked;
// Whether a press is in progress with the pointer inside (drawn pressed).
- (BOOL)isClicked;
- (BOOL)isWholeType;
// The x (points) from which a press counts as one on the arrow of a split button.
- (CGFloat)arrowPartStart;
// The images in use (tests).
- (NSImage*)normalImage;
- (NSImage*)highlightedImage;
- (NSImage*)disabledImage;
@end

// Alpha of the black laid over the pressed icon: 0.3 from system 10.14 on, else 0.75.
double LCocoaDropDownPressedAlpha(unsigned char major, unsigned char minor);
