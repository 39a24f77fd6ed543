// LCocoaButtonImpl: push, help, check-box, toggle, flat (cool) and radio buttons and the
// disclosure triangle. The tag is the control id. A press sends the command registered for
// keyCmdCoolButtonCommandDown at mouse-down (-1: a refresh only); a click sends the one for
// keyCmdCoolButtonCommandUp (the id unless changed), and the tag too when it differs from both.
// With a press command the click command follows the release, inside or outside. A disabled
// button sends nothing. Flipped. Main thread only.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

class LWindow;
class LCoolButtonContainer;
@class LCocoaRadioButtonGroupImpl;

@interface LCocoaButtonImpl : NSButton {
@private
    LWindow* pWindow;                            // not owned
    LCoolButtonContainer* pCoolButtonContainer;  // draws the button when bCustomDraw; not owned
    BOOL bCustomDraw;
    NSTrackingArea* trackingArea;  // owned
    BOOL _down;
    LCocoaRadioButtonGroupImpl* radioButtonGroup;  // not retained (the group is the superview)
    unsigned long long _buttonType;
}
- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window;
+ (instancetype)coolButtonWithID:(int)cid llibWindow:(LWindow*)window;
+ (instancetype)checkButtonWithID:(int)cid llibWindow:(LWindow*)window;
+ (instancetype)radioButtonWithID:(int)cid
                             rect:(NSRect)frame
                       llibWindow:(LWindow*)window
                             text:(const char*)text
                       radioGroup:(LCocoaRadioButtonGroupImpl*)group;

- (void)setID:(int)cid;
- (void)setCommandUp:(int)command;
- (void)setCommandDown:(int)command;
- (void)setText:(const char*)text;
- (void)getText:(char*)buffer;  // 260 bytes; cut between characters
- (void)setTextAlignmentLeft;
- (void)setTextBelowImage;
- (void)setTextLeftOfImage;
- (void)setImageWithResourceID:(int)resourceId;
- (void)setImageWithResourceName:(const char*)name;
- (void)setButtonTypeInt:(unsigned long long)type;
- (unsigned long long)buttonType;

- (void)setTypePushButton;
- (void)setTypeHelpButton;
- (void)setTypeCheckBox;
- (void)setTypeCheckButton;
- (void)setTypeCoolButton;
- (void)setTypeRadioButton;
- (void)setTypeDisclosureTriangle;
- (BOOL)isTypePushButton;
- (BOOL)isTypeHelpButton;
- (BOOL)isTypeCheckBox;
- (BOOL)isTypeCheckButton;
- (BOOL)isTypeCoolButton;
- (BOOL)isTypeRadioButton;
- (BOOL)isTypeDisclosureTriangle;

- (void)setTextColor:(NSColor*)color;
- (void)updateCheckTypeTextColor;
- (void)handleCustomDrawWith:(LCoolButtonContainer*)container;
- (BOOL)isCustomDraw;
- (BOOL)isDown;
- (void)setDown:(BOOL)down;
- (LCocoaRadioButtonGroupImpl*)radioButtonGroup;
- (void)setRadioButtonGroup:(LCocoaRadioButtonGroupImpl*)group;
- (void)sendCommandUp;
- (void)sendCommandDown;
- (void)handleClick:(id)sender;
@end
