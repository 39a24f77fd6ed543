// LCocoaInputUpDownImpl: a number field with a stepper. The box's tag is its id, the field's
// the id + 1. Up and Down Arrow step the value; Return tells the notify object. Ending an edit
// outside the bounds shows "Please input a number between ..." in the window's bubble tip and
// leaves the text; inside (or within a float's rounding of a bound) the value is held to the
// bounds. Flipped.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

#include "cocoa/LCocoaFrameworkStandIns.h"

class LWindow;
@class LCocoaTextInputImpl;

@interface LCocoaStepperImpl : NSStepper
@end

@interface LCocoaInputUpDownImpl : NSView {
@private
    LCocoaTextInputImpl* textField;       // owned
    LCocoaStepperImpl* stepper;           // owned
    LDecimalInputControlNotify* pNotify;  // not owned
    LWindow* pWindow;                     // not owned
    long long tag;
}
- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window;
- (void)setID:(int)cid;
- (void)setMin:(double)v;
- (double)min;
- (void)setMax:(double)v;
- (double)max;
- (void)setStep:(double)v;
- (double)step;
- (void)setValue:(double)v;
- (void)setTextFieldValue:(double)v;
- (void)setStepperValue:(double)v;
- (double)value;
- (void)setFormatDouble:(unsigned)digits;
- (void)setFormatInteger;
- (void)setDecimalPlaces:(unsigned)digits;
- (void)setReadOnly:(unsigned char)readOnly;
- (void)setFont:(NSFont*)font;
- (NSFont*)font;
- (void)setEnabled:(unsigned char)enable;
- (BOOL)isEnabled;
- (void)setNotify:(LDecimalInputControlNotify*)notify;
- (LDecimalInputControlNotify*)notify;
- (LCocoaTextInputImpl*)textField;
- (LCocoaStepperImpl*)stepper;
- (NSInteger)tag;
- (void)setTag:(NSInteger)value;
- (void)handleTextFieldChanged:(NSNotification*)note;
- (void)handleEndEditing:(NSNotification*)note;
- (void)stepperAction:(id)sender;
@end
