// Platform images into the drawing layer: an NSImage's pixels as an LCGImage (premultiplied
// B, G, R, A, top row first) that paint contexts draw. Objective-C++ only; main thread.
#pragma once

#import <AppKit/AppKit.h>

#include "LCGContext.h"

// A new image (release it with LCGImageRelease) at the image's pixel size; null without one.
LCGImageRef LPaintCreateImageFromNSImage(NSImage* image);
