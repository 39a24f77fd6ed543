// LPaintContext: the record of one paint or measuring pass of a painted control. Built on the
// stack by the paint-control base for each pass, handed to the painter, destroyed at its end;
// never shared. Coordinates are device pixels, origin at the control's top left, y down.
#pragma once

#include "LCGContext.h"
#include "LPlatformText.h"
#include "gui/LGuiColor.h"
#include "gui/LGuiObjCTypes.h"

struct LPaintRect {
    double x = 0, y = 0, width = 0, height = 0;
};

class LPaintContext {
public:
    LPaintContext();
    virtual ~LPaintContext() {}
    // With a view: its bounds size truncated, times the window's backing scale when that is
    // above 1, truncated again. Without: the paint rectangle's size truncated.
    virtual void GetClientAreaDimensions(int& w, int& h) const;

    // Fields, in order.
    LCGContextRef cg = nullptr;  // borrowed
    NSView* view = nullptr;      // borrowed; null for a context without a view
    LPaintRect rect;             // the area to repaint, shifted by the scroll offsets
    LPlatformFont font;          // with the underline and strike-through flags for text
    LGuiColorAlpha textColour;   // black, opaque
    LGuiColorAlpha outlineColour;
    float outlineWidth = 1.5f;
    bool bOutline = false;           // text is stroked in the outline colour as well as filled
    bool bExactCoordinates = false;  // DrawLine takes the coordinates as they are
    LPlatformFont secondFont;        // where a painter parks the font while it uses another
    LCGAffineTransform initialTransform;
};

// The font a new context starts with: the system font at the system font size.
LPlatformFont LPaintContextDefaultFont();
