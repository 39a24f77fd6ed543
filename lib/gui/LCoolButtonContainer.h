// LCoolButtonContainer: a window's way to draw buttons of its own. A button view asks for it
// from its drawRect: through EvCoolButtonCustomDraw; CoolButtonCustomDraw paints the button's
// rectangle in device pixels. Objective-C++ only; main thread.
#pragma once

#import <AppKit/AppKit.h>

#include "LCGContext.h"
#include "gui/LPaintContext.h"

class LWindow;

class LCoolButtonContainer {
public:
    virtual ~LCoolButtonContainer();
    virtual void CoolButtonCustomDraw(LPaintContext& ctx, int cid) {}

    void CoolButtonContainerInit(LWindow& window) { pWindow = &window; }
    // False without a window or a view for id; otherwise paints the view's dirty rectangle
    // (points) through CoolButtonCustomDraw into the current context and answers true.
    bool EvCoolButtonCustomDraw(int cid, NSGraphicsContext* context, NSRect rect);

    LWindow* pWindow = nullptr;  // borrowed

private:
    LCGContextRef surface = nullptr;  // owned; one for the buttons drawn in turn
};
