// LCocoaTextStaticImpl: static text that can be aligned vertically (its cell) and greys itself
// when disabled, unless it has a colour of its own. Flipped; tag is the control id.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

class LWindow;

@interface LCocoaTextStaticImplCell : NSTextFieldCell {
@private
    int vAlign;  // 0 top, 1 centre, 2 bottom
}
- (int)vAlign;
- (void)setVAlign:(int)align;
@end

@interface LCocoaTextStaticImpl : NSTextField {
@private
    LWindow* pWindow;  // not owned
}
- (instancetype)initStaticWithRect:(NSRect)frame llibWindow:(LWindow*)window;
@end

// The grey of a disabled static text (calibrated RGB 160/255 each, alpha 1).
NSColor* LCocoaStaticDisabledColor(void);
