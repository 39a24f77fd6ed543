// LNumberValueFormatter: the formatter of number-only inputs. In the integer format an edit is
// accepted when it is empty, "-", or one whole integer, and not longer than the maximum
// length (UTF-16 units; 0 no limit); a refusal other than the length gives the error text
// "You can only type a number here.". The decimal format checks the length only. The last
// accepted text is what the field shows while editing (a lone "-", leading zeros).
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <Foundation/Foundation.h>

extern NSString* const LNumberOnlyErrorText;  // "You can only type a number here."

@interface LNumberValueFormatter : NSNumberFormatter {
@private
    NSString* nszPartialString;  // owned; nil when none
    int minimumValue;
    unsigned long long _maximumTextLength;
}
- (instancetype)init;
- (void)setDecimalFormat:(BOOL)decimal;
- (void)clearPartialString;
- (unsigned long long)maximumTextLength;
- (void)setMaximumTextLength:(unsigned long long)limit;
- (int)minimumValue;
- (void)setMinimumValue:(int)value;
@end
