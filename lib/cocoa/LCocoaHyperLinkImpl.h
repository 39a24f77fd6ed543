// LCocoaHyperLinkImpl: a coloured, underlined text. A click opens its web address in the
// browser (http and https only), or, without an address, sends its id as a command. A disabled
// link shows the disabled text colour and the arrow cursor and ignores clicks. Flipped.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

class LWindow;

@interface LCocoaHyperLinkImpl : NSTextField {
@private
    LWindow* pWindow;   // not owned
    NSString* url;      // owned; nil: a click sends the tag
    NSColor* urlColor;  // owned
    BOOL bUnderLine;
    BOOL bEnabled;
    unsigned char _acceptsFirstResponder;
    NSTrackingArea* trackingArea;  // owned
}
- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window;
- (void)setURL:(const char*)address;  // empty clears
- (NSString*)url;
- (void)setText:(const char*)text;
- (void)setColor:(NSColor*)color;
- (void)setUnderLine:(BOOL)underline;
- (void)setEnabled:(BOOL)enable;
- (BOOL)isEnabled;
- (void)updateText;
- (void)updateTextNormal;
@end
