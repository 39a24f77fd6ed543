// LCocoaGroupImpl: a titled group frame (a one-point line in the shadow colour, drawn by the
// class itself, and the title in bold at the top left). Flipped; tag is the control id.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

@interface LCocoaGroupImpl : NSBox {
@private
    unsigned char enabled;
    long long tag;
}
- (instancetype)initWithRect:(NSRect)frame withTitle:(const char*)title;
- (void)setTitle:(NSString*)title;  // empty: no title
- (void)setEnabled:(BOOL)enable;
- (BOOL)isEnabled;
- (NSInteger)tag;
- (void)setTag:(NSInteger)value;
@end
