// LCocoaImageControlImpl: a picture or icon from the application's resources, centred and
// scaled proportionally. A control made with an empty frame takes the size of its first image.
// Flipped; the tag is the control id.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

@interface LCocoaImageControlImpl : NSImageView
- (instancetype)initWithRect:(NSRect)frame;
- (void)setImageWithResourceID:(int)resourceId;
- (void)setImageWithResourceImage:(NSImage*)image;
- (void)setImageWithResourceName:(const char*)name;
@end
