#import "cocoa/LCocoaDateTimeImpl.h"

#import "cocoa/LCocoaViewCategory.h"
#include "gui/LWindow.h"

@implementation LCocoaDateTimeImpl

- (instancetype)init
{
    [self release];
    return nil;
}

- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window
{
    self = [super initWithFrame:frame];
    if (!self) return nil;
    [self setBezeled:YES];
    [self setDrawsBackground:YES];
    [self setDelegate:(id)self];
    [self setCalendar:[NSCalendar currentCalendar]];
    [self setDateValue:[NSDate date]];
    [self setAction:@selector(handleDatePickerChanged:)];
    pWindow = window;
    bDisableChangedCmd = 0;
    return self;
}

- (void)setID:(int)cid
{
    [self setTag:cid];
}

- (void)setDateTime:(NSDate*)date
{
    bDisableChangedCmd = 1;
    [self setDateValue:date];
    bDisableChangedCmd = 0;
}

- (void)handleDatePickerChanged:(id)sender
{
    (void)sender;
    if (!bDisableChangedCmd) [self sendCommandWithKey:&keyCmdDTPChanged toWindow:pWindow];
}

- (void)datePickerCell:(NSDatePickerCell*)cell
    validateProposedDateValue:(NSDate**)date
                 timeInterval:(NSTimeInterval*)interval
{
    (void)cell;
    (void)date;
    (void)interval;
    if (!bDisableChangedCmd) [self sendCommandWithKey:&keyCmdDTPChanged toWindow:pWindow];
}

- (void)mouseDown:(NSEvent*)event
{
    if (![self isEnabled]) return;
    [self loseEditControlFocus];
    [[self window] makeFirstResponder:self];
    [super mouseDown:event];
}

- (void)rightMouseDown:(NSEvent*)event
{
    if (![self isEnabled]) return;
    [self loseEditControlFocus];
    [super rightMouseDown:event];
}

- (void)keyDown:(NSEvent*)event
{
    if ([self isEnabled]) [super keyDown:event];
}

- (void)keyUp:(NSEvent*)event
{
    if ([self isEnabled]) [super keyUp:event];
}

@end
