// Brushes: what a fill paints. Solid and transparent colours, linear and radial gradients of
// 2 to 20 stops, and an image tiled as a texture.
#pragma once

#include <stdint.h>

#include "LCGContext.h"
#include "gui/LGuiColor.h"

enum LGuiBrushType : int {
    kLGuiBrushSolid = 0,
    kLGuiBrushLinearGradient = 1,
    kLGuiBrushRadialGradient = 2,
    kLGuiBrushTexture = 3,
};

class LGuiBrush {
public:
    LGuiBrush(int type, const LGuiColorAlpha& colour) : type(type), colour(colour) {}
    virtual ~LGuiBrush() {}
    // The solid kinds set the fill colour; the others change nothing.
    virtual void Apply(LCGContextRef cg) const;
    virtual void Restore(LCGContextRef cg) const;

    int type;
    LGuiColorAlpha colour;
};

class LGuiSolidBrush : public LGuiBrush {
public:
    explicit LGuiSolidBrush(const LGuiColorAlpha& c) : LGuiBrush(kLGuiBrushSolid, c) {}
};

class LGuiTransparentBrush : public LGuiBrush {
public:
    LGuiTransparentBrush() : LGuiBrush(kLGuiBrushSolid, Clear()) {}

private:
    static LGuiColorAlpha Clear()
    {
        LGuiColorAlpha c;
        c.alpha = 0;
        return c;
    }
};

enum { kLGuiGradientMaxStops = 20 };

// The stops of a gradient: colours and ascending positions 0..1, stopCount of them (2 to 20).
struct LGuiGradientStops {
    LGuiColorAlpha stopColours[kLGuiGradientMaxStops];
    float stopPositions[kLGuiGradientMaxStops] = {0};
    uint64_t stopCount = 0;
};

// The colour (components 0..1, clamped) of the stops at t: linear between the two stops
// around t, continued along the last two stops past the last one (then clamped).
void LGuiGradientColourAt(const LGuiGradientStops& stops, double t, double out[4]);

class LGuiBrushGradientLinear : public LGuiBrush, public LGuiGradientStops {
public:
    LGuiBrushGradientLinear() : LGuiBrush(kLGuiBrushLinearGradient, LGuiColorAlpha()) {}
    float startX = 0, startY = 0, endX = 0, endY = 0;
};

class LGuiBrushGradientRadial : public LGuiBrush, public LGuiGradientStops {
public:
    LGuiBrushGradientRadial() : LGuiBrush(kLGuiBrushRadialGradient, LGuiColorAlpha()) {}
    float centreX = 0, centreY = 0;
    float secondX = 0, secondY = 0;  // not used by the fill
    float radiusX = 0, radiusY = 0;
};

class LGuiTextureBrush : public LGuiBrush {
public:
    // Retains image (may be null).
    explicit LGuiTextureBrush(LCGImageRef image);
    ~LGuiTextureBrush() override;
    LGuiTextureBrush(const LGuiTextureBrush&) = delete;
    LGuiTextureBrush& operator=(const LGuiTextureBrush&) = delete;
    LCGImageRef image = nullptr;  // retained
    LCGAffineTransform patternTransform;
};
