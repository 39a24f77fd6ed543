// One paint pass of a view into a surface kept by its painter, and the composite of the dirty
// part into the view. Begin makes the surface cover the dirty pixels, clears them, and gives
// the surface the view's transform (flip, backing scale, the dirty part's offset) clipped to
// the dirty rectangle; End restores the surface's state and draws the dirty pixels into the
// view (the current graphics context) as an un-premultiplied RGBA bitmap. Objective-C++ only.
#pragma once

#import <AppKit/AppKit.h>

#include "LCGContext.h"

struct LPaintCompositePass {
    // False (and nothing changed but the surface) when there is nothing to paint.
    bool Begin(LCGContextRef* surface, NSView* view, NSRect dirty, double scale);
    void End(LCGContextRef surface, NSView* view);

    NSRect dirty = NSZeroRect;           // in points, inside the bounds
    int px = 0, py = 0, pw = 0, ph = 0;  // the dirty pixels of the view, rows from the top
    double scale = 1;
};

// Copies pixels (x, row from top, w, h) of a surface into a new un-premultiplied RGBA bitmap.
NSBitmapImageRep* LPaintCopyPixels(LCGContextRef surface, int x, int y, int w, int h);
