#import "cocoa/LCocoaInputUpDownImpl.h"

#include <stdio.h>

#import "cocoa/LCocoaFrameworkCalls.h"
#import "cocoa/LCocoaTextInputImpl.h"
#include "cocoa/LCocoaValueRules.h"
#import "cocoa/LCocoaViewCategory.h"
#import "cocoa/LNumberValueFormatter.h"
#import "cocoa/LTextFieldAdditions.h"
#include "gui/LWindow.h"

@implementation LCocoaStepperImpl
@end

@implementation LCocoaInputUpDownImpl

- (instancetype)init
{
    [self release];
    return nil;
}

- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window
{
    self = [super initWithFrame:frame];
    if (!self) return nil;
    pWindow = window;
    textField = [[LCocoaTextInputImpl alloc] initInputWithRect:frame llibWindow:window];
    stepper = [[LCocoaStepperImpl alloc] initWithFrame:frame];
    NSNotificationCenter* nc = [NSNotificationCenter defaultCenter];
    [nc addObserver:self selector:@selector(handleTextFieldChanged:) name:@"LCocoaTextInputChanged" object:textField];
    [nc addObserver:self selector:@selector(handleEndEditing:) name:NSTextDidEndEditingNotification object:textField];
    [stepper setTarget:self];
    [stepper setAction:@selector(stepperAction:)];
    [stepper setValueWraps:NO];
    LNumberValueFormatter* f = [[LNumberValueFormatter alloc] init];
    [textField setFormatter:f];
    [f release];
    [textField setStringValue:@"0"];
    [stepper setDoubleValue:0];
    [self addSubview:textField];
    [self addSubview:stepper];
    [self setFrame:frame];
    return self;
}

- (void)dealloc
{
    [[NSNotificationCenter defaultCenter] removeObserver:self];
    [textField release];
    [stepper release];
    [super dealloc];
}

- (BOOL)isFlipped
{
    return YES;
}

- (void)setFrame:(NSRect)frame
{
    [super setFrame:frame];
    CGFloat w = frame.size.width, h = frame.size.height;
    [textField setFrame:NSMakeRect(0, 0, w, h)];
    [stepper setFrame:NSMakeRect(0, 0, 13, h)];
    [stepper sizeToFit];
    NSSize s = [stepper frame].size;
    [textField setFrameSize:NSMakeSize(w - s.width - 3, h)];
    [stepper setFrameOrigin:NSMakePoint(w - s.width, (h - s.height) / 2)];
    [self setNeedsDisplay:YES];
}

- (void)setID:(int)cid
{
    tag = cid;
    [textField setID:cid + 1];
}

- (NSInteger)tag
{
    return (NSInteger)tag;
}

- (void)setTag:(NSInteger)value
{
    tag = value;
}

- (void)setMin:(double)v
{
    [stepper setMinValue:v];
}

- (double)min
{
    return [stepper minValue];
}

- (void)setMax:(double)v
{
    [stepper setMaxValue:v];
}

- (double)max
{
    return [stepper maxValue];
}

- (void)setStep:(double)v
{
    [stepper setIncrement:v];
}

- (double)step
{
    return [stepper increment];
}

- (LNumberValueFormatter*)numberFormatter
{
    id f = [textField formatter];
    return [f isKindOfClass:[LNumberValueFormatter class]] ? (LNumberValueFormatter*)f : nil;
}

- (int)fractionDigits
{
    LNumberValueFormatter* f = [self numberFormatter];
    if (!f || [f numberStyle] == NSNumberFormatterNoStyle) return 0;
    return (int)[f maximumFractionDigits];
}

- (void)showInField:(double)v
{
    [[self numberFormatter] clearPartialString];
    [textField lcocoaForgetAcceptedText];
    char text[64];
    snprintf(text, sizeof text, "%.*f", [self fractionDigits], v);
    [textField setStringValue:[NSString stringWithUTF8String:text]];
    [textField sendCommand:(int)[textField tag] toWindow:pWindow];
}

- (void)setValue:(double)v
{
    [self showInField:v];
    [stepper setDoubleValue:v];
    if (pNotify) pNotify->EvValueChanged();
}

- (void)setTextFieldValue:(double)v
{
    [self showInField:v];
    if (pNotify) pNotify->EvValueChanged();
}

- (void)setStepperValue:(double)v
{
    [stepper setDoubleValue:v];
    if (pNotify) pNotify->EvValueChanged();
}

- (double)value
{
    return [[textField stringValue] doubleValue];
}

- (void)setFormatDouble:(unsigned)digits
{
    LNumberValueFormatter* f = [[LNumberValueFormatter alloc] init];
    [f setDecimalFormat:YES];
    [f setMaximumFractionDigits:digits];
    [textField setFormatter:f];
    [f release];
}

- (void)setFormatInteger
{
    LNumberValueFormatter* f = [[LNumberValueFormatter alloc] init];
    [textField setFormatter:f];
    [f release];
}

- (void)setDecimalPlaces:(unsigned)digits
{
    LNumberValueFormatter* f = [self numberFormatter];
    [f setDecimalFormat:digits != 0];
    [f setMaximumFractionDigits:digits];
}

- (void)setReadOnly:(unsigned char)readOnly
{
    [textField setEditable:readOnly ? NO : YES];
}

- (void)setFont:(NSFont*)font
{
    [textField setFont:font];
}

- (NSFont*)font
{
    return [textField font];
}

- (void)setEnabled:(unsigned char)enable
{
    [textField setEnabled:enable ? YES : NO];
    [stepper setEnabled:enable ? YES : NO];
}

- (BOOL)isEnabled
{
    return [textField isEnabled];
}

- (void)setNotify:(LDecimalInputControlNotify*)notify
{
    pNotify = notify;
}

- (LDecimalInputControlNotify*)notify
{
    return pNotify;
}

- (LCocoaTextInputImpl*)textField
{
    return textField;
}

- (LCocoaStepperImpl*)stepper
{
    return stepper;
}

- (void)handleTextFieldChanged:(NSNotification*)note
{
    (void)note;
    [self setStepperValue:[self value]];
}

- (void)handleEndEditing:(NSNotification*)note
{
    (void)note;
    [[self numberFormatter] clearPartialString];
    double v = [self value];
    double limited = v;
    if (!LUpDownValueAccepted(v, [stepper minValue], [stepper maxValue], limited)) {
        char text[260];
        LUpDownBoundsText(text, sizeof text, [self fractionDigits], [stepper minValue], [stepper maxValue]);
        if (LCocoaIsWindowLiveForView(self, pWindow))
            pWindow->BubbleTipShow(pWindow->bubbleTip, (int)[textField tag], text, 0, nullptr);
        return;
    }
    [self setValue:limited];
    if ([self value] != v) [textField sendCommandWithKey:&keyCmdTextChanged toWindow:pWindow];
}

- (void)stepperAction:(id)sender
{
    (void)sender;
    if ([textField currentEditor] == nil) [[self window] makeFirstResponder:textField];
    [self setTextFieldValue:[stepper doubleValue]];
    [textField setTextChanged:YES];
    [textField sendCommandWithKey:&keyCmdTextChanged toWindow:pWindow];
}

- (BOOL)performKeyEquivalent:(NSEvent*)event
{
    id responder = [[self window] firstResponder];
    if ([responder isKindOfClass:[NSTextView class]] && [(NSTextView*)responder delegate] == (id)textField &&
        ([event modifierFlags] & (NSCommandKeyMask | NSShiftKeyMask | NSAlternateKeyMask | NSControlKeyMask)) == 0) {
        NSString* chars = [event charactersIgnoringModifiers];
        unichar c = [chars length] == 1 ? [chars characterAtIndex:0] : 0;
        if (c == '\r' || c == 3) {
            if (!pNotify) return NO;
            pNotify->EvEnter();
            return YES;
        }
        if (c == NSDownArrowFunctionKey || c == NSUpArrowFunctionKey) {
            double step = [stepper increment];
            [self setValue:[self value] + (c == NSUpArrowFunctionKey ? step : -step)];
            return YES;
        }
    }
    return [super performKeyEquivalent:event];
}

@end
