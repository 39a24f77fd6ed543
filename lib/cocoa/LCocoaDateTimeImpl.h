// LCocoaDateTimeImpl: a date and time picker that reports user changes as keyCmdDTPChanged
// (setDateTime: reports nothing). A disabled picker ignores presses and keys.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

class LWindow;

@interface LCocoaDateTimeImpl : NSDatePicker {
@private
    LWindow* pWindow;  // not owned
    unsigned char bDisableChangedCmd;
}
- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window;
- (void)setID:(int)cid;
- (void)setDateTime:(NSDate*)date;
- (void)handleDatePickerChanged:(id)sender;
@end
