// LPaintBackground: a painter for a window's content view, attached to it under
// kPaintBackgroundKey. The content view calls UpdateSizeAndPaint when its frame changes and
// EvPaint when it draws. Objective-C++ only; main thread.
#pragma once

#import <AppKit/AppKit.h>

#include "LCGContext.h"
#include "gui/LPaintContext.h"

class LWindow;

class LPaintBackground {
public:
    explicit LPaintBackground(LWindow* window = nullptr) : pWindow(window) {}
    virtual ~LPaintBackground();
    // The size notification (pixels) and the paint operation.
    virtual void EvSizeChanged(int w, int h) {}
    virtual void Paint(LPaintContext& ctx) {}

    // With a content view: the frame in pixels (int(points x scale + 0.5)); when forced or
    // different from the stored size, stores it and calls EvSizeChanged.
    virtual void UpdateSizeAndPaint();
    // Paints the dirty rectangle (points) of the content view through Paint, composited.
    virtual void EvPaint(NSGraphicsContext* context, NSRect dirty);
    // One pass into cg (transform: points of the content view), as EvPaint does it.
    void PaintPass(LCGContextRef cg, NSRect dirty, double scale);

    // Fields, in order.
    int width = 0;
    int height = 0;
    LWindow* pWindow = nullptr;  // borrowed
    bool bForce = false;

private:
    LCGContextRef surface = nullptr;  // owned
};
