// LCocoaTextFieldFormatter: a plain maximum length (UTF-16 units; 0 no limit). The object
// value is the string itself.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <Foundation/Foundation.h>

@interface LCocoaTextFieldFormatter : NSFormatter {
@private
    unsigned long long uMaximumTextLength;
}
- (unsigned long long)maximumTextLength;
- (void)setMaximumTextLength:(unsigned long long)limit;
@end
