// LCocoaSeparatorImpl: a horizontal line. Flipped; tag is the control id.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

@interface LCocoaSeparatorImpl : NSBox {
@private
    long long tag;
}
- (instancetype)initWithRect:(NSRect)frame;
- (NSInteger)tag;
- (void)setTag:(NSInteger)value;
@end
